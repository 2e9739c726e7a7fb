// The game messages between the two players.
#include "flow/game_messages.h"

#include "flow/clocks.h"
#include "flow/form_core.h"

#include "flow/texts.h"
#include "records/record_file.h"
#include "text/codec.h"

namespace xq {

namespace {

// Inherits the call operator of each lambda given, so std::visit can choose one by the message's
// type. A type in the variant that no lambda accepts stops the build rather than being dropped at
// run time.
template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };

// Tells whether a position that came from the peer has one side's king in the top half and the
// other side's in the bottom half. FindKings must run first, because it fills KingSquare.
bool BothKings(Game& g) {
    g.FindKings();
    const int top = g.KingSquare[0];
    const int bottom = g.KingSquare[1];
    // The IsSquare tests stand first so that a king that was not found does not index BoardKind or
    // BoardColor.
    return IsSquare(top) && IsSquare(bottom) && g.BoardKind[top] == King &&
           g.BoardKind[bottom] == King && g.BoardColor[top] != g.BoardColor[bottom] &&
           HalfOf(top) == 0 && HalfOf(bottom) == 1;
}

} // namespace

// ---- Shared steps -------------------------------------------------------------

Reply GameMessages::AskUser(OfferKind kind) {
    // Puts the peer's offer to the user and sorts the outcome into five replies. Busy means the
    // question was not shown at all; PeerGone and Stale mean it was shown but the answer no longer
    // applies.
    PlayState& s = Core.State;
    // One question from the peer at a time: a peer cannot stack boxes, nor
    // line them up in one burst.
    if (s.QuestionOpen || s.QuestionBatch == s.ReadBatch) return Reply::Busy;
    s.QuestionBatch = s.ReadBatch;
    // The round is noted before the box opens. If it went from 4 to 5 while the box was up, a
    // "yes" would land on a game the user was not asked about, so the result is Stale.
    const int round = s.Round;
    s.QuestionOpen = true;
    const bool yes = Core.Ports.Dialog->Question(Core.Bracketed(s.OpponentName) +
                                                 Core.ShowText(RuleOf(kind).Question));
    // Cleared before any of the returns below; left set, it would make every later question Busy.
    s.QuestionOpen = false;
    // The box kept events flowing: the peer may have gone, or the game ended.
    if (PeerLeft()) return Reply::PeerGone;
    if (s.Round != round) return Reply::Stale;
    return yes ? Reply::Yes : Reply::No;
}

// Reduces the reply to what a handler needs: true to accept, false to refuse, nullopt to say
// nothing. A question that could not be shown counts as a refusal, so the peer still gets an
// answer.
std::optional<bool> GameMessages::Decide(OfferKind kind) {
    switch (AskUser(kind)) {
    case Reply::Yes:
        return true;
    case Reply::No:
    case Reply::Busy:
        return false;
    case Reply::PeerGone:
    case Reply::Stale:
        break;
    }
    return std::nullopt;
}

// Tests the connection and, when it is gone, also cleans up: the board is cleared and the controls
// return to the pre-game state. Callers that get true should stop without touching the board
// again.
bool GameMessages::PeerLeft() {
    if (Core.State.PeerConnected) return false;
    Core.Position->ClearBoard();
    Control.ResetToPreGame(true);
    return true;
}

// Uses the current MyColor, so a handler that swaps colours has to change MyColor before calling
// this.
void GameMessages::SetUpMyHalf() {
    Core.Position->SetBottomHalf(static_cast<i16>(Core.State.MyColor));
}

// The flag is the reverse of this side's colour: true when this side plays Black, which makes the
// top half Red's.
void GameMessages::SetUpOpponentHalf() {
    Core.Position->SetTopHalf(Core.State.MyColor == Black);
}

// Ties the tray's blinking to MyTurn, so it is called after MyTurn has its new value.
void GameMessages::TurnShown() {
    Core.Ports.Tray->SetTrayBlinking(Core.State.MyTurn);
}

// Notes the request as outstanding and then sends it. Without the entry in Awaiting, Handle would
// drop the peer's answer.
void GameMessages::Request(GameCode code) {
    Awaiting.insert(code);
    Peer.SendBytesToPeer(Build(GameSignal{code}));
}

// Uses the request up as it checks it: one request lets one answer through, and a repeated answer
// finds nothing to erase.
bool GameMessages::Answered(GameCode request) {
    return Awaiting.erase(request) > 0;
}

