// Records and codes come from files and the books: whatever they hold, the
// readers stay inside the text and the board (run under the sanitizers).
#include "records/book_record.h"
#include "records/move_code.h"
#include "records/move_text.h"
#include "records/record_file.h"

#include "records_test_util.h"

#include <random>

namespace xq {
namespace {

// Makes one to six random edits. The letters and digits are those of real tokens, so damaged text
// often still looks like a record and gets deeper into the readers.
std::string Mutate(std::string text, std::mt19937& rng) {
    const std::string alphabet = "TVEND.CMPXSJBQHcmpxsjbqh0123456789\n\xff";
    const int edits = 1 + static_cast<int>(rng() % 6);
    // The check for empty text matters because erasing can use it up, and a remainder by zero is
    // undefined.
    for (int i = 0; i < edits && !text.empty(); ++i) {
        const std::size_t at = rng() % text.size();
        switch (rng() % 3) {
        case 0:
            text[at] = alphabet[rng() % alphabet.size()];
            break;
        case 1:
            text.erase(at, 1 + rng() % 8);
            break;
        default:
            // Four copies of one character shift the rest by a whole token, so the tokens behind
            // stay aligned.
            text.insert(at, 4, alphabet[rng() % alphabet.size()]);
            break;
        }
    }
    return text;
}

TEST(Garbage, BookRecordsReadSafelyWhateverTheyHold) {
    // A fixed seed repeats the same damaged records on each run, so a failure can be reproduced.
    std::mt19937 rng(20261213);
    for (int round = 0; round < 3000; ++round) {
        const std::string record = Mutate(std::string(testing::Record4), rng);
        // Starts inside the board and runs five places past the end.
        for (i32 cursor = 85; cursor < static_cast<i32>(record.size()) + 6; ++cursor) {
            BranchChoices choices;
            const Examination e = ExamineCursor(record, cursor, false, choices);
            ASSERT_LE(e.Choices, MaxBranchChoices);
            for (int i = 0; i < e.Choices; ++i) {
                const i32 at = choices.BranchPositions[static_cast<std::size_t>(i)];
                ASSERT_GE(at, 1);
                // A choice must point at a whole token: counted from one, its fourth character is
                // at most the last of the record.
                ASSERT_LE(static_cast<std::size_t>(at) + 3, record.size()) << record;
            }
        }
        auto tree = ReadBookTree(record);
        EXPECT_EQ(tree.Ok(), record.size() >= 90);
    }
}

TEST(Garbage, GameRecordsAndCodesReadSafelyWhateverTheyHold) {
    std::mt19937 rng(7);
    // After the board come three plies of two bytes each, start square and target square.
    const std::string good = std::string(StartBoardText) + "^a\x1f\x32vcEND.";
    for (int round = 0; round < 3000; ++round) {
        std::string text = Mutate(good, rng);
        for (char& c : text)
            if (rng() % 40 == 0) c = static_cast<char>(rng());
        auto game = std::make_unique<Game>();
        i32 cursor = 1;
        PlaceRecordPosition(*game, text, cursor);
        game->CountPieces();
        // The cap ends the replay even if the damaged text never leads to an end or a refusal.
        for (int step = 0; step < 60; ++step) {
            game->FindKings();
            // Guards the test's own two reads, not the functions under test.
            if (static_cast<std::size_t>(cursor) + 1 <= text.size()) {
                // Bytes from 0x80 up become negative here, so DescribeMove is also given squares
                // off the board.
                const int from = static_cast<signed char>(text[cursor - 1]) - PlyByteOffset;
                const int to = static_cast<signed char>(text[cursor]) - PlyByteOffset;
                DescribeMove(*game, from, to);
            }
            const ReplayOutcome outcome = ReplayStep(*game, text, cursor);
            if (outcome == ReplayOutcome::End || outcome == ReplayOutcome::Refused) break;
        }
        std::string code(4, ' ');
        for (char& c : code) c = static_cast<char>(rng());
        MoveSquares squares;
        std::string moveText;
        // Random codes may be refused; what is accepted must name squares on the board.
        if (DecodeMove(*game, code, squares, moveText)) {
            ASSERT_TRUE(OnBoard(squares.fromRow, squares.fromColumn)) << code;
            ASSERT_TRUE(OnBoard(squares.toRow, squares.toColumn)) << code;
        }
    }
}

} // namespace
} // namespace xq
