/*
 * Walks the main line one position at a time: AnalyseNext starts a search, Take collects its
 * updates, and the final one stores the score, tags the move that led there, has Judge weigh that
 * move and starts the next search. Next is both the position in work and the test for stale
 * updates. Score[i] and Best[i] belong to the position before move i, so move i is judged from
 * Score[i] and Score[i + 1].
 */
#include "review/game_analysis.h"

#include "records/move_notation.h"
#include "review/move_judgement.h"

namespace xq {

GameAnalysis::GameAnalysis(ReviewTree& tree, Analyser& analyser, std::string betterWords,
                           std::function<void()> changed)
    : Tree(tree), Engine(analyser), BetterWords(std::move(betterWords)),
      Changed(std::move(changed)) {}

GameAnalysis::~GameAnalysis() {
    // The engine's callback holds a pointer to this object, so a search must not outlive it.
    if (Active) Engine.Stop();
}

void GameAnalysis::Start(int msPerPosition) {
    if (Active) Engine.Stop();
    Moves.assign(Tree.Record().Main.Moves.begin(), Tree.Record().Main.Moves.end());
    Score.assign(Moves.size() + 1, std::nullopt);
    Best.assign(Moves.size() + 1, AnalysisLine{});
    TimeMs = msPerPosition > 0 ? msPerPosition : 1000;
    Next = 0;
    MarkedMoves = 0;
    Active = true;
    AnalyseNext();
}

void GameAnalysis::Cancel() {
    if (!Active) return;
    Engine.Stop();
    Active = false;
    if (Changed) Changed();
}

void GameAnalysis::AnalyseNext() {
    if (Next >= Total()) {
        Finish();
        return;
    }
    // Position n is the one after move n - 1; Index -1 is the start.
    TreeSpot spot;
    spot.Index = Next - 1;
    // The user may have cut the main line meanwhile: the run ends where it ends.
    if (!spot.AtStart() && !Tree.MoveAt(spot)) {
        Finish();
        return;
    }
    const auto game = Tree.GameAt(spot);
    Latest = {};
    const int index = Next;
    Engine.Analyse(*game, Tree.SideToMoveAt(spot), 1, TimeMs,
                   [this, index](const AnalysisUpdate& update) { Take(index, update); });
}

void GameAnalysis::Take(int index, const AnalysisUpdate& update) {
    // Drops updates that arrive after a cancel or for a position already done.
    if (!Active || index != Next) return;
    // Keeps the last update that had lines, so a final update without any still ends on a searched
    // score.
    if (!update.Lines.empty()) Latest = update;
    if (!update.Final) return;
    const auto i = static_cast<std::size_t>(index);
    TreeSpot spot;
    spot.Index = index - 1;
    if (!Latest.Lines.empty()) {
        Best[i] = Latest.Lines.front();
        Score[i] = ComparableScore(Best[i]);
    } else {
        // No line: the side to move has no move, the game is over here.
        Score[i] = NoMoveLeftScore(Tree.SideToMoveAt(spot));
    }
    if (index > 0) {
        if (RecordMove* m = Tree.MoveAt(spot)) {
            const std::string tag = Latest.Lines.empty()
                                        ? std::string()
                                        : ScoreTag(Best[i].ScoreRed, Best[i].MateIn);
            if (!tag.empty()) m->Comment = WithScoreTag(m->Comment, tag);
            Tree.MarkModified();
        }
        Judge(index - 1);
    }
    ++Next;
    if (Changed) Changed();
    // Changed may have called Cancel, so Active is read again.
    if (Active) AnalyseNext();
}

void GameAnalysis::Judge(int move) {
    const auto before = static_cast<std::size_t>(move);
    if (!Score[before] || !Score[before + 1] || Best[before].Line.empty()) return;
    TreeSpot spot;
    spot.Index = move;
    RecordMove* played = Tree.MoveAt(spot);
    // The tree can be edited during the run; a move other than the one searched is left unjudged.
    if (!played || played->From != Moves[before].From || played->To != Moves[before].To) return;
    const BoardMove best = Best[before].Line.front();
    if (best.From == played->From && best.To == played->To) return;
    const i16 mover = Tree.SideToMoveAt({{}, move - 1});
    const int nag = MistakeNag(*Score[before], *Score[before + 1], mover);
    if (nag == 0) return;
    Tree.ToggleMark(spot, NoMark);
    Tree.ToggleMark(spot, static_cast<MoveMark>(nag));
    ++MarkedMoves;
    // The better move and its line, unless a variation already starts with it.
    for (const RecordLine& line : played->Alternatives)
        if (!line.Moves.empty() && line.Moves.front().From == best.From &&
            line.Moves.front().To == best.To)
            return;
    auto game = Tree.GameAt({{}, move - 1});
    i16 side = mover;
    RecordLine variation;
    for (const BoardMove& m : Best[before].Line) {
        // The variation ends at 12 moves or before the first one that is not legal on this board.
        if (variation.Moves.size() >= 12 || !game->IsLegalMove(m.From, m.To, side)) break;
        RecordMove& added = variation.Moves.emplace_back();
        added.From = m.From;
        added.To = m.To;
        game->PushHistory(m.From, m.To, -1);
        game->MovePiece(m.From, m.To);
        game->FindKings();
        side = side == Red ? Black : Red;
    }
    if (variation.Moves.empty()) return;
    // A second board, because game has moved on from the position the better move is written in.
    const auto board = Tree.GameAt({{}, move - 1});
    variation.Moves.front().Comment =
        BetterWords +
        WriteMove(*board, best.From, best.To, Notation::Chinese) + " " +
        ScoreTag(Best[before].ScoreRed, Best[before].MateIn);
    played->Alternatives.push_back(std::move(variation));
}

void GameAnalysis::Finish() {
    // Set before Changed runs, so that Running is already false inside it.
    Active = false;
    if (Changed) Changed();
}

} // namespace xq