// ---- Receiving ----------------------------------------------------------------

std::optional<GameCode> GameMessages::HandleGameMessage(const GameMessage& message) {
    // A start or its acceptance that arrives while the terms are still unanswered shows that the
    // peer passed over them. The defaults must be in place before the handler below can begin the
    // game.
    if (std::holds_alternative<StartRequest>(message) ||
        (std::holds_alternative<GameSignal>(message) &&
         std::get<GameSignal>(message).Code == GameCode::StartAccept))
        StartWithoutTerms();
    // The handlers do not send their answers; they return the answering code, or nullopt when
    // there is nothing to answer.
    return std::visit(Overloaded{
                          [&](const Move& m) { return OnMove(m); },
                          [&](const StartRequest& m) { return OnStartRequest(m); },
                          [&](const ResumeRequest& m) { return OnResumeRequest(m); },
                          [&](const GameSignal& m) { return Handle(m.Code); },
                      },
                      message);
}

// The tests run left to right and MoveMade comes last, so a move sent before the start or out of
// turn is turned away before it is tried on the board.
std::optional<GameCode> GameMessages::OnMove(const Move& move) {
    PlayState& s = Core.State;
    // Only a legal move of the other side, while the game runs and it is the
    // other side's turn, reaches the board.
    if (!(s.GameOn() && s.StartAgreed) || s.MyTurn || !Control.MoveMade(Mover::Peer, move)) {
        Core.Hint(texts::PeerMoveDropped);
        return std::nullopt;
    }
    // The mover's own clock, when it sent it.
    if (const auto term = TermValue(move.Terms, "t")) {
        // A time that cannot be read does not undo the move, which is already on the board; the
        // user just gets a hint.
        if (const auto time = ParseSideTimeTerm(*term)) {
            // The watchers saw this side's figure with the move: they get the one that counts.
            if (Control.GameClock().PeerTime(*time)) Peer.PositionToWatchers();
        } else
            Core.Hint(texts::PeerTimeImpossible);
    }
    return std::nullopt;
}

std::optional<GameCode> GameMessages::Handle(GameCode code) {
    // Requests pass straight through, as do codes that belong to no offer. An accept or refuse
    // passes once, and only if its request is in Awaiting, so a peer cannot force a take-back or a
    // draw by sending the acceptance alone.
    if (const OfferRule* rule = RuleForCode(code);
        rule && code != rule->Request && !Answered(rule->Request))
        return std::nullopt; // an answer to nothing this side asked
    switch (code) {
    case GameCode::TakeBackRequest:
        return OnTakeBackRequest();
    case GameCode::TakeBackAccept:
        return OnTakeBackAccept();
    case GameCode::TakeBackRefuse:
        return OnTakeBackRefuse();
    case GameCode::DrawOffer:
        return OnDrawOffer();
    case GameCode::DrawAccept:
        return OnDrawAccept();
    case GameCode::DrawRefuse:
        return OnDrawRefuse();
    case GameCode::Resign:
        return OnResign();
    case GameCode::SwapRequest:
        return OnSwapRequest();
    case GameCode::SwapAccept:
        return OnSwapAccept();
    case GameCode::SwapRefuse:
        return OnSwapRefuse();
    case GameCode::StartRefuse:
        return OnStartRefuse();
    case GameCode::StartAccept:
        return OnStartAccept();
    case GameCode::ResumeAccept:
        return OnResumeAccept();
    case GameCode::ResumeRefuse:
        return OnResumeRefuse();
    case GameCode::SetupRequest:
        return OnSetupRequest();
    case GameCode::SetupAccept:
        return OnSetupAccept();
    case GameCode::SetupRefuse:
        return OnSetupRefuse();
    // Start and resume requests carry data and arrive as message types of their own, so their bare
    // codes have no case and end here.
    default:
        return std::nullopt;
    }
}

