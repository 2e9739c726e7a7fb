#include "game/game.h"

#include "game/square_set.h"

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

// Whether an enemy piece on the line from square towards dir attacks square.
bool Game::LineAttacks(int square, int dir, int enemy) const {
    // Soldiers never step backwards: an enemy soldier cannot attack along the
    // line that points away from the enemy's home half.
    const int awayFromEnemy = enemy == 1 ? Up : Down;
    const Ray& ray = Tables->Rays[square][dir];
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
        return BoardColor[s] == enemy && BoardKind[s] == Cannon;
    }
    return false;
}

// Whether an enemy horse attacks square with its leg on leg (-1: any leg).
bool Game::HorseAttacksThrough(int square, int leg, int enemy) const {
    const int count = Tables->HorseAttackCount[square];
    for (int i = 0; i < count; ++i) {
        const HorseAttack& h = Tables->HorseAttacks[square][i];
        if ((leg < 0 || h.Leg == leg) && BoardKind[h.From] == Horse &&
            BoardColor[h.From] == enemy && BoardKind[h.Leg] == Empty)
            return true;
    }
    return false;
}

bool Game::KingAttacked(int side) const {
    const int k = KingSquare[side];
    if (!IsSquare(k)) return false;
    const int enemy = 1 - side;
    for (int dir = 0; dir < 4; ++dir)
        if (LineAttacks(k, dir, enemy)) return true;
    return HorseAttacksThrough(k, -1, enemy);
}

// Whether the side to move has a piece that can still attack.
bool Game::MoverHasAttackers() const {
    const int base = SideToMove * 7;
    if (base < 0 || base > 7) return false;
    return PieceCounts[base + Chariot] > 0 || PieceCounts[base + Cannon] > 0 ||
           PieceCounts[base + Horse] > 0 || PieceCounts[base + Soldier] > 0;
}

// Whether the quiet move from-to of the side to move, played next, would go on
// with a shuttle of both sides that the program's rule forbids.
bool Game::IsForbiddenRepetition(int from, int to, i16 moving) const {
    const int n = PlyCount + 1; // with the candidate as move n - 1
    if (n < 7) return false;
    const HistoryEntry* h = MoveHistory.data();
    const HistoryEntry &m2 = h[n - 2], &m3 = h[n - 3], &m4 = h[n - 4], &m5 = h[n - 5],
                       &m6 = h[n - 6], &m7 = h[n - 7];
    const bool opponentShuttles =
        m2.From == m6.From && m2.To == m6.To && m2.From == m4.To && m2.To == m4.From;
    if (!opponentShuttles) return false;
    const bool moverShuttles = from == m5.From && to == m5.To && from == m3.To && to == m3.From &&
                               from == m7.To && moving != King;
    return moverShuttles && MoverHasAttackers();
}

Game::KingWatch Game::WatchKing() const {
    KingWatch king;
    const int side = SideToMove;
    if (side != Black && side != Red) return king;
    const int k = KingSquare[side];
    if (!IsSquare(k)) return {-1, false, 0};
    if (KingAttacked(side)) return {k, true, 0};
    const int enemy = 1 - side;
    king = {k, false, 0};
    for (int dir = 0; dir < 4; ++dir) {
        const Ray& ray = Tables->Rays[k][dir];
        for (int i = 0; i < ray.Length; ++i) {
            const int s = ray.Squares[i];
            const int kind = BoardKind[s];
            if (BoardColor[s] == enemy && (kind == Chariot || kind == Cannon || kind == King))
                king.Danger |= 1u << dir;
        }
    }
    for (int i = 0; i < Tables->HorseAttackCount[k]; ++i) {
        const int from = Tables->HorseAttacks[k][i].From;
        if (BoardKind[from] == Horse && BoardColor[from] == enemy) king.Danger |= 1u << OnDiagonal;
    }
    return king;
}

// KingRisk's answer when every attack on the king must be looked for.
constexpr unsigned AllAttacks = 1u << (OnDiagonal + 1);

// Through which of the king's lines (bit d for Ray d) and horse legs (bit
// OnDiagonal) the move from-to could expose the mover's king; AllAttacks when
// the king is in check or is the piece that moves, 0 when the move is safe.
inline unsigned Game::KingRisk(int from, int to, const KingWatch& king) const {
    if (king.InCheck || BoardKind[from] == King) return AllAttacks;
    // The king is safe now, so an attack can only come through a square the
    // move changes: along a line through from or to that holds an enemy
    // chariot, cannon or king (an enemy soldier next to the king would attack
    // already), or from a horse whose leg stood on from.
    if (king.Danger == 0) return 0;
    const auto& relation = Tables->Relation[king.Square];
    return (relation[from] | (relation[to] & LineBits)) & king.Danger;
}

// Whether the mover's king stands attacked once from-to has been played,
// looking only where KingRisk gave risk (not 0).
bool Game::LeavesKingAttacked(int from, int to, unsigned risk) {
    if (risk == AllAttacks) {
        MakeMove(from, to);
        const bool attacked = KingAttacked(SideJustMoved);
        UnmakeMove();
        return attacked;
    }
    const int k = KingSquare[SideToMove];
    const int enemy = 1 - SideToMove;
    const i16 takenColor = BoardColor[to];
    const i16 takenKind = BoardKind[to];
    MovePiece(from, to);
    bool attacked = (risk & (1u << OnDiagonal)) && HorseAttacksThrough(k, from, enemy);
    for (int dir = 0; dir < 4 && !attacked; ++dir)
        if (risk & (1u << dir)) attacked = LineAttacks(k, dir, enemy);
    MovePiece(to, from);
    Put(to, takenColor, takenKind);
    return attacked;
}

inline void Game::Offer(int from, int to, int type, const KingWatch& king) {
    if (type == Horse || type == Elephant) {
        const int block = Tables->BlockSquare[type][from][to];
        if (block >= 0 && BoardKind[block] != Empty) return;
    }
    i16& end = PlyEnd[Ply];
    if (end >= MoveListSize) return;
    const i16 captured = BoardKind[to];
    const i16 moving = BoardKind[from];
    if (captured != King && Screen != Screening::Off) {
        if (const unsigned risk = KingRisk(from, to, king);
            risk != 0 && LeavesKingAttacked(from, to, risk))
            return;
        // The shuttle rule looks six moves back.
        if (Screen == Screening::Full && Rules == RuleSet::Program && captured == Empty &&
            PlyCount >= 6 && IsForbiddenRepetition(from, to, moving))
            return;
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
    const KingWatch king = Screen != Screening::Off ? WatchKing() : KingWatch{};
    SquaresWhere(BoardColor, own).ForEach([&](int s) {
        const int type = PieceType(own, BoardKind[s]);
        const auto& next = Tables->NextSquare[type][s];
        const auto& ray = Tables->NextRay[type][s];
        int d = next[s];
        while (d != -1) {
            if (BoardKind[d] == Empty) {
                if (!CapturesOnly) Offer(s, d, type, king);
                d = next[d];
            } else if (type != Cannon) {
                if (BoardColor[d] == enemy) Offer(s, d, type, king);
                d = ray[d];
            } else {
                // A cannon's screen: look for the first piece beyond it.
                for (int x = d; next[x] != ray[x];) {
                    x = next[x];
                    if (BoardKind[x] != Empty) {
                        if (BoardColor[x] == enemy) Offer(s, x, type, king);
                        break;
                    }
                }
                d = ray[d];
            }
        }
    });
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
