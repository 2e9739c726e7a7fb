// Shaping the start before "开战": handicap, swapping sides, the set-up editor
// and resuming a saved game.
#include "flow/arrangements.h"
#include "flow/record_saving.h"

#include "flow/form_core.h"

#include "flow/control_rules.h"
#include "flow/texts.h"
#include "game/position_check.h"
#include "net/messages.h"
#include "records/record_file.h"

#include <algorithm>
#include <memory>

namespace xq {

namespace {

bool IsBoardText(std::string_view text) {
    if (text.size() < SquareCount) return false;
    return std::all_of(text.begin(), text.begin() + SquareCount, [](char c) {
        i16 side = 0, kind = 0;
        return c == PieceChar(NoSide, Empty) || CharPiece(c, side, kind);
    });
}

// The start position of a record, when it is one a game can start from.
std::optional<Position> RecordStart(std::string_view text) {
    if (!IsBoardText(text)) return std::nullopt;
    Position board;
    i32 cursor = 0;
    if (!PlaceRecordPosition(board, text, cursor)) return std::nullopt;
    board.CountPieces();
    if (!IsPlayablePosition(board)) return std::nullopt;
    return board;
}

// The usual start, with either colour at the bottom.
bool IsStartPosition(std::string_view text) {
    return text == StartBoardText ||
           std::equal(text.begin(), text.end(), StartBoardText.rbegin(), StartBoardText.rend());
}

} // namespace

int SetupLimit(i16 kind) {
    switch (kind) {
    case Soldier:
        return 5;
    case King:
        return 1;
    case Advisor:
    case Elephant:
    case Horse:
    case Cannon:
    case Chariot:
        return 2;
    default:
        return 0;
    }
}

bool IsPlayablePosition(const Position& board) {
    std::array<int, 14> counts{};
    std::array<int, 2> kingsInPalace{};
    for (int s = 0; s < SquareCount; ++s) {
        if (board.IsEmpty(s)) continue;
        const int side = board.BoardColor[s];
        const int kind = board.BoardKind[s];
        if ((side != Red && side != Black) || kind < Soldier || kind > King) return false;
        if (++counts[static_cast<std::size_t>(side * 7 + kind)] >
            SetupLimit(static_cast<i16>(kind)))
            return false;
        if (kind == King) {
            const int half = HalfOf(s);
            if (!Contains(PalaceSquares[static_cast<std::size_t>(half)], s)) return false;
            ++kingsInPalace[static_cast<std::size_t>(half)];
        }
    }
    // One king of each colour (the counts allow no more), one in each palace.
    return counts[Black * 7 + King] == 1 && counts[Red * 7 + King] == 1 && kingsInPalace[0] == 1 &&
           kingsInPalace[1] == 1;
}

void Arrangements::RangZiClick() {
    Game& g = *Core.Position;
    const PlayState& s = Core.State;
    // The right press chose the square; the rule that shows the item decides.
    if (!MayGiveAway(s, g)) return;
    const int square = s.PopupSquare;
    Core.State.Handicap.push_back({square, g.BoardKind[square]});
    g.Clear(square);
    Core.RedrawBoard(false);
}

void Arrangements::NewRAndBClick() {
    Game& g = *Core.Position;
    PlayState& s = Core.State;
    if (!MayArrange(s)) return;
    s.Handicap.clear();
    // At one machine the side at the bottom keeps its place, also after "交换棋子".
    g.FindKings();
    const i16 bottom = s.Local() ? g.BottomSide() : static_cast<i16>(s.MyColor);
    g.SetBottomHalf(bottom);
    if (s.Local()) g.SetTopHalf(bottom == Black);
    g.FindKings();
    Core.RedrawBoard(false);
}

void Arrangements::ChangeChessClick() {
    Game& g = *Core.Position;
    const PlayState& s = Core.State;
    if (!MayArrange(s)) return;
    if (AskingPeer()) {
        if (g.PlyCount == 0) Peer.SendSwapRequest();
        return;
    }
    if (!s.Local()) return;
    g.RotateBoard();
    g.FindKings();
    Core.RedrawBoard(false);
}

void Arrangements::BaiJuClick() {
    const PlayState& s = Core.State;
    if (!MayArrange(s)) return;
    if (AskingPeer())
        Peer.SendSetupRequest();
    else if (s.Local())
        StartSetup();
}

void Arrangements::StartSetup() {
    Game& g = *Core.Position;
    PlayState& s = Core.State;
    s.Enter(Phase::Setup);
    s.SetupGame = true;
    s.MyColor = Red;
    // The board starts afresh: no handicap and no moves belong to it.
    s.Handicap.clear();
    g.ClearHistory();
    g.ClearBoard();
    g.Put(4, Black, King);
    g.Put(85, Red, King);
    g.PieceCounts.fill(0);
    g.PieceCounts[Black * 7 + King] = g.PieceCounts[Red * 7 + King] = 1;
    g.FindKings();
    Core.RedrawBoard(false);
    if (Core.Setting.ShowHints) Core.Pane.Clear();
    for (std::string_view tip : texts::SetupTips) Core.TipText(tip);
}

void Arrangements::PlacePiece(i16 side, i16 kind) {
    Game& g = *Core.Position;
    const int square = Core.State.PopupSquare;
    if (!Core.State.SetupMode() || !IsSquare(square) || !g.IsEmpty(square)) return;
    i16& count = g.PieceCounts[static_cast<std::size_t>(side * 7 + kind)];
    if (count >= SetupLimit(kind)) {
        Core.RefusalTip(texts::RefusedPieceLimit);
        return;
    }
    if (!g.CanStandOn(PaletteCode(side, kind), square)) {
        Core.RefusalTip(texts::RefusedPieceSquare);
        return;
    }
    g.Put(square, side, kind);
    ++count;
    Core.RedrawBoard(false);
}

bool Arrangements::KingCrossing(int from, int to) {
    Game& g = *Core.Position;
    PlayState& s = Core.State;
    if (!s.SetupMode() || g.BoardKind[from] != King || from <= 45 || to >= 45) return false;
    g.FindKings();
    if (const PositionFault fault = PositionFaultOf(g, g.BottomSide());
        fault != PositionFault::None) {
        Core.Hint(fault == PositionFault::KingsFacing ? texts::SetupKingsFacing
                                                      : texts::SetupWrong);
        Core.RedrawBoard(false);
        return true;
    }
    g.RotateBoard();
    Core.RedrawBoard(false);
    s.MyColor = s.MyColor == Black ? Red : Black;
    Control.EndSetup();
    Control.NewGame();
    return true;
}

std::optional<std::string> Arrangements::PickRecord() {
    const auto name = Core.Ports.Dialog->OpenFileName();
    if (!name) return std::nullopt;
    // Any record file: a game in another format comes as the .cnc text of its main line.
    auto file = ReadGameFile(Core, *name);
    if (!file) {
        Core.Hint(texts::RecordFileWrong);
        return std::nullopt;
    }
    return std::move(file->CncText);
}

void Arrangements::BaiJuReadClick() {
    Game& g = *Core.Position;
    if (!Core.State.SetupMode()) return;
    const auto text = PickRecord();
    if (!text) return;
    auto start = RecordStart(*text);
    if (!start) {
        Core.Hint(texts::RecordFileWrong);
        return;
    }
    // The editor shows Red at the bottom, where its placement rules expect it.
    if (start->BottomSide() == Black) start->RotateBoard();
    static_cast<Position&>(g) = *start;
    // The editor's limits count what now stands on the board.
    g.CountPieces();
    Core.RedrawBoard(false);
}

void Arrangements::RestoreQiJuClick() {
    const PlayState& s = Core.State;
    if (!MayArrange(s) || !s.EngineIdle) return;
    const auto text = PickRecord();
    if (!text) return;
    // The record is tried on a copy, so a bad file leaves the board as it was.
    auto trial = std::make_unique<Game>(*Core.Position);
    const auto start = RecordStart(*text);
    bool good = start.has_value();
    Result<int> plies = 0;
    if (good) {
        static_cast<Position&>(*trial) = *start;
        trial->ClearHistory();
        i32 cursor = FirstTokenCursor;
        plies = ReplayToEnd(*trial, *text, cursor, static_cast<int>(MaxResumePlies));
        good = plies && IsPlayablePosition(*trial);
    }
    if (!good) {
        Core.Hint(texts::RecordFileWrong);
        return;
    }
    *Core.Position = *trial;
    Core.State.StartPosition = start->BoardToText();
    if (AskingPeer()) {
        // The peer replays the record up to its end and answers.
        Peer.SendResumeRequest(std::string_view(*text).substr(
            0, SquareCount + 2 * static_cast<std::size_t>(*plies) + RecordEnd.size()));
        Core.RedrawBoard(true);
        return;
    }
    StartResumedGame(*plies);
}

bool Arrangements::AskingPeer() const {
    const PlayState& s = Core.State;
    return s.Mode == PlayMode::Network && s.PeerConnected && s.Role != NetRole::Watcher;
}

void Arrangements::StartResumedGame(int pliesReplayed) {
    Game& g = *Core.Position;
    PlayState& s = Core.State;
    const bool computer = s.Mode == PlayMode::Computer;
    Control.BeginGameControls();
    g.FindKings();
    const int bottom = g.BottomSide();
    s.MyColor = bottom;
    s.ComputerColor = 1 - bottom;
    s.Handicap.clear();
    // The opening book knows only games from the usual start.
    s.SetupGame = !IsStartPosition(s.StartPosition);
    if (pliesReplayed > 0) {
        const int lastMover = g.BoardColor[g.MoveHistory[g.PlyCount - 1].To];
        if (computer)
            s.MyTurn = lastMover != bottom;
        else
            s.MyColor = 1 - lastMover;
    } else {
        if (!computer) s.MyColor = Red;
        s.MyTurn = s.MyColor == Red;
    }
    if (!computer) s.MyTurn = true;
    Control.ShowLocalNames(bottom);
    Core.RedrawBoard(true);
    if (computer && !s.MyTurn) Control.StartComputerMove();
}

} // namespace xq
