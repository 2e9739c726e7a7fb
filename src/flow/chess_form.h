#pragma once
// The main window's logic: the play state, the position and history, the
// control model and every handler. The Qt window renders this model and
// forwards user events and timer ticks here.
#include "flow/board_geometry.h"
#include "flow/chat_pane.h"
#include "flow/controls.h"
#include "flow/ports.h"
#include "game/game.h"
#include "text/settings_file.h"

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

namespace xq {

enum class PlayMode { None, Network, Computer, SameMachine };
enum class NetRole { Server, Client, Watcher };
enum class MouseButton { LeftButton, RightButton, MiddleButton };

struct FormPorts {
    Dialogs* Dialog = nullptr;
    Sound* Sounds = nullptr;
    TextMeasure* Measure = nullptr;
    Thinker* Engine = nullptr;
};

struct Environment {
    std::string ComputerName;
    std::string Address; // empty when there is none
    bool Big5Display = false;
    // Where "chess.ini" is read at construction and written at closing; none in tests
    // that pass their settings directly.
    std::filesystem::path SettingsPath;
};

class TChessForm {
  public:
    // The settings come from the settings file when the environment names one.
    TChessForm(FormPorts ports, Settings settings, Environment environment);
    ~TChessForm();

    // Start-up after construction, and closing.
    void FormCreate();
    void FormClose();

    // Handlers of the window's controls.
    void NewLabelClick();
    void RepentLabelClick();
    void DrawLabelClick();
    void FailLabelClick();
    void EndLabelClick();
    void CloseImageClick();
    // "保存" of the board's right-click menu.
    void BaoCunClick();
    // Asks for a file name and writes the game's record; false when nothing was written.
    bool SaveRecordFile();
    void ChessTimerTimer();
    void TalkComboKeyDown(std::string_view text);
    void TalkComboClick(std::string_view text);

    // The board's mouse events, in picture pixels.
    void ChessImageMouseMove(int x, int y);
    void ChessPanelMouseDown(int x, int y, MouseButton button);
    // Whether a drag is under way; the view shows the lifted piece following the mouse.
    void ChessPanelDragOver(int x, int y);
    // onBoard false: dropped outside the board.
    void ChessPanelEndDrag(int x, int y, bool onBoard);

    // Control-state operations shared by the flows.
    void ResetToPreGame(bool clearBoard);
    void BeginGameControls();
    void SetArrangementItems(bool enabled);
    void EndSetup();
    void StartComputerMove();
    void FinishGame(int result);
    void RedrawBoard(bool markLastMove);
    void RefreshMoveCounters();

    // Writing into the chat pane; texts are UTF-8 fixed texts or code-page bytes.
    void ChatLine(std::string_view bytes, ChatKind kind);
    void HintLine(std::string_view bytes) { ChatLine(bytes, ChatKind::Hint); }
    void Tip(std::string_view bytes) {
        if (Setting.ShowHints) HintLine(bytes);
    }

    // A fixed UTF-8 text as shown: in the code page, converted to Big5 when needed.
    std::string ShowText(std::string_view utf8) const;

    // The model the view reads.
    const FormControls& Controls() const { return View; }
    const ChatPane& Chat() const { return Pane; }
    const Game& Board() const { return *Position; }
    Game& MutableBoard() { return *Position; }
    const Settings& Config() const { return Setting; }
    Settings& MutableConfig() { return Setting; }
    bool BoardMarked() const { return MarkShown; }
    int BoardVersion() const { return Redraws; }
    BoardCells Cells() const { return CellSize; }
    int LiftedSquare() const { return DragShown ? PopupSquare : -1; }

    // Play state.
    PlayMode Mode = PlayMode::None;
    NetRole Role = NetRole::Server;
    bool PeerConnected = false;
    int MyColor = 0;
    bool MyTurn = false;
    int ComputerColor = 0;
    bool GameOn = false;
    bool StartAgreed = false;
    bool SetupMode = false;
    bool SetupGame = false;
    bool EngineIdle = true;
    int EngineTask = 0;
    bool BookMode = false;
    bool ReplayMode = false;
    bool ChoicePending = false;
    std::string MyName, OpponentName, WatcherName;
    std::string StartPosition;
    std::string HandicapList;
    int PendingResult = -1;
    int MyClock = 0;
    int OpponentClock = 0;
    int DrawCooldown = 0;
    int TakeBackCooldown = 0;
    ::xq::ThinkTicks ThinkTicks{0};
    int PopupSquare = 0;
    bool DragActive = false;

  private:
    void ChooseWayOfPlay();
    void StartLocalGame();
    void ThinkDone(ComputerMove result);
    void PlaceTurnMarker(bool besideMe);
    void SetNames(std::string_view mine, std::string_view enemy);
    void ColourNames(bool meRed);
    void MovePiece(int from, int to);
    void ShowClocks();
    // The next game against the computer; keepColour after the computer has won.
    void NewComputerGame(bool keepColour);

    FormPorts Ports;
    Settings Setting;
    Environment Env;
    FormControls View;
    ChatPane Pane;
    std::unique_ptr<Game> Position;
    BoardCells CellSize;
    bool MarkShown = false;
    int Redraws = 0;
    bool DragShown = false;
    int TickCount = 0;
    bool Closing = false;
};

} // namespace xq