// The peer wants its last move back. It is ignored with no moves played or no running game, and
// otherwise left to the user.
std::optional<GameCode> GameMessages::OnTakeBackRequest() {
    Game& g = *Core.Position;
    PlayState& s = Core.State;
    const bool running = s.GameOn() && s.StartAgreed;
    if (g.PlyCount == 0 || !running) return std::nullopt;
    const auto yes = Decide(OfferKind::TakeBack);
    if (!yes) return std::nullopt;
    if (!*yes) return GameCode::TakeBackRefuse;
    // If it is this side's turn, the peer moved last and one ply is enough; otherwise this side
    // has replied and both plies go. With 5 plies and this side to move, 4 remain; with 6 and the
    // peer to move, 4 remain as well. The count is taken before MyTurn is overwritten on the next
    // line.
    const int n = s.MyTurn ? 1 : 2;
    // After the take-back the peer is to move. The exception is a single ply played by this side
    // as Red: undoing it gives the move back to this side.
    s.MyTurn = g.PlyCount == 1 && s.MyColor == Red;
    for (int i = 0; i < n; ++i) g.PopHistory();
    TurnShown();
    Core.RedrawBoard(true);
    Peer.PositionToWatchers();
    Core.PlaySoundEffect(SoundEffect::End);
    return GameCode::TakeBackAccept;
}

// The requester's half of the take-back, with the counts mirrored from OnTakeBackRequest so that
// both boards end on the same ply.
std::optional<GameCode> GameMessages::OnTakeBackAccept() {
    Game& g = *Core.Position;
    PlayState& s = Core.State;
    s.TakeBackCooldown = 0;
    if (g.PlyCount == 0) return std::nullopt;
    // On this side's turn the peer has already replied, so the reply and the own move both go: 6
    // plies become 4. Before the reply, one ply is enough: 5 become 4.
    const int n = s.MyTurn ? 2 : 1;
    // This side gets the move back, except when the only ply was the opponent's first move as Red:
    // then Red is to move again.
    s.MyTurn = g.PlyCount == 1 ? s.MyColor == Red : true;
    for (int i = 0; i < n; ++i) g.PopHistory();
    Core.RedrawBoard(true);
    Core.PlaySoundEffect(SoundEffect::End);
    Peer.PositionToWatchers();
    TurnShown();
    return std::nullopt;
}

// Leaves TakeBackCooldown as it is, so the refusal itself does not open the way for another
// request.
std::optional<GameCode> GameMessages::OnTakeBackRefuse() {
    PlayState& s = Core.State;
    Core.HintLine(Core.Bracketed(s.OpponentName) + Core.ShowText(texts::TakeBackRefused));
    Core.PlaySoundEffect(SoundEffect::End);
    return std::nullopt;
}

// When the user agrees, the game is closed here before the acceptance is returned; the peer does
// the same in OnDrawAccept, so both sides record the draw and change colours.
std::optional<GameCode> GameMessages::OnDrawOffer() {
    PlayState& s = Core.State;
    const bool running = s.GameOn() && s.StartAgreed;
    if (!running) return std::nullopt;
    const auto yes = Decide(OfferKind::Draw);
    if (!yes) return std::nullopt;
    if (!*yes) return GameCode::DrawRefuse;
    s.StartAgreed = false;
    Core.ChatLine(Core.ShowText(texts::Handshake), ChatKind::Own);
    // Both players flip their own colour, so they still hold opposite ones for the next game. Red
    // and Black are 0 and 1, which is why 1 - MyColor gives the other.
    s.MyColor = 1 - s.MyColor;
    // Games from a set-up position do not count in the statistics; the win in OnResign follows the
    // same rule.
    if (!s.SetupGame) ++Core.Setting.DrawCount;
    s.PendingResult = GameOutcome::Drawn;
    Core.PlaySoundEffect(SoundEffect::End);
    Control.ResetToPreGame(false);
    return GameCode::DrawAccept;
}

// Repeats the steps of OnDrawOffer for the side that made the offer. No question is asked, because
// the offer was this side's own.
std::optional<GameCode> GameMessages::OnDrawAccept() {
    PlayState& s = Core.State;
    s.StartAgreed = false;
    s.DrawCooldown = 0;
    Core.ChatLine(Core.ShowText(texts::Handshake), ChatKind::Own);
    s.PendingResult = GameOutcome::Drawn;
    if (!s.SetupGame) ++Core.Setting.DrawCount;
    s.MyColor = 1 - s.MyColor;
    Core.PlaySoundEffect(SoundEffect::End);
    Control.ResetToPreGame(false);
    return std::nullopt;
}

std::optional<GameCode> GameMessages::OnDrawRefuse() {
    Core.Hint(texts::DrawRefused);
    Core.PlaySoundEffect(SoundEffect::End);
    return std::nullopt;
}

