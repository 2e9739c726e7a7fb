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
#include "flow/form_links.h"
#include "flow/game_end.h"
#include "flow/game_flow.h"
#include "flow/game_messages.h"
#include "flow/human_moves.h"
#include "flow/move_hint.h"
#include "flow/move_path.h"
#include "flow/network_session.h"
#include "flow/record_saving.h"
#include "flow/research_room.h"
#include "flow/shell.h"
#include "flow/tally.h"

#include <string>
#include <string_view>

namespace xq {

class TChessForm : public TransportEvents, private GameControl, private PeerLink {
  public:
    // The settings come from the settings file when the environment names one.
    TChessForm(FormPorts ports, Settings settings, Environment environment);
    ~TChessForm() override;
    TChessForm(const TChessForm&) = delete;
    TChessForm& operator=(const TChessForm&) = delete;

    // Start-up after construction, and closing.
    void FormCreate() {
        Event e(*this);
        Shell.FormCreate();
    }
    void FormClose() {
        Event e(*this);
        Shell.FormClose();
    }

    // Handlers of the window's controls.
    // The command line's network roles.
    void OpenInRole(const ModeAnswer& mode, std::optional<std::string> address) {
        Event e(*this);
        Flow.OpenInRole(mode, std::move(address));
    }
    void NewLabelClick() {
        Event e(*this);
        Flow.NewLabelClick();
    }
    void RepentLabelClick() {
        Event e(*this);
        End.RepentLabelClick();
    }
    void DrawLabelClick() {
        Event e(*this);
        End.DrawLabelClick();
    }
    void FailLabelClick() {
        Event e(*this);
        End.FailLabelClick();
    }
    void EndLabelClick() {
        Event e(*this);
        End.EndLabelClick();
    }
    void SetLabelClick() {
        Event e(*this);
        Shell.SetLabelClick();
    }
    void CloseImageClick() {
        Event e(*this);
        Shell.CloseImageClick();
    }
    // "保存" of the board's right-click menu.
    void BaoCunClick() {
        Event e(*this);
        Records.BaoCunClick();
    }
    // The arrangements before the start, on the same menu.
    void RangZiClick() {
        Event e(*this);
        Arrange.RangZiClick();
    }
    void NewRAndBClick() {
        Event e(*this);
        Arrange.NewRAndBClick();
    }
    void ChangeChessClick() {
        Event e(*this);
        Arrange.ChangeChessClick();
    }
    void BaiJuClick() {
        Event e(*this);
        Arrange.BaiJuClick();
    }
    void RestoreQiJuClick() {
        Event e(*this);
        Arrange.RestoreQiJuClick();
    }
    // The set-up editor's menu: a piece on the pressed square, or a record's position.
    void HongCheClick() {
        Event e(*this);
        Arrange.HongCheClick();
    }
    void HeiCheClick() {
        Event e(*this);
        Arrange.HeiCheClick();
    }
    void HongMaClick() {
        Event e(*this);
        Arrange.HongMaClick();
    }
    void HeiMaClick() {
        Event e(*this);
        Arrange.HeiMaClick();
    }
    void HongPaoClick() {
        Event e(*this);
        Arrange.HongPaoClick();
    }
    void HeiPaoClick() {
        Event e(*this);
        Arrange.HeiPaoClick();
    }
    void HongXiangClick() {
        Event e(*this);
        Arrange.HongXiangClick();
    }
    void HeiXiangClick() {
        Event e(*this);
        Arrange.HeiXiangClick();
    }
    void HongShiClick() {
        Event e(*this);
        Arrange.HongShiClick();
    }
    void HeiShiClick() {
        Event e(*this);
        Arrange.HeiShiClick();
    }
    void HongBingClick() {
        Event e(*this);
        Arrange.HongBingClick();
    }
    void HeiBingClick() {
        Event e(*this);
        Arrange.HeiBingClick();
    }
    void BaiJuReadClick() {
        Event e(*this);
        Arrange.BaiJuReadClick();
    }
    void ChessTimerTimer();
    void TalkComboKeyDown(std::string_view text) {
        Event e(*this);
        Talk.TalkComboKeyDown(text);
    }
    void TalkComboClick(std::string_view text) {
        Event e(*this);
        Talk.TalkComboClick(text);
    }
    // F12: move sounds on or off.
    void ToggleMoveSound() {
        Event e(*this);
        Shell.ToggleMoveSound();
    }

