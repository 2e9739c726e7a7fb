#pragma once
// The main window's logic. Its state lives in one FormCore; the work is done by
// parts named for their concern, and every handler of the window keeps its
// name here as a thin method. The Qt window renders the model (Controls, Chat,
// Board) and forwards user events, timer ticks and socket events here.
#include "flow/arrangements.h"
#include "flow/chat_input.h"
#include "flow/clocks.h"
#include "flow/computer_play.h"
#include "flow/form_core.h"
#include "flow/game_end.h"
#include "flow/game_flow.h"
#include "flow/game_messages.h"
#include "flow/human_moves.h"
#include "flow/network_session.h"
#include "flow/record_saving.h"
#include "flow/research_room.h"
#include "flow/shell.h"
#include "flow/tally.h"

#include <string>
#include <string_view>

namespace xq {

class TChessForm : public TransportEvents {
  public:
    // The settings come from the settings file when the environment names one.
    TChessForm(FormPorts ports, Settings settings, Environment environment);
    ~TChessForm() override;
    TChessForm(const TChessForm&) = delete;
    TChessForm& operator=(const TChessForm&) = delete;

    // Start-up after construction, and closing.
    void FormCreate() { Shell.FormCreate(); }
    void FormClose() { Shell.FormClose(); }

    // Handlers of the window's controls.
    void NewLabelClick() { Flow.NewLabelClick(); }
    void RepentLabelClick() { End.RepentLabelClick(); }
    void DrawLabelClick() { End.DrawLabelClick(); }
    void FailLabelClick() { End.FailLabelClick(); }
    void EndLabelClick() { End.EndLabelClick(); }
    void SetLabelClick() { Shell.SetLabelClick(); }
    void CloseImageClick() { Shell.CloseImageClick(); }
    // "保存" of the board's right-click menu.
    void BaoCunClick() { Records.BaoCunClick(); }
    // Asks for a file name and writes the game's record; false when nothing was written.
    bool SaveRecordFile() { return Records.SaveRecordFile(); }
    // The arrangements before the start, on the same menu.
    void RangZiClick() { Arrange.RangZiClick(); }
    void NewRAndBClick() { Arrange.NewRAndBClick(); }
    void ChangeChessClick() { Arrange.ChangeChessClick(); }
    void BaiJuClick() { Arrange.BaiJuClick(); }
    void RestoreQiJuClick() { Arrange.RestoreQiJuClick(); }
    // The set-up editor's menu: a piece on the pressed square, or a record's position.
    void HongCheClick() { Arrange.HongCheClick(); }
    void HeiCheClick() { Arrange.HeiCheClick(); }
    void HongMaClick() { Arrange.HongMaClick(); }
    void HeiMaClick() { Arrange.HeiMaClick(); }
    void HongPaoClick() { Arrange.HongPaoClick(); }
    void HeiPaoClick() { Arrange.HeiPaoClick(); }
    void HongXiangClick() { Arrange.HongXiangClick(); }
    void HeiXiangClick() { Arrange.HeiXiangClick(); }
    void HongShiClick() { Arrange.HongShiClick(); }
    void HeiShiClick() { Arrange.HeiShiClick(); }
    void HongBingClick() { Arrange.HongBingClick(); }
    void HeiBingClick() { Arrange.HeiBingClick(); }
    void BaiJuReadClick() { Arrange.BaiJuReadClick(); }
    void ChessTimerTimer();
    void TalkComboKeyDown(std::string_view text) { Talk.TalkComboKeyDown(text); }
    void TalkComboClick(std::string_view text) { Talk.TalkComboClick(text); }
    // F12: move sounds on or off.
    void ToggleMoveSound() { Shell.ToggleMoveSound(); }
    // The music has played to its end.
    void MusicEnded() { Shell.MusicEnded(); }

    // The research room.
    void XuanShuLabelClick() { Room.XuanShuLabelClick(); }
    // An item of the book menu, book 1..9.
    void BookClick(int book) { Room.BookClick(book); }
    void QiJuListBoxDblClick(int index) { Room.QiJuListBoxDblClick(index); }
    void NextLabelClick() { Room.NextLabelClick(); }
    void BackLabelClick() { Room.BackLabelClick(); }
    void ChooseAlternative(int choice) { Room.ChooseAlternative(choice); }
    void QiJuTimerTimer() { Room.QiJuTimerTimer(); }
    void ChessImageDblClick() { Room.ChessImageDblClick(); }
    void ReadLabelClick() { Room.ReadLabelClick(); }
    void TabSheet2Show() { Room.TabSheet2Show(); }
    void FormKeyDown(ArrowKey key) { Room.FormKeyDown(key); }
    // Drops on the board while a book record is studied or a game record replayed.
    void BookDrop(int from, int to) { Room.BookDrop(from, to); }
    void ReplayDrop(int from, int to) { Room.ReplayDrop(from, to); }

    // The board's mouse events, in picture pixels.
    void ChessImageMouseMove(int x, int y) { Moves.ChessImageMouseMove(x, y); }
    void ChessPanelMouseDown(int x, int y, MouseButton button) {
        Moves.ChessPanelMouseDown(x, y, button);
    }
    void ChessPanelDragOver(int x, int y) { Moves.ChessPanelDragOver(x, y); }
    // onBoard false: dropped outside the board.
    void ChessPanelEndDrag(int x, int y, bool onBoard) { Moves.ChessPanelEndDrag(x, y, onBoard); }