// A resignation needs no consent and gets no answer. It counts as a win here, and the colours
// change for the next game.
std::optional<GameCode> GameMessages::OnResign() {
    PlayState& s = Core.State;
    const bool running = s.GameOn() && s.StartAgreed;
    if (!running) return std::nullopt;
    s.StartAgreed = false;
    Core.HintLine(Core.Bracketed(s.OpponentName) + Core.ShowText(texts::PeerResigned));
    s.PendingResult = GameOutcome::Won;
    if (!s.SetupGame) ++Core.Setting.WinCount;
    s.MyColor = 1 - s.MyColor;
    Core.PlaySoundEffect(SoundEffect::End);
    Control.ResetToPreGame(false);
    return std::nullopt;
}

// Colours can change only before a game, with no plies on record.
std::optional<GameCode> GameMessages::OnSwapRequest() {
    Game& g = *Core.Position;
    PlayState& s = Core.State;
    if (s.GameOn() || g.PlyCount != 0) return std::nullopt;
    const auto yes = Decide(OfferKind::Swap);
    if (!yes) return std::nullopt;
    if (!*yes) return GameCode::SwapRefuse;
    // The colour changes before SetUpMyHalf lays out the bottom half, so the pieces appear in the
    // new colour.
    s.MyColor = 1 - s.MyColor;
    Control.ResetToPreGame(true);
    g.ClearBoard();
    SetUpMyHalf();
    Core.RedrawBoard(false);
    Peer.PositionToWatchers();
    return GameCode::SwapAccept;
}

// The asking side changes its colour only now, on the acceptance; a refusal therefore leaves
// nothing to undo but ArrangementAsked.
std::optional<GameCode> GameMessages::OnSwapAccept() {
    Game& g = *Core.Position;
    PlayState& s = Core.State;
    s.MyColor = 1 - s.MyColor;
    s.ArrangementAsked = false;
    g.ClearBoard();
    SetUpMyHalf();
    Core.RedrawBoard(false);
    Peer.PositionToWatchers();
    return std::nullopt;
}

std::optional<GameCode> GameMessages::OnSwapRefuse() {
    PlayState& s = Core.State;
    Core.Hint(texts::SwapRefused);
    s.ArrangementAsked = false;
    Core.PlaySoundEffect(SoundEffect::End);
    return std::nullopt;
}

// The peer turned the handicap down. The handicap is emptied so that the next start does not
// propose it again, and this side's half is laid out afresh.
std::optional<GameCode> GameMessages::OnStartRefuse() {
    Game& g = *Core.Position;
    PlayState& s = Core.State;
    s.Handicap.clear();
    Control.ResetToPreGame(false);
    SetUpMyHalf();
    Core.RedrawBoard(false);
    g.ClearHistory();
    Core.HintLine(Core.Bracketed(s.OpponentName) + Core.ShowText(texts::HandicapRefused));
    Core.PlaySoundEffect(SoundEffect::End);
    return std::nullopt;
}

// Acceptance alone does not begin the game: StartAgreed is set when the peer's own start arrives.
// Until then the user is told to wait, and OnStartRequest does the rest.
std::optional<GameCode> GameMessages::OnStartAccept() {
    Game& g = *Core.Position;
    PlayState& s = Core.State;
    if (!s.StartAgreed) {
        Core.Hint(texts::WaitPeerStart);
        return std::nullopt;
    }
    // Taken again here because the board may have changed since StartNetworkGame: the peer's half
    // is laid out when its start request arrives.
    s.StartPosition = g.BoardToText();
    g.CountPieces();
    Core.Hint(texts::BattleBegins);
    if (s.MyTurn) Core.Ports.Tray->SetTrayBlinking(true);
    return std::nullopt;
}

// The record is already on this side's board, so colour and turn are read from it rather than from
// the message.
std::optional<GameCode> GameMessages::OnResumeAccept() {
    Game& g = *Core.Position;
    PlayState& s = Core.State;
    s.MyColor = g.BottomSide() == Red ? Red : Black;
    Control.BeginGameControls();
    // Red moves on even ply counts. After 7 plies the first test is false; for Black the second is
    // false too, so they match and it is Black's turn.
    s.MyTurn = (g.PlyCount % 2 == 0) == (s.MyColor == Red);
    s.StartAgreed = true;
    TurnShown();
    Core.Hint(texts::BattleBegins);
    g.CountPieces();
    return std::nullopt;
}