    // The research room.
    void XuanShuLabelClick() {
        Event e(*this);
        Room.XuanShuLabelClick();
    }
    // An item of the book menu, book 1..9.
    void BookClick(int book) {
        Event e(*this);
        Room.BookClick(book);
    }
    void QiJuListBoxDblClick(int index) {
        Event e(*this);
        Room.QiJuListBoxDblClick(index);
    }
    void NextLabelClick() {
        Event e(*this);
        Room.NextLabelClick();
    }
    void BackLabelClick() {
        Event e(*this);
        Room.BackLabelClick();
    }
    void ChooseAlternative(int choice) {
        Event e(*this);
        Room.ChooseAlternative(choice);
    }
    void QiJuTimerTimer() {
        Event e(*this);
        Room.QiJuTimerTimer();
    }
    void ChessImageDblClick() {
        Event e(*this);
        Room.ChessImageDblClick();
    }
    void ReadLabelClick() {
        Event e(*this);
        Room.ReadLabelClick();
    }
    // A file dropped on the window; true when the research room now shows it.
    bool FileDropped(const std::string& path) {
        Event e(*this);
        return Room.FileDropped(path);
    }
    // The board's menu: the position (FEN) and the game (PGN) to the clipboard;
    // the set-up menu's paste of a position.
    void CopyFenClick() {
        Event e(*this);
        Records.CopyFenClick();
    }
    void CopyPgnClick() {
        Event e(*this);
        Records.CopyPgnClick();
    }
    // "复盘" of the board's menu: the copy the review window works on.
    std::optional<GameRecord> ReviewClick() {
        Event e(*this);
        return Records.ReviewRecord();
    }
    void PasteFenClick() {
        Event e(*this);
        Arrange.PasteFenClick();
    }
    void TabSheet2Show() {
        Event e(*this);
        Room.TabSheet2Show();
    }
    void FormKeyDown(ArrowKey key) {
        Event e(*this);
        Room.FormKeyDown(key);
    }

    // The board's mouse events, in picture pixels.
    void ChessImageMouseMove(int x, int y) {
        Event e(*this);
        Moves.ChessImageMouseMove(x, y);
    }
    void ChessPanelMouseDown(int x, int y, MouseButton button) {
        Event e(*this);
        Moves.ChessPanelMouseDown(x, y, button);
    }
    void ChessPanelDragOver(int x, int y) {
        Event e(*this);
        Moves.ChessPanelDragOver(x, y);
    }
    // onBoard false: dropped outside the board.
    void ChessPanelEndDrag(int x, int y, bool onBoard) {
        Event e(*this);
        Moves.ChessPanelEndDrag(x, y, onBoard);
    }

    // "高级"'s engine failed and "中级" played its move.
    void ComputerFellBack(EngineFault fault = EngineFault::None) {
        Event e(*this);
        Computer.FellBack(fault);
    }
    // The window came back from the tray.
    void RedrawBoard(bool markLastMove) {
        Event e(*this);
        Core.RedrawBoard(markLastMove);
    }

    // "提示": the best move for the human, on the board and in the chat pane.
    void TiShiClick() {
        Event e(*this);
        TiShi.TiShiClick();
    }

    // "战况" of the board's menu.
    void ZhanKuangClick() {
        Event e(*this);
        Results.ZhanKuangClick();
    }

    // Socket events.
    void ServerSocket1ClientConnect(ConnectionId c) override {
        Event e(*this);
        Net.ServerSocket1ClientConnect(c);
    }
    void ServerSocket1ClientRead(ConnectionId c, std::string_view bytes) override {
        Event e(*this);
        Net.ServerSocket1ClientRead(c, bytes);
    }
    void ServerSocket1ClientDisconnect(ConnectionId c) override {
        Event e(*this);
        Net.ServerSocket1ClientDisconnect(c);
    }
    void ServerSocket1ClientError(ConnectionId c) override {
        Event e(*this);
        Net.ServerSocket1ClientError(c);
    }
    void ClientSocket1Connect() override {
        Event e(*this);
        Net.ClientSocket1Connect();
    }
    void ClientSocket1Read(std::string_view bytes) override {
        Event e(*this);
        Net.ClientSocket1Read(bytes);
    }
    void ClientSocket1Disconnect() override {
        Event e(*this);
        Net.ClientSocket1Disconnect();
    }
    void ClientSocket1Error() override {
        Event e(*this);
        Net.ClientSocket1Error();
    }

    // The view is told here once at the end of every event, so that what a
    // thinker or a peer changed shows at once.
    void OnChanged(std::function<void()> changed) { Core.Changed = std::move(changed); }

    // Work done outside a handler (a thinker's result, a dialog that closed)
    // ends as an event does: the controls follow and the view is told.
    template <class Work> void Run(Work&& work) {
        Event e(*this);
        work();
    }

    // A fixed UTF-8 text as shown: in the code page, converted to Big5 when needed.
    std::string ShowText(std::string_view utf8) const { return Core.ShowText(utf8); }

    // The model the view and the tests read.
    const PlayState& State() const { return Core.State; }
    const FormControls& Controls() const { return Core.View; }
    const ChatPane& Chat() const { return Core.Pane; }
    const Game& Board() const { return *Core.Position; }
    const Settings& Config() const { return Core.Setting; }
    bool BoardMarked() const { return Core.MarkShown; }
    // The square of the king in check, marked on the board, or -1.
    int CheckedKing() const { return Core.CheckedKing; }
    // Grows whenever the board must be painted again.
    int BoardRevision() const { return Core.BoardRevision; }
    BoardCells Cells() const { return Core.CellSize; }
    // The hint shown on the board now, as an arrow; no move when none is.
    BoardMove TiShiShown() const { return TiShi.Shown(); }
    // The square whose piece is lifted by a drag, or -1.
    int LiftedSquare() const { return Core.DragShown ? Core.State.PopupSquare : -1; }