    // Control-state operations shared by the flows.
    void ResetToPreGame(bool clearBoard) { Flow.ResetToPreGame(clearBoard); }
    void BeginGameControls() { Flow.BeginGameControls(); }
    void SetArrangementItems(bool enabled) { Flow.SetArrangementItems(enabled); }
    void EndSetup() { Flow.EndSetup(); }
    void StartSetup() { Arrange.StartSetup(); }
    bool SetupKingCrossing(int from, int to) { return Arrange.KingCrossing(from, to); }
    void ShowLocalNames(int bottomSide) { Flow.ShowLocalNames(bottomSide); }
    void StartComputerMove() { Computer.StartComputerMove(); }
    void PrepareEngine() { Computer.Prepare(); }
    void StopEngine() { Computer.Stop(); }
    // "高级"'s engine failed and "中级" played its move.
    void ComputerFellBack() { Computer.FellBack(); }
    void FinishGame(int result) { End.FinishGame(result); }
    void RedrawBoard(bool markLastMove) { Core.RedrawBoard(markLastMove); }
    void StartMusic() { Shell.StartMusic(); }
    void StopMusic() { Shell.StopMusic(); }

    // "战况" of the board's menu.
    void ZhanKuangClick() { Results.ZhanKuangClick(); }

    // Socket events.
    void ServerSocket1ClientConnect(ConnectionId c) override { Net.ServerSocket1ClientConnect(c); }
    void ServerSocket1ClientRead(ConnectionId c, std::string_view bytes) override {
        Net.ServerSocket1ClientRead(c, bytes);
    }
    void ServerSocket1ClientDisconnect(ConnectionId c) override {
        Net.ServerSocket1ClientDisconnect(c);
    }
    void ServerSocket1ClientError(ConnectionId c) override { Net.ServerSocket1ClientError(c); }
    void ClientSocket1Connect() override { Net.ClientSocket1Connect(); }
    void ClientSocket1Read(std::string_view bytes) override { Net.ClientSocket1Read(bytes); }
    void ClientSocket1Disconnect() override { Net.ClientSocket1Disconnect(); }
    void ClientSocket1Error() override { Net.ClientSocket1Error(); }

    // The network, for the parts.
    std::optional<GameCode> HandleGameMessage(const GameMessage& m) {
        return Messages.HandleGameMessage(m);
    }
    void SendToPeer(const WireMessage& m) { Net.SendToPeer(m); }
    void SendBytesToPeer(const std::string& bytes) { Net.SendBytesToPeer(bytes); }
    void SendToWatchers(const WireMessage& m, ConnectionId skip = -1) {
        Net.SendToWatchers(m, skip);
    }
    void PositionToWatchers() { Net.PositionToWatchers(); }
    void ClearReceiveBuffer() { Net.ClearReceiveBuffer(); }
    bool StartServing(std::string& whyNot) {
        Messages.ForgetRequests();
        return Net.StartServing(whyNot);
    }
    void StopServing() { Net.StopServing(); }
    bool Serving() const { return Net.Serving(); }
    void ConnectToHost() {
        Messages.ForgetRequests();
        Net.ConnectToHost();
    }
    void Disconnect() { Net.Disconnect(); }
    void ClearWatcherList() { Net.ClearWatcherList(); }
    void SendMove(int from, int to) { Messages.SendMove(from, to); }
    void StartNetworkGame() { Messages.StartNetworkGame(); }
    void SendTakeBackRequest() { Messages.SendTakeBackRequest(); }
    void SendDrawOffer() { Messages.SendDrawOffer(); }
    void SendResign() { Messages.SendResign(); }
    // The arrangements' requests to the peer ("交换棋子", "摆局", "续盘"); each
    // disables the arrangement items until the answer comes.
    void SendSwapRequest() { Messages.SendSwapRequest(); }
    void SendSetupRequest() { Messages.SendSetupRequest(); }
    void SendResumeRequest(std::string_view recordText) { Messages.SendResumeRequest(recordText); }

    // A fixed UTF-8 text as shown: in the code page, converted to Big5 when needed.
    std::string ShowText(std::string_view utf8) const { return Core.ShowText(utf8); }

    // The model the view and the tests read.
    const PlayState& State() const { return Core.State; }
    const FormControls& Controls() const { return Core.View; }
    const ChatPane& Chat() const { return Core.Pane; }
    const Game& Board() const { return *Core.Position; }
    const Settings& Config() const { return Core.Setting; }
    bool BoardMarked() const { return Core.MarkShown; }
    // Grows whenever the board must be painted again.
    int BoardRevision() const { return Core.BoardRevision; }
    BoardCells Cells() const { return Core.CellSize; }
    // The square whose piece is lifted by a drag, or -1.
    int LiftedSquare() const { return Core.DragShown ? Core.State.PopupSquare : -1; }

    // For tests that lay a position on the board directly; the window never uses it.
    Game& MutableBoard() { return *Core.Position; }

  private:
    FormCore Core;
    GameFlow Flow;
    HumanMoves Moves;
    ComputerPlay Computer;
    GameEnd End;
    RecordSaving Records;
    Arrangements Arrange;
    ShellControls Shell;
    ResearchRoom Room;
    Clocks Clock;
    NetworkSession Net;
    GameMessages Messages;
    ChatInput Talk;
    Tally Results;
    int TickCount = 0;
};

} // namespace xq