// Takes the offered record off the board and out of the history, then lays out this side's half
// again; the peer's half returns only if StartAgreed is set.
std::optional<GameCode> GameMessages::OnResumeRefuse() {
    Game& g = *Core.Position;
    PlayState& s = Core.State;
    Core.PlaySoundEffect(SoundEffect::End);
    // A set-up game sent its position without waiting: it goes back before the start.
    if (s.GameOn()) Control.ResetToPreGame(false);
    s.ArrangementAsked = false;
    g.ClearBoard();
    SetUpMyHalf();
    if (s.StartAgreed) SetUpOpponentHalf();
    g.ClearHistory();
    Core.RedrawBoard(false);
    Core.HintLine(Core.Bracketed(s.OpponentName) + Core.ShowText(texts::ResumeRefused));
    return std::nullopt;
}

// The peer wants to build a position. Agreeing marks the game as a set-up game, which later makes
// OnResumeRequest take the finished position without a second question.
std::optional<GameCode> GameMessages::OnSetupRequest() {
    PlayState& s = Core.State;
    if (s.GameOn()) return std::nullopt;
    const auto yes = Decide(OfferKind::Setup);
    if (!yes) return std::nullopt;
    if (!*yes) return GameCode::SetupRefuse;
    Control.ResetToPreGame(true);
    Core.Hint(texts::WaitPeerSetup);
    s.SetupGame = true;
    // The peer builds the position; this side waits for it.
    s.PeerArranging = true;
    return GameCode::SetupAccept;
}

// This side asked, so it is the one that arranges the pieces; the peer waits with PeerArranging
// set.
std::optional<GameCode> GameMessages::OnSetupAccept() {
    PlayState& s = Core.State;
    s.SetupGame = true;
    s.ArrangementAsked = false;
    Control.StartSetup();
    Core.Hint(texts::SetupAgreed);
    return std::nullopt;
}

std::optional<GameCode> GameMessages::OnSetupRefuse() {
    PlayState& s = Core.State;
    Core.Hint(texts::SetupRefused);
    s.ArrangementAsked = false;
    Core.PlaySoundEffect(SoundEffect::End);
    return std::nullopt;
}

// The peer has clicked start. Its half is laid out, less any handicap pieces, and StartAgreed
// records its readiness. The game runs once this side has started too, in whichever order the two
// clicks come.
std::optional<GameCode> GameMessages::OnStartRequest(const StartRequest& request) {
    Game& g = *Core.Position;
    PlayState& s = Core.State;
    if (s.StartAgreed || s.SetupGame) return std::nullopt; // already started
    // A handicap is a question: while another is open it is refused before the board changes.
    if (!request.Removed.empty() && s.QuestionOpen) return GameCode::StartRefuse;
    // The finished game may still be on the board while its result is announced; it is cleared so
    // that its pieces do not mix with the new layout.
    if (s.AnnouncingResult) g.ClearBoard();
    SetUpOpponentHalf();
    // Removals count only in the top half and not for the king, so a request cannot take this
    // side's pieces or leave the peer without a king. Other entries are skipped.
    for (const HandicapPiece& piece : request.Removed)
        if (HalfOf(piece.Square) == 0 && g.BoardKind[piece.Square] != King) g.Clear(piece.Square);
    Core.RedrawBoard(false);
    Peer.PositionToWatchers();
    if (!request.Removed.empty()) {
        // The user is asked after the pieces are removed, so the handicap can be seen on the board
        // while the question is open.
        const auto yes = Decide(OfferKind::Start);
        if (!yes) return std::nullopt;
        if (!*yes) {
            // A refusal takes the peer's half away again and leaves this side's half as it was.
            g.ClearTopHalf();
            Core.RedrawBoard(false);
            Peer.PositionToWatchers();
            return GameCode::StartRefuse;
        }
    } else if (PeerLeft()) {
        // Without a handicap no question is asked, so the connection check that Decide would have
        // made is done here.
        return std::nullopt;
    }
    Core.HintLine(Core.Bracketed(s.OpponentName) + Core.ShowText(texts::PeerStarted));
    s.StartAgreed = true;
    // This side clicked "开战" already: the game runs from now on.
    if (s.GameOn()) {
        s.StartPosition = g.BoardToText();
        Core.Hint(texts::BattleBegins);
        g.CountPieces();
        if (s.MyTurn) Core.Ports.Tray->SetTrayBlinking(true);
    }
    return GameCode::StartAccept;
}

