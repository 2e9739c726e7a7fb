// The tree under review: stepping, variations, promotion, deletion, marks,
// and the record written and read back whole.
#include "records/pgn.h"
#include "review/move_judgement.h"
#include "review/review_tree.h"
#include "text/codec.h"

#include <gtest/gtest.h>

namespace xq {
namespace {

// The text fills the board first. Counting the pieces and finding the kings come after it, because
// both work from that board.
GameRecord StartRecord() {
    GameRecord r;
    r.Start.TextToBoard(StartBoardText);
    r.Start.CountPieces();
    r.Start.FindKings();
    return r;
}

// 炮二平五 马８进７ 马二进三 马２进３
ReviewTree Opening() {
    ReviewTree tree(StartRecord());
    // Squares run nine to a row from Black's edge, so 70 to 67 stays in row 7 and moves from
    // column 7 to column 4. Only the first pair names its type, and the list takes its element
    // type from it. EXPECT is used because ASSERT cannot stand in a function that returns a value.
    for (auto [from, to] : {std::pair{70, 67}, {7, 24}, {88, 69}, {1, 20}})
        EXPECT_TRUE(tree.Play(from, to));
    // The cursor is left on the fourth move, index 3, so a test that branches earlier must go back
    // first.
    return tree;
}

std::string Gbk(std::string_view utf8) { return FromUtf8(utf8, CodePage::Gbk); }

TEST(ReviewTree, PlayingOnAtTheEndExtendsTheLineAndStepsKeepToIt) {
    ReviewTree tree = Opening();
    EXPECT_EQ(tree.Record().Main.Moves.size(), 4u);
    EXPECT_EQ(tree.Cursor(), (TreeSpot{{}, 3}));
    EXPECT_FALSE(tree.Next());
    tree.Home();
    EXPECT_TRUE(tree.Cursor().AtStart());
    EXPECT_FALSE(tree.Previous());
    EXPECT_TRUE(tree.Next());
    EXPECT_EQ(tree.GameAtCursor()->BoardKind[67], Cannon);
    tree.End();
    EXPECT_EQ(tree.Cursor().Index, 3);
    // The same move as the record's next one only steps.
    tree.Home();
    EXPECT_TRUE(tree.Play(70, 67));
    EXPECT_EQ(tree.Record().Main.Moves.size(), 4u);
    EXPECT_FALSE(tree.Play(0, 1)); // a chariot cannot take its own horse
}

TEST(ReviewTree, ADifferentMoveAddsAnIndentedVariationUnderTheMoveItReplaces) {
    ReviewTree tree = Opening();
    tree.GoTo({{}, 0});
    ASSERT_TRUE(tree.Play(1, 20)); // 马２进３ instead of 马８进７
    // A spot is a path of branches and an index in the line they lead to: {1, 0} leaves main move
    // 1 for its alternative 0, and the last 0 is the first move there.
    EXPECT_EQ(tree.Cursor(), (TreeSpot{{{1, 0}}, 0}));
    EXPECT_EQ(tree.SideToMoveAt(tree.Cursor()), Red);
    const auto rows = tree.Rows();
    // Four main moves and one variation move. The variation's row directly follows the move it
    // replaces, at the same ply 2 but one level deeper, and then the main line resumes at ply 3.
    ASSERT_EQ(rows.size(), 5u);
    const struct {
        int Depth, Ply;
        std::string_view Text;
        bool LineStart;
    } want[] = {{0, 1, "炮二平五", false}, {0, 2, "马8进7", false}, {1, 2, "马2进3", true},
                {0, 3, "马二进三", false}, {0, 4, "马2进3", false}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].Depth, want[i].Depth);
        EXPECT_EQ(rows[i].Ply, want[i].Ply);
        EXPECT_EQ(rows[i].Text, Gbk(want[i].Text));
        EXPECT_EQ(rows[i].LineStart, want[i].LineStart);
    }
    // Playing it again from the same point enters the variation, adds nothing.
    tree.GoTo({{}, 0});
    ASSERT_TRUE(tree.Play(1, 20));
    EXPECT_EQ(tree.Rows().size(), 5u);
    // Back from a variation's first move is the move before the branch.
    EXPECT_TRUE(tree.Previous());
    EXPECT_EQ(tree.Cursor(), (TreeSpot{{}, 0}));
}

