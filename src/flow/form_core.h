#pragma once
// What the parts of the main window's logic share: the play state, the
// position, the settings, the model of the controls and the chat pane, the
// ports to the outside world, and the small services every part uses.
#include "flow/board_geometry.h"
#include "flow/chat_pane.h"
#include "flow/controls.h"
#include "flow/play_state.h"
#include "flow/ports.h"
#include "game/game.h"
#include "records/move_notation.h"
#include "text/settings_file.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace xq {

struct FormPorts {
    Dialogs* Dialog = nullptr;
    Sound* Sounds = nullptr;
    TextMeasure* Measure = nullptr;
    Thinker* Engine = nullptr;
    // These may be left out; the form then works without them (no network,
    // no connecting dialog, no music, no tray).
    Transport* Net = nullptr;
    ConnectingDialog* Waiting = nullptr;
    Music* MusicPlayer = nullptr;
    Attention* Tray = nullptr;
    // The books compiled into the program when left out.
    BookLibrary* Books = nullptr;
    // Record files; none can be read or written when left out.
    Files* Disk = nullptr;
    // The clipboard; a private one of the form's own when left out.
    Clipboard* Clip = nullptr;
    // The system's monotonic clock when left out.
    TimeSource* Time = nullptr;
    // The hint's engine ("提示", "中级" for a second); no hint is offered without it.
    Analyser* Hinter = nullptr;
};

struct Environment {
    std::string ComputerName;
    std::string Address; // empty when there is none
    bool Big5Display = false;
    // Where "chess.ini" is read at construction and written at closing; none in tests
    // that pass their settings directly.
    std::filesystem::path SettingsPath;
    // The TCP port of network play; tests choose a free one.
    int Port = 5790;
    // The program's fixed texts in the language the window speaks, looked up whole
    // as they stand in texts.h (UTF-8 in, UTF-8 out). Texts composed from such
    // parts and names read in that language part by part. None: the texts as written.
    std::function<std::string(std::string_view)> Translate = nullptr;
    // How moves read in the window: Chinese, or WXF for English players.
    Notation Moves = Notation::Chinese;
};

// Why the rules refuse a move, in one line (empty for a legal move).
std::string_view RefusalText(MoveRefusal why);

class FormCore {
  public:
    FormCore(FormPorts ports, Settings settings, Environment environment);
    ~FormCore();
    FormCore(const FormCore&) = delete;
    FormCore& operator=(const FormCore&) = delete;

    // A fixed UTF-8 text as shown: in the code page, converted to Big5 when needed.
    std::string ShowText(std::string_view utf8) const;
    // A name between "【" and "】".
    std::string Bracketed(std::string_view name) const;

    // Writing into the chat pane; texts are code-page bytes.
    void ChatLine(std::string_view bytes, ChatKind kind);
    void HintLine(std::string_view bytes) { ChatLine(bytes, ChatKind::Hint); }
    // A hint written only while hints are on.
    void Tip(std::string_view bytes) {
        if (Setting.ShowHints) HintLine(bytes);
    }
    // Fixed UTF-8 texts shown through ShowText.
    void Hint(std::string_view utf8) { HintLine(ShowText(utf8)); }
    void TipText(std::string_view utf8) { Tip(ShowText(utf8)); }
    // Why a move or a placing was refused, as a tip; at most one a second,
    // counted in timer ticks, so that a player dragging about is not flooded.
    void RefusalTip(std::string_view utf8);
    void MoveRefusalTip(MoveRefusal why);

    // A sound effect, when move sounds are on.
    void PlaySoundEffect(SoundEffect effect);
    // Plays a move on the board: pushes it on the history with its record
    // position (-1 in a game), sounds a capture or a move, moves the piece, and
    // sounds the check when withCheck and the other side is now in check.
    void PlayMove(BoardMove move, int recordPosition, bool withCheck);

    void RedrawBoard(bool markLastMove);
    // Works the controls out again from the play state and the board; the
    // form calls it after every event.
    void ShowControls();
    void SetNames(std::string_view mine, std::string_view enemy);
    // Every label captioned from the fixed texts, as at start.
    void CaptionLabels();

    FormPorts Ports;
    Settings Setting;
    Environment Env;
    PlayState State;
    FormControls View;
    ChatPane Pane;
    std::unique_ptr<Game> Position;
    BoardCells CellSize;
    // Whether the last move is shown marked, and whether the dragged piece is
    // lifted off its square.
    bool MarkShown = false;
    bool DragShown = false;
    // The square of a king in check, marked on the board; -1 when none is.
    int CheckedKing = -1;
    // The hint shown on the board, in the position of ply TiShiPly, until the tick TiShiUntil.
    BoardMove TiShiMove;
    int TiShiPly = -1;
    long long TiShiUntil = 0;
    // Grows whenever the board must be painted again.
    int BoardRevision = 0;
    // Timer ticks (ten a second) since the form was made, and the tick of
    // the last refusal tip.
    long long Ticks = 0;
    long long RefusalTipTick = -1;
    bool Closing = false;
    // Told once at the end of every event that the model has changed.
    std::function<void()> Changed;

  private:
    std::unique_ptr<Transport> NoNet;
    std::unique_ptr<ConnectingDialog> NoWaiting;
    std::unique_ptr<Music> NoMusic;
    std::unique_ptr<Attention> NoTray;
    std::unique_ptr<BookLibrary> StoredBooks;
    std::unique_ptr<Files> NoDisk;
    std::unique_ptr<Clipboard> OwnClip;
    std::unique_ptr<TimeSource> SteadyTime;
};

} // namespace xq