// Loads a saved or arranged position from the peer, replays its moves, and then goes on from
// there. The board changes before the user is asked, so every refusal after the replay goes
// through RefuseResume to clear it.
std::optional<GameCode> GameMessages::OnResumeRequest(const ResumeRequest& request) {
    Game& g = *Core.Position;
    PlayState& s = Core.State;
    if (s.GameOn() && s.StartAgreed) return std::nullopt; // not in a running game
    // Refused before the replay, so that the board is left alone while the user is answering
    // another question.
    if (s.QuestionOpen) return GameCode::ResumeRefuse;
    if (!ReplayResumeRecord(request)) {
        // A record that fails the checks ends the request on both sides.
        Core.Hint(texts::BadResumeFile);
        s.PeerArranging = false;
        return RefuseResume();
    }
    Core.RedrawBoard(true);
    g.FindKings();
    // Side and ply count are copied before the question, because events keep running while the box
    // is open and could change the board.
    const int side = g.BottomSide() == Red ? Red : Black;
    const int plies = g.PlyCount;
    if (!s.SetupGame) {
        const auto yes = Decide(OfferKind::Resume);
        if (!yes) return std::nullopt;
        if (!*yes) return RefuseResume();
    } else if (PeerLeft()) {
        return std::nullopt;
    }
    // Kept across BeginGameControls and put back, so the flag has the same value afterwards
    // whatever that call does to it.
    const bool setupGame = s.SetupGame;
    s.MyColor = side;
    Control.BeginGameControls();
    s.SetupGame = setupGame;
    // Red is to move on an even count, Black on an odd one: after 7 plies this is true for Black
    // and false for Red.
    s.MyTurn = side == Red ? plies % 2 == 0 : plies % 2 == 1;
    TurnShown();
    Core.Hint(texts::BattleBeginsRedBlack);
    g.CountPieces();
    s.StartAgreed = true;
    Peer.PositionToWatchers();
    // A set-up position was agreed on beforehand, and its sender has already set StartAgreed, so
    // no acceptance goes back.
    if (setupGame) return std::nullopt;
    return GameCode::ResumeAccept;
}

// Rebuilds the game from the peer's record. On false the board and history may hold part of it;
// the caller must clear them, which RefuseResume does.
bool GameMessages::ReplayResumeRecord(const ResumeRequest& request) {
    Game& g = *Core.Position;
    g.ClearHistory();
    g.ClearBoard();
    g.TextToBoard(request.Board);
    Core.RedrawBoard(false);
    // The text shows the board from the sender's side. Turning it puts this player's pieces at the
    // bottom, and StartPosition is saved in that view.
    g.RotateBoard();
    Core.State.StartPosition = g.BoardToText();
    if (request.Damaged || !BothKings(g)) return false;
    // The plies are replayed only while each is a legal move of the piece's side.
    int cursor = SquareCount + 1;
    for (const BoardMove& ply : request.Plies) {
        // Checked against the board as the earlier plies left it, and before the ply is recorded
        // or played, so the first illegal one ends the replay.
        if (!PlyObeysRules(g, ply.From, ply.To)) return false;
        // The cursor grows by 2 with each ply: the first gets SquareCount + 1, the second
        // SquareCount + 3, the third SquareCount + 5.
        g.PushHistory(ply.From, ply.To, cursor);
        g.MovePiece(ply.From, ply.To);
        cursor += 2;
    }
    return true;
}

// Clears the rejected record, restores the pre-game layout and shows it to the watchers. It
// returns the refusal for the caller to pass on and sends nothing to the peer itself.
GameCode GameMessages::RefuseResume() {
    Game& g = *Core.Position;
    g.ClearBoard();
    g.ClearHistory();
    SetUpMyHalf();
    if (Core.State.StartAgreed) SetUpOpponentHalf();
    Core.RedrawBoard(false);
    Peer.PositionToWatchers();
    return GameCode::ResumeRefuse;
}

// ---- Sending ------------------------------------------------------------------

TermList GameTerms(const TimeControl& control, bool asianRules) {
    // Used for the host's proposal and for the other side's answer alike, so the host can compare
    // the two term by term.
    return {{"tc", TimeControlTerm(control)}, {"rules", asianRules ? "asian" : "program"}};
}

