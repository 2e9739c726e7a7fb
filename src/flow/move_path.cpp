#include "flow/move_path.h"

#include "flow/form_core.h"
#include "game/asian_rules.h"

#include "records/record_file.h"

namespace xq {

int MovePath::SideOf(Mover who, int from) const {
    const PlayState& s = Core.State;
    switch (who) {
    case Mover::Human:
        return s.MyColor;
    case Mover::Computer:
        return s.ComputerColor;
    case Mover::Peer:
        return 1 - s.MyColor;
    case Mover::Book:
    case Mover::Replay:
        break;
    }
    return Core.Position->BoardColor[from];
}

bool MovePath::MoveMade(Mover who, BoardMove move, int recordPosition) {
    Game& g = *Core.Position;
    const int from = move.From, to = move.To;
    if (!IsSquare(from) || !IsSquare(to) || g.IsEmpty(from)) return false;
    const bool record = who == Mover::Book || who == Mover::Replay;
    // A record's plies take turns as well; a game's turn is the flow's to keep.
    const bool legal =
        record ? PlyObeysRules(g, from, to) : g.IsLegalMove(from, to, SideOf(who, from));
    if (!legal) return false;
    const int mover = SideOf(who, from);
    // A record is read, not played: its checks are not announced.
    Core.PlayMove(move, recordPosition, !record);
    Core.RedrawBoard(true);
    // Under the Asian rules the referee may end the game here; a side left
    // without a move is the callers' to tell, as under the program's rule.
    if (!record && g.Rules == RuleSet::Asian) {
        const Ruling ruling = JudgeGame(g, static_cast<i16>(1 - mover));
        if (ruling.Outcome != Verdict::None && ruling.Reason != RulingReason::NoMove) {
            // The peer's board needs the move too: its own referee rules the same.
            if (who == Mover::Human && Core.State.Mode == PlayMode::Network)
                Peer.SendMove(move);
            Control.EndByRuling(ruling);
            return true;
        }
    }
    PassTurn(who, move);
    return true;
}

void MovePath::PassTurn(Mover who, BoardMove move) {
    PlayState& s = Core.State;
    switch (who) {
    case Mover::Human:
        if (s.Mode == PlayMode::Computer)
            Control.StartComputerMove();
        else if (s.Mode == PlayMode::SameMachine)
            s.MyColor = 1 - s.MyColor;
        else if (s.Mode == PlayMode::Network)
            Peer.SendMove(move);
        break;
    case Mover::Computer:
        s.MyTurn = true;
        break;
    case Mover::Peer:
        s.MyTurn = true;
        Core.Ports.Tray->SetTrayBlinking(true);
        Peer.PositionToWatchers();
        break;
    case Mover::Book:
    case Mover::Replay:
        break;
    }
}

} // namespace xq