    // For tests that lay a position on the board directly; the window never uses it.
    Game& MutableBoard() { return *Core.Position; }
    // For tests that send requests to the peer directly, such as a record the
    // window itself would refuse; the window never uses it.
    PeerLink& PeerLinkForTests() { return *this; }

  private:
    // What the parts ask of one another, handed on to the part that does it.
    void AsEvent(std::function<void()> work) override { Run(work); }
    void NewGame() override { Flow.NewLabelClick(); }
    void ResetToPreGame(bool clearBoard) override { Flow.ResetToPreGame(clearBoard); }
    void BeginGameControls() override { Flow.BeginGameControls(); }
    void StartSetup() override { Arrange.StartSetup(); }
    void EndSetup() override { Flow.EndSetup(); }
    bool SetupKingCrossing(int from, int to) override { return Arrange.KingCrossing(from, to); }
    void ShowLocalNames(int bottomSide) override { Flow.ShowLocalNames(bottomSide); }
    bool MoveMade(Mover who, BoardMove move, int recordPosition) override {
        return Path.MoveMade(who, move, recordPosition);
    }
    void BookDrop(int from, int to) override { Room.BookDrop(from, to); }
    void ReplayDrop(int from, int to) override { Room.ReplayDrop(from, to); }
    void StartComputerMove() override { Computer.StartComputerMove(); }
    void PrepareEngine() override { Computer.Prepare(); }
    void StopEngine() override { Computer.Stop(); }
    void PreparationEnded() override { Flow.PreparationEnded(); }
    void FinishGame(GameOutcome outcome) override { End.FinishGame(outcome); }
    void EndByRuling(const Ruling& ruling) override { End.EndByRuling(ruling); }
    bool SaveRecordFile() override { return Records.SaveRecordFile(); }
    void KeepFinishedGame() override { Records.KeepFinishedGame(); }
    std::optional<GameCode> HandleGameMessage(const GameMessage& m) override {
        return Messages.HandleGameMessage(m);
    }
    void HandleTerms(const TermsMessage& m) override { Messages.HandleTerms(m); }
    Clocks& GameClock() override { return Clock; }

    bool StartServing(std::string& whyNot) override {
        Messages.ForgetRequests();
        return Net.StartServing(whyNot);
    }
    void StopServing() override { Net.StopServing(); }
    bool Serving() const override { return Net.Serving(); }
    void ConnectToHost() override {
        Messages.ForgetRequests();
        Net.ConnectToHost();
    }
    void Disconnect() override { Net.Disconnect(); }
    void ClearReceiveBuffer() override { Net.ClearReceiveBuffer(); }
    void ClearWatcherList() override { Net.ClearWatcherList(); }
    void SendToPeer(const WireMessage& m) override { Net.SendToPeer(m); }
    void SendBytesToPeer(const std::string& bytes) override { Net.SendBytesToPeer(bytes); }
    void SendToWatchers(const WireMessage& m, ConnectionId skip) override {
        Net.SendToWatchers(m, skip);
    }
    void PositionToWatchers() override { Net.PositionToWatchers(); }
    void SendMove(BoardMove move) override { Messages.SendMove(move); }
    void StartNetworkGame() override { Messages.StartNetworkGame(); }
    void SendTakeBackRequest() override { Messages.SendTakeBackRequest(); }
    void SendDrawOffer() override { Messages.SendDrawOffer(); }
    void SendResign() override { Messages.SendResign(); }
    void SendTerms(const TermList& terms) override { Messages.SendTerms(terms); }
    void SendSwapRequest() override { Messages.SendSwapRequest(); }
    void SendSetupRequest() override { Messages.SendSetupRequest(); }
    void SendResumeRequest(std::string_view recordText) override {
        Messages.SendResumeRequest(recordText);
    }

    // Every event ends with the controls worked out again from the state, once,
    // when the outermost handler returns.
    class Event {
      public:
        explicit Event(TChessForm& form) : Form(form) { ++Form.Depth; }
        ~Event() {
            if (--Form.Depth != 0) return;
            // The clocks follow what the event did; whatever they end runs as part of it.
            ++Form.Depth;
            Form.Clock.Follow();
            --Form.Depth;
            Form.Core.ShowControls();
            Form.Clock.ShowClocks(Form.Core.View);
            if (Form.Core.Changed) Form.Core.Changed();
        }
        Event(const Event&) = delete;
        Event& operator=(const Event&) = delete;

      private:
        TChessForm& Form;
    };

    FormCore Core;
    GameFlow Flow;
    HumanMoves Moves;
    MovePath Path;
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
    MoveHint TiShi;
    int TickCount = 0;
    int Depth = 0;
};

} // namespace xq