// Called once the move is on this side's board. The turn passes at once, but the move is sent only
// with a peer connected and a game on.
void GameMessages::SendMove(BoardMove squares) {
    PlayState& s = Core.State;
    s.MyTurn = false;
    Core.Ports.Tray->SetTrayBlinking(false);
    if (s.PeerConnected && s.GameOn()) {
        // The clocks charge the move first; the time it left goes with it.
        Control.GameClock().Follow();
        Move move{squares, {}};
        // The time is optional: without a figure from the clock the move goes out with no "t"
        // term, which OnMove accepts.
        if (const auto left = Control.GameClock().TimeAfterMove(s.MyColor))
            move.Terms.push_back({"t", SideTimeTerm(*left)});
        Peer.SendBytesToPeer(Build(move));
    }
    Peer.PositionToWatchers();
    Core.RedrawBoard(true);
}

// Runs when this side starts a network game. An ordinary game sends a start request and waits for
// the answer; a set-up game sends its position and counts as agreed at once. Watchers cannot start
// one.
void GameMessages::StartNetworkGame() {
    Game& g = *Core.Position;
    PlayState& s = Core.State;
    if (s.Role == NetRole::Watcher) return;
    s.StartPosition = g.BoardToText();
    g.CountPieces();
    // The host proposes its time control and its rules with every start; an
    // older peer drops them and answers the start alone.
    if (s.Role == NetRole::Server) {
        s.AgreedControl = s.Control;
        s.AgreedAsianRules = Core.Setting.AsianRules;
        // Set before the terms go out. They are sent ahead of the start so that a peer that knows
        // them can answer before it accepts the start; otherwise StartWithoutTerms falls back to
        // the defaults.
        s.TermsPending = true;
        SendTerms(GameTerms(s.AgreedControl, s.AgreedAsianRules));
    }
    if (s.SetupGame) {
        s.StartAgreed = true;
        Peer.SendBytesToPeer(Build(ResumeRequest{s.StartPosition, {}, false}));
        Peer.SendToWatchers(
            WatcherPosition{s.StartPosition + "END.", s.MyColor == Red, s.MyColor == Red});
    } else {
        const StartRequest request{s.Handicap};
        // Entered by hand because the request carries the handicap and is no bare signal; it lets
        // the later accept or refuse through Handle.
        Awaiting.insert(GameCode::StartRequest);
        Peer.SendBytesToPeer(Build(request));
    }
    const bool setupGame = s.SetupGame;
    Control.BeginGameControls();
    s.SetupGame = setupGame;
    Core.TipText(texts::NetworkGameTip);
    Core.RedrawBoard(false);
}

// Any value of the cooldown other than 0 blocks a new request, and OnTakeBackAccept sets it back
// to 0.
void GameMessages::SendTakeBackRequest() {
    PlayState& s = Core.State;
    if (s.TakeBackCooldown != 0) return; // the last one is still waiting
    s.TakeBackCooldown = 1;
    Request(GameCode::TakeBackRequest);
}

void GameMessages::SendDrawOffer() {
    PlayState& s = Core.State;
    if (s.DrawCooldown != 0) return;
    s.DrawCooldown = 1;
    Request(GameCode::DrawOffer);
}

// Not entered in Awaiting, since no answer is expected. It only sends the code and leaves the
// local game state alone.
void GameMessages::SendResign() {
    Peer.SendBytesToPeer(Build(GameSignal{GameCode::Resign}));
}

void GameMessages::SendTerms(const TermList& terms) {
    if (Core.State.PeerConnected) Peer.SendBytesToPeer(Build(TermsMessage{terms}));
}

// Does nothing unless a proposal is open, and closes it, so it takes effect once per proposal even
// if both a start request and an acceptance arrive.
void GameMessages::StartWithoutTerms() {
    PlayState& s = Core.State;
    if (!s.TermsPending) return;
    s.TermsPending = false;
    // An older peer: no control, and the program's own rule for this game.
    if (s.AgreedControl.On()) Core.Hint(texts::PeerWithoutClock);
    // The hints come before the values are cleared, since they depend on what was proposed; a host
    // that proposed only defaults sees neither.
    if (s.AgreedAsianRules) Core.Hint(texts::PeerWithoutRules);
    s.AgreedControl = {};
    s.AgreedAsianRules = false;
    Core.Position->Rules = RuleSet::Program;
}