TEST(ReviewTree, PromotionSwapsTheVariationWithTheLineItBranchesFrom) {
    ReviewTree tree = Opening();
    tree.GoTo({{}, 0});
    ASSERT_TRUE(tree.Play(1, 20));
    ASSERT_TRUE(tree.Play(88, 69));
    // A main line spot has no line above it to swap with, so the call is refused.
    EXPECT_FALSE(tree.Promote({{}, 1}));
    ASSERT_TRUE(tree.Promote({{{1, 0}}, 0}));
    const RecordLine& main = tree.Record().Main;
    // The opening move plus the two variation moves make three. The old tail from index 1, also
    // three moves, now hangs there as the alternative.
    ASSERT_EQ(main.Moves.size(), 3u);
    EXPECT_EQ(main.Moves[1].From, 1);
    EXPECT_EQ(main.Moves[2].From, 88);
    ASSERT_EQ(main.Moves[1].Alternatives.size(), 1u);
    EXPECT_EQ(main.Moves[1].Alternatives[0].Moves.size(), 3u);
    EXPECT_EQ(main.Moves[1].Alternatives[0].Moves[0].From, 7);
    // The cursor stays on its move, now in the main line.
    EXPECT_EQ(tree.Cursor(), (TreeSpot{{}, 2}));
    EXPECT_TRUE(tree.Modified());
}

TEST(ReviewTree, DeletionCutsTheLineOrRemovesTheVariation) {
    ReviewTree tree = Opening();
    // Cutting at index 2 takes the move after it as well, so two of the four remain.
    ASSERT_TRUE(tree.Delete({{}, 2}));
    EXPECT_EQ(tree.Record().Main.Moves.size(), 2u);
    EXPECT_EQ(tree.Cursor(), (TreeSpot{{}, 1})); // it stood on a removed move
    tree.GoTo({{}, 0});
    ASSERT_TRUE(tree.Play(1, 20));
    // Deleting a variation's first move removes the whole variation, and the cursor falls back to
    // the move before the branch.
    ASSERT_TRUE(tree.Delete({{{1, 0}}, 0}));
    EXPECT_TRUE(tree.Record().Main.Moves[1].Alternatives.empty());
    EXPECT_EQ(tree.Cursor(), (TreeSpot{{}, 0}));
    EXPECT_FALSE(tree.Delete({{{1, 0}}, 0}));
}

TEST(ReviewTree, OneMarkAtATimeAndTheSameMarkClearsIt) {
    ReviewTree tree = Opening();
    const TreeSpot spot{{}, 1};
    tree.ToggleMark(spot, Mistake);
    tree.ToggleMark(spot, Blunder);
    EXPECT_EQ(tree.MarkOf(spot), Blunder);
    // 4 is the PGN code for a blunder. A list holding it alone shows that the second mark replaced
    // the first.
    EXPECT_EQ(tree.MoveAt(spot)->Nags, std::vector<int>{4});
    tree.ToggleMark(spot, Blunder);
    EXPECT_EQ(tree.MarkOf(spot), NoMark);
}

TEST(ReviewTree, VariationsCommentsMarksAndScoresSurviveAPgnRoundTrip) {
    ReviewTree tree = Opening();
    tree.GoTo({{}, 0});
    ASSERT_TRUE(tree.Play(1, 20));
    tree.MoveAt({{}, 1})->Comment = WithScoreTag("好棋", ScoreTag(35, 0));
    tree.ToggleMark({{}, 2}, Interesting);
    // This comment is a score tag with no text beside it.
    tree.MoveAt({{{1, 0}}, 0})->Comment = ScoreTag(0, -3);
    const PgnGames read = ReadPgn(WritePgn(tree.Record()));
    ASSERT_FALSE(read.Fault);
    ASSERT_EQ(read.Games.size(), 1u);
    EXPECT_TRUE(SameLines(read.Games[0].Main, tree.Record().Main));
    const std::string& comment = read.Games[0].Main.Moves[1].Comment;
    EXPECT_EQ(CommentText(comment), "好棋");
    EXPECT_EQ(ScoreOfComment(comment), 35);
}

} // namespace
} // namespace xq
