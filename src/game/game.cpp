#include "game/game.h"

namespace xq {

Game::Game() : Tables(&PrepareTables()) {}

bool Game::MakeMove(int from, int to) {
    if (PlyCount >= HistorySize) return false;
    HistoryEntry& e = MoveHistory[PlyCount];
    e.From = static_cast<i16>(from);
    e.To = static_cast<i16>(to);
    e.Captured = BoardKind[to];
    const i16 kind = BoardKind[from];
    BoardColor[to] = BoardColor[from];
    BoardKind[to] = kind;
    BoardColor[from] = NoSide;
    BoardKind[from] = Empty;
    if (kind == King) KingSquare[HalfOf(to)] = static_cast<i16>(to);
    ++PlyCount;
    ++Ply;
    const i16 mover = SideToMove;
    SideToMove = SideJustMoved;
    SideJustMoved = mover;
    return true;
}

void Game::UnmakeMove() {
    if (PlyCount <= 0) return;
    --PlyCount;
    --Ply;
    const i16 mover = SideJustMoved;
    SideJustMoved = SideToMove;
    SideToMove = mover;
    const HistoryEntry& e = MoveHistory[PlyCount];
    const i16 kind = BoardKind[e.To];
    BoardColor[e.From] = BoardColor[e.To];
    BoardKind[e.From] = kind;
    if (kind == King) KingSquare[HalfOf(e.From)] = e.From;
    BoardKind[e.To] = static_cast<i16>(e.Captured);
    BoardColor[e.To] = e.Captured != Empty ? SideJustMoved : NoSide;
}

bool Game::KingAttacked(int side) const {
    const int k = KingSquare[side];
    if (!IsSquare(k)) return false;
    const int enemy = 1 - side;
    // Soldiers never step backwards: an enemy soldier cannot attack along the
    // line that points away from the enemy's home half.
    const int awayFromEnemy = side == 0 ? Up : Down;
    for (int dir = 0; dir < 4; ++dir) {
        const Ray& ray = Tables->Rays[k][dir];
        int i = 0;
        for (; i < ray.Length; ++i) {
            const int s = ray.Squares[i];
            if (BoardKind[s] == Empty) continue;
            if (BoardColor[s] == enemy) {
                const int kind = BoardKind[s];
                if (kind == Chariot || kind == King) return true;
                if (kind == Soldier && i == 0 && dir != awayFromEnemy) return true;
            }
            break;
        }
        for (++i; i < ray.Length; ++i) {
            const int s = ray.Squares[i];
            if (BoardKind[s] == Empty) continue;
            if (BoardColor[s] == enemy && BoardKind[s] == Cannon) return true;
            break;
        }
    }
    const int count = Tables->HorseAttackCount[k];
    for (int i = 0; i < count; ++i) {
        const HorseAttack& h = Tables->HorseAttacks[k][i];
        if (BoardKind[h.From] == Horse && BoardColor[h.From] == enemy && BoardKind[h.Leg] == Empty)
            return true;
    }
    return false;
}

bool Game::MoverHasAttackers() const {
    const int base = SideJustMoved * 7;
    if (base < 0 || base > 7) return false;
    return PieceCounts[base + Chariot] > 0 || PieceCounts[base + Cannon] > 0 ||
           PieceCounts[base + Horse] > 0 || PieceCounts[base + Soldier] > 0;
}

// After the candidate has been made: both sides have been shuttling and the
// candidate would go on with it.
bool Game::IsForbiddenRepetition() const {
    const int n = PlyCount;
    if (n < 7) return false;
    const HistoryEntry* h = MoveHistory.data();
    const HistoryEntry& m1 = h[n - 1];
    if (m1.Captured != Empty) return false;
    const HistoryEntry &m2 = h[n - 2], &m3 = h[n - 3], &m4 = h[n - 4], &m5 = h[n - 5],
                       &m6 = h[n - 6], &m7 = h[n - 7];
    const bool opponentShuttles =
        m2.From == m6.From && m2.To == m6.To && m2.From == m4.To && m2.To == m4.From;
    if (!opponentShuttles) return false;
    const bool moverShuttles = m1.From == m5.From && m1.To == m5.To && m1.From == m3.To &&
                               m1.To == m3.From && m1.From == m7.To && BoardKind[m1.To] != King;
    return moverShuttles && MoverHasAttackers();
}

void Game::Offer(int from, int to) {
    const int type = PieceType(BoardColor[from], BoardKind[from]);
    if (type == Horse || type == Elephant) {
        const int block = Tables->BlockSquare[type][from][to];
        if (block >= 0 && BoardKind[block] != Empty) return;
    }
    i16& end = PlyEnd[Ply];
    if (end >= MoveListSize) return;
    const i16 captured = BoardKind[to];
    const i16 moving = BoardKind[from];
    if (captured != King && Screen != Screening::Off) {
        MakeMove(from, to);
        const bool refused =
            KingAttacked(SideJustMoved) ||
            (Screen == Screening::Full && Rules == RuleSet::Program && IsForbiddenRepetition());
        UnmakeMove();
        if (refused) return;
    }
    GeneratedMove& m = MoveList[end++];
    m.From = static_cast<i16>(from);
    m.To = static_cast<i16>(to);
    m.Score = captured != Empty ? 100 * captured + 100 - moving : HistoryScore[from][to];
}

template <bool CapturesOnly> bool Game::Generate() {
    if (Ply < 0 || Ply >= MaxPly) return false;
    // An empty list, not the previous one, when there is no room to try moves.
    PlyEnd[Ply] = PlyStart[Ply];
    if (PlyCount >= HistorySize) return false;
    const i16 own = SideToMove;
    const i16 enemy = SideJustMoved;
    for (int s = 0; s < SquareCount; ++s) {
        if (BoardColor[s] != own) continue;
        const int type = PieceType(own, BoardKind[s]);
        const auto& next = Tables->NextSquare[type][s];
        const auto& ray = Tables->NextRay[type][s];
        int d = next[s];
        while (d != -1) {
            if (BoardKind[d] == Empty) {
                if (!CapturesOnly) Offer(s, d);
                d = next[d];
            } else if (type != Cannon) {
                if (BoardColor[d] == enemy) Offer(s, d);
                d = ray[d];
            } else {
                // A cannon's screen: look for the first piece beyond it.
                for (int x = d; next[x] != ray[x];) {
                    x = next[x];
                    if (BoardKind[x] != Empty) {
                        if (BoardColor[x] == enemy) Offer(s, x);
                        break;
                    }
                }
                d = ray[d];
            }
        }
    }
    PlyStart[Ply + 1] = PlyEnd[Ply + 1] = PlyEnd[Ply];
    return PlyEnd[Ply] > PlyStart[Ply];
}

bool Game::GenerateMoves() {
    return Generate<false>();
}
bool Game::GenerateCaptures() {
    return Generate<true>();
}

bool Game::PushHistory(int from, int to, int recordPosition) {
    if (PlyCount >= HistorySize || !IsSquare(from) || !IsSquare(to)) return false;
    HistoryEntry& e = MoveHistory[PlyCount++];
    e.From = static_cast<i16>(from);
    e.To = static_cast<i16>(to);
    e.Captured = BoardKind[to];
    e.RecordPosition = recordPosition;
    if (BoardKind[from] == King) KingSquare[HalfOf(to)] = static_cast<i16>(to);
    return true;
}

void Game::PopHistory() {
    if (PlyCount <= 0) return;
    --PlyCount;
    const HistoryEntry& e = MoveHistory[PlyCount];
    const i16 mover = BoardColor[e.To];
    Put(e.From, mover, BoardKind[e.To]);
    if (e.Captured != Empty && mover != NoSide)
        Put(e.To, static_cast<i16>(1 - mover), static_cast<i16>(e.Captured));
    else
        Clear(e.To);
    if (BoardKind[e.From] == King) KingSquare[HalfOf(e.From)] = e.From;
}

} // namespace xq