// Announces just the terms that differ from the defaults, so a game with no control and the
// program's rule gives no line.
void GameMessages::TermsAgreed() {
    const PlayState& s = Core.State;
    if (s.AgreedControl.On())
        Core.HintLine(Core.ShowText(texts::ClockAgreed) +
                      Core.ShowText(TimeControlWords(s.AgreedControl)));
    if (s.AgreedAsianRules)
        Core.HintLine(Core.ShowText(texts::RulesAgreed) + Core.ShowText(texts::AsianRules));
}

// Handles two separate matters that arrive in the same kind of message: the terms of the next
// game, and claims that a player's time has run out.
void GameMessages::HandleTerms(const TermsMessage& message) {
    PlayState& s = Core.State;
    const auto tc = TermValue(message.Terms, "tc");
    const auto rules = TermValue(message.Terms, "rules");
    if (tc || rules) {
        // Either missing means the default: no control, the program's rule.
        TimeControl control;
        // Tells a missing control from an unreadable one: missing means no control, unreadable
        // means there is no agreement on it.
        bool controlRead = true;
        if (tc) {
            if (const auto parsed = ParseTimeControlTerm(*tc))
                control = *parsed;
            else
                controlRead = false;
        }
        // A missing term, or any word but "asian", means the program's rule.
        const bool asian = rules && *rules == "asian";
        if (s.Role == NetRole::Server) {
            // The peer's agreement to what this side proposed, and nothing else.
            if (!s.TermsPending) return;
            s.TermsPending = false;
            // Only an equal control counts as agreement; a different one is not taken as a
            // counter-offer but switches the clock off. The rules below are judged separately, so
            // one can stand while the other falls.
            if (!controlRead || control != s.AgreedControl) {
                if (s.AgreedControl.On()) Core.Hint(texts::PeerWithoutClock);
                s.AgreedControl = {};
            }
            if (asian != s.AgreedAsianRules) {
                if (s.AgreedAsianRules) Core.Hint(texts::PeerWithoutRules);
                s.AgreedAsianRules = false;
                Core.Position->Rules = RuleSet::Program;
            }
        } else {
            // The host's proposal for the next game: agreed at once, unless a game runs.
            if (!controlRead || (s.GameOn() && s.StartAgreed)) return;
            s.AgreedControl = control;
            s.AgreedAsianRules = asian;
            // Sends back the values as this side read them, which the host compares with its own
            // proposal.
            SendTerms(GameTerms(s.AgreedControl, s.AgreedAsianRules));
        }
        TermsAgreed();
    }
    // The peer claims that this side's time is up, or answers such a claim. A claim that this
    // side's clock does not bear out is refused together with the time still left.
    if (const auto flag = TermValue(message.Terms, "flag")) {
        Clocks& clock = Control.GameClock();
        if (*flag == "claim") {
            // This side's clock is the one that counts for its own time.
            if (!clock.FlagClaimed())
                if (const auto mine = clock.TimeNow(s.MyColor))
                    SendTerms({{"flag", "no"}, {"t", SideTimeTerm(*mine)}});
        } else if (*flag == "yes") {
            clock.ClaimConfirmed();
        } else if (*flag == "no") {
            const auto term = TermValue(message.Terms, "t");
            // The refusal is passed to the clock only with a readable time, because ClaimRefused
            // needs the figure.
            const auto time = term ? ParseSideTimeTerm(*term) : std::nullopt;
            if (time)
                clock.ClaimRefused(*time);
            else
                Core.Hint(texts::PeerTimeImpossible);
        }
    }
}

// ArrangementAsked marks a pre-game request as open; OnSwapAccept and OnSwapRefuse clear it.
void GameMessages::SendSwapRequest() {
    Request(GameCode::SwapRequest);
    Core.State.ArrangementAsked = true;
}

void GameMessages::SendSetupRequest() {
    Request(GameCode::SetupRequest);
    Core.Hint(texts::WaitAnswer);
    Core.State.ArrangementAsked = true;
}

// The record has its own message format, so it cannot go through Request and enters itself in
// Awaiting; otherwise the peer's accept or refuse would be dropped.
void GameMessages::SendResumeRequest(std::string_view recordText) {
    Awaiting.insert(GameCode::ResumeRequest);
    Peer.SendBytesToPeer(BuildResumeRequest(recordText));
    Core.Hint(texts::WaitResponse);
    Core.State.ArrangementAsked = true;
}

} // namespace xq
