// "提示": one second of "中级" for the human's move.
#include "flow/move_hint.h"

#include "flow/control_rules.h"
#include "flow/form_core.h"
#include "flow/texts.h"
#include "game/fen.h"
#include "records/move_notation.h"

#include <algorithm>

namespace xq {

MoveHint::~MoveHint() {
    if (Core.Ports.Hinter) Core.Ports.Hinter->Stop();
}

void MoveHint::TiShiClick() {
    PlayState& s = Core.State;
    if (!MayAskTiShi(s)) {
        // The board's menu and the label show it disabled; a key may still ask.
        if (!s.TiShiSearching) Core.Hint(texts::TiShiRefused);
        return;
    }
    const Game& g = *Core.Position;
    s.TiShiSearching = true;
    const Asked asked{s.Round, g.PlyCount, g.BoardToText()};
    Core.Ports.Hinter->Analyse(g, static_cast<i16>(s.MyColor), 1, TiShiSearchMs,
                               [this, asked](const AnalysisUpdate& update) {
                                   if (!update.Final) return;
                                   Control.AsEvent([this, asked, update] { Found(asked, update); });
                               });
}

void MoveHint::Found(const Asked& asked, const AnalysisUpdate& update) {
    PlayState& s = Core.State;
    const Game& g = *Core.Position;
    s.TiShiSearching = false;
    // The game moved on meanwhile: the hint is for a position that is gone.
    if (!s.GameOn() || s.Round != asked.Round || g.PlyCount != asked.Plies ||
        g.BoardToText() != asked.Board)
        return;
    const BoardMove move = update.Lines.empty() || update.Lines[0].Line.empty()
                               ? BoardMove{}
                               : update.Lines[0].Line[0];
    if (!move.IsMove() || !g.IsLegalMove(move.From, move.To, s.MyColor)) {
        Core.Hint(texts::TiShiNoMove);
        return;
    }
    // Notation and records read the board with Red at the bottom.
    Position upright = g;
    upright.FindKings();
    const bool turned = upright.BottomSide() == Black;
    if (turned) {
        upright.RotateBoard();
        upright.FindKings();
    }
    const int from = turned ? SquareCount - 1 - move.From : move.From;
    const int to = turned ? SquareCount - 1 - move.To : move.To;
    const std::string chinese = WriteMove(upright, from, to, Notation::Chinese);
    const std::string shown =
        Core.Env.Moves == Notation::Chinese ? chinese : WriteMove(upright, from, to, Core.Env.Moves);
    Core.HintLine(Core.ShowText(texts::TiShiSaid) + Core.ShowText(shown));
    // One hint a ply: the last asked for it.
    std::erase_if(s.TiShis, [&](const GivenTiShi& h) { return h.Ply >= g.PlyCount; });
    s.TiShis.push_back({g.PlyCount, chinese, MoveName(from, to)});
    Core.TiShiMove = move;
    Core.TiShiPly = g.PlyCount;
    Core.TiShiUntil = Core.Ticks + TiShiShownTicks;
    ++Core.BoardRevision;
}

void MoveHint::OnTick() {
    if (Core.TiShiPly < 0 || Core.Ticks < Core.TiShiUntil) return;
    Core.TiShiPly = -1;
    Core.TiShiMove = {};
    ++Core.BoardRevision;
}

BoardMove MoveHint::Shown() const {
    return Core.TiShiPly == Core.Position->PlyCount ? Core.TiShiMove : BoardMove{};
}

std::string TiShiRecordNote(const std::vector<GivenTiShi>& hints) {
    std::string note;
    for (const GivenTiShi& h : hints)
        note += (note.empty() ? ";TS=" : ",") + std::to_string(h.Ply) + ":" + h.Iccs;
    return note;
}

} // namespace xq
