/*
 * Saves games as records in a scratch directory, reads them back and replays them onto a board,
 * and checks that bad bytes, plies and paths are refused. A record is 90 position characters, two
 * bytes for each ply (square number plus 30) and the terminator END., with nothing between them.
 * Plies made by Play and viewed through History go to SaveRecordFile; the text from ReadRecordFile
 * goes to PlaceRecordPosition and then to ReplayStep or ReplayToEnd. The replay calls share a
 * cursor that counts characters from 1, so the first ply stands at 91.
 */
#include "records/record_file.h"

#include "records_test_util.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

namespace xq {
namespace {

namespace fs = std::filesystem;
using testing::GameAt;
using testing::StartFenText;

class RecordFile : public ::testing::Test {
  protected:
    void SetUp() override {
        Dir = fs::temp_directory_path() /
              ("records_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a killed earlier run may have left under the same name; old files would
        // upset the checks that a path does not exist.
        fs::remove_all(Dir);
        fs::create_directories(Dir);
    }
    void TearDown() override { fs::remove_all(Dir); }

    std::string PathOf(const std::string& name) const { return (Dir / name).string(); }

    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void Write(const std::string& path, std::string_view bytes) {
        // The temporary stream is destroyed at the end of this statement, so the file is flushed
        // and closed before Write returns.
        std::ofstream(path, std::ios::binary) << bytes;
    }

    fs::path Dir;
};

// Plays from -> to on the game as the program does: history first, then the board.
void Play(Game& game, int from, int to) {
    // A failed ASSERT here leaves Play only; the calling test runs on.
    ASSERT_TRUE(game.PushHistory(from, to, -1));
    game.MovePiece(from, to);
}

// Borrows the first PlyCount entries from the game: the span must not outlive it, and plies played
// later are not in it.
std::span<const HistoryEntry> History(const Game& game) {
    return {game.MoveHistory.data(), static_cast<std::size_t>(game.PlyCount)};
}

TEST_F(RecordFile, AThreePlyGameIsOneHundredBytesAndReadsBackTheSame) {
    auto game = GameAt(StartFenText);
    const std::string start = game->BoardToText();
    Play(*game, 64, 67); // 炮二平五
    Play(*game, 1, 20);  // 马2进3
    Play(*game, 88, 69); // 马二进三

    const std::string path = PathOf("three.cnc");
    auto saved = SaveRecordFile(path, start, History(*game));
    ASSERT_TRUE(saved.Ok()) << saved.Error();
    EXPECT_EQ(*saved, 100u);
    const std::string bytes = Contents(path);
    ASSERT_EQ(bytes.size(), 100u);
    EXPECT_EQ(bytes.substr(0, 90), start);
    // Each byte is a square plus 30: 64 and 67 give 94 and 97, 1 and 20 give 31 and 50.
    EXPECT_EQ(bytes.substr(90), std::string({94, 97, 31, 50, 118, 99}) + "END.");
    EXPECT_FALSE(fs::exists(path + ".tmp"));

    auto read = ReadRecordFile(path);
    ASSERT_TRUE(read.Ok()) << read.Error();
    EXPECT_EQ(*read, bytes);

    auto replay = std::make_unique<Game>();
    i32 cursor = 1;
    ASSERT_TRUE(PlaceRecordPosition(*replay, *read, cursor));
    EXPECT_EQ(cursor, 91);
    replay->CountPieces();
    EXPECT_EQ(replay->BoardToText(), start);
    auto plies = ReplayToEnd(*replay, *read, cursor, 300);
    ASSERT_TRUE(plies.Ok()) << plies.Error();
    EXPECT_EQ(*plies, 3);
    // Three plies of two bytes move the cursor from 91 to 97, the E of the terminator, which is
    // not consumed.
    EXPECT_EQ(cursor, 97);
    EXPECT_EQ(replay->BoardToText(), game->BoardToText());
    ASSERT_EQ(replay->PlyCount, 3);
    const std::pair<int, int> moves[] = {{64, 67}, {1, 20}, {88, 69}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(replay->MoveHistory[i].From, moves[i].first);
        EXPECT_EQ(replay->MoveHistory[i].To, moves[i].second);
        EXPECT_EQ(replay->MoveHistory[i].RecordPosition, 91 + 2 * i);
    }
}

TEST_F(RecordFile, APositionAloneIsNinetyFourBytesAndEndsAtOnce) {
    auto game = GameAt("4k4/9/9/9/9/9/9/9/9/3K5 w");
    const std::string path = PathOf("position.cnc");
    auto saved = SaveRecordFile(path, game->BoardToText(), {});
    ASSERT_TRUE(saved.Ok()) << saved.Error();
    EXPECT_EQ(*saved, 94u);
    auto read = ReadRecordFile(path);
    ASSERT_TRUE(read.Ok());
    auto replay = std::make_unique<Game>();
    i32 cursor = 1;
    PlaceRecordPosition(*replay, *read, cursor);
    EXPECT_EQ(ReplayStep(*replay, *read, cursor), ReplayOutcome::End);
    EXPECT_EQ(cursor, 91);
    EXPECT_EQ(replay->PlyCount, 0);
    EXPECT_EQ(replay->BoardToText(), game->BoardToText());
}

TEST_F(RecordFile, SavingReplacesAnOlderFileWhole) {
    const std::string path = PathOf("old.cnc");
    // Longer than the new record's 96 bytes (90 + 2 + 4), so a save that wrote over the old file
    // without shortening it would leave a tail of x.
    Write(path, std::string(500, 'x'));
    auto game = GameAt(StartFenText);
    Play(*game, 0, 9); // a ply from square 0 to square 9 is the bytes 30 and 39
    ASSERT_TRUE(SaveRecordFile(path, std::string(StartBoardText), History(*game)).Ok());
    // The literal is split because a hex escape takes in all hex digits that follow: in \x27END.
    // the E would become part of the number.
    EXPECT_EQ(Contents(path), std::string(StartBoardText) + "\x1e\x27" + "END.");
}

TEST_F(RecordFile, ReportsFilesThatCannotBeCreatedOrRead) {
    const std::string nowhere = PathOf("missing-dir/game.cnc");
    auto saved = SaveRecordFile(nowhere, std::string(StartBoardText), {});
    ASSERT_FALSE(saved.Ok());
    EXPECT_NE(saved.Error().find(nowhere), std::string::npos) << saved.Error();
    EXPECT_FALSE(fs::exists(nowhere));

    auto missing = ReadRecordFile(PathOf("absent.cnc"));
    ASSERT_FALSE(missing.Ok());
    EXPECT_NE(missing.Error().find("absent.cnc"), std::string::npos);
    EXPECT_FALSE(ReadRecordFile(Dir.string()).Ok()); // a directory is no record

    // The target is a directory: the temporary file is written but cannot replace it.
    fs::create_directories(PathOf("taken.cnc"));
    // A regular file cannot be renamed onto a directory, so the save fails late and has to delete
    // its temporary file again.
    EXPECT_FALSE(SaveRecordFile(PathOf("taken.cnc"), std::string(StartBoardText), {}).Ok());
    EXPECT_FALSE(fs::exists(PathOf("taken.cnc.tmp")));
}

TEST_F(RecordFile, RefusesWhatCannotBeWrittenAsARecord) {
    EXPECT_FALSE(GameRecordText("short", {}).Ok());
    // Squares run from 0 to 89; 90 would become byte 120, one past the highest ply byte.
    HistoryEntry bad{0, 90, Empty, -1};
    EXPECT_FALSE(GameRecordText(StartBoardText, std::span(&bad, 1)).Ok());
    EXPECT_FALSE(SaveRecordFile(PathOf("bad.cnc"), StartBoardText, std::span(&bad, 1)).Ok());
    EXPECT_FALSE(fs::exists(PathOf("bad.cnc")));
}

TEST_F(RecordFile, ReadsUpToALineFeedOrAtMost2999Characters) {
    const std::string withLine = PathOf("line.cnc");
    Write(withLine, "abc\ndef");
    // The line feed itself is kept. Stopping there cannot cut the plies of a record short, as
    // their bytes start at 30 and a line feed is 10.
    EXPECT_EQ(*ReadRecordFile(withLine), "abc\n");

    const std::string big = PathOf("big.cnc");
    Write(big, std::string(5000, 'N'));
    // Position and terminator take 94 of these characters, which leaves room for 1452 plies.
    EXPECT_EQ(ReadRecordFile(big)->size(), 2999u);

    const std::string empty = PathOf("empty.cnc");
    Write(empty, "");
    EXPECT_EQ(*ReadRecordFile(empty), "");
}

// Runs read in a child process and gives its exit code, or -1 when it has
// not returned after a long while (then it is killed): a reader that waits
// for a writer would freeze the window that called it.
int ExitCodeOfChild(const std::function<int()>& read) {
    const pid_t child = ::fork();
    // _exit skips the exit handlers and stdio buffers inherited from the test program; merely
    // returning would let the child run the remaining tests too.
    if (child == 0) ::_exit(read());
    // 200 polls 100 ms apart give the child about 20 seconds.
    for (int i = 0; i < 200; ++i) {
        int status = 0;
        // With WNOHANG, waitpid gives 0 while the child runs and its pid once it has ended. A
        // child ended by a signal also yields -1.
        if (::waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        ::usleep(100'000);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return -1;
}

// What is not a regular file is refused at once: a FIFO without a writer,
// a link to a device that never ends, a directory.
TEST_F(RecordFile, RefusesWhatIsNotARegularFileWithoutWaiting) {
    struct Case {
        const char* Name; // also the file's name
        std::function<void(const std::string&)> Make;
    };
    const Case cases[] = {
        {"fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"link-to-dev-zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
        {"directory", [](const std::string& p) { fs::create_directory(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = PathOf(std::string(c.Name) + ".cnc");
        c.Make(path);
        // A failed expectation inside the child would not reach the parent's test results, so the
        // outcome travels as the exit code.
        const int code = ExitCodeOfChild([&] {
            const auto text = ReadRecordFile(path);
            return text.Ok() ? 1 : text.Error().find(path) != std::string::npos ? 0 : 2;
        });
        EXPECT_EQ(code, 0) << "1: read as a record, 2: the error names no file, -1: it waited";
    }
    // A link to a regular record is read through.
    Write(PathOf("real.cnc"), std::string(StartBoardText) + "END.");
    // The relative target is resolved from the link's own directory, not from the working
    // directory.
    fs::create_symlink("real.cnc", PathOf("link.cnc"));
    EXPECT_EQ(*ReadRecordFile(PathOf("link.cnc")), std::string(StartBoardText) + "END.");
}

TEST(ReplayStep, RefusesPliesItCannotReadAndChangesNothing) {
    const std::string start(StartBoardText);
    // The byte cases sit at the edges of the range: 29 would be square -1 and 120 square 90, while
    // 0xC0 in a signed char is -64. The letters E and N, 69 and 78, lie inside it (squares 39 and
    // 48), so range alone cannot tell the terminator from a ply.
    struct Case {
        std::string Plies;
        const char* Why;
    } cases[] = {
        {std::string({29, 67}), "below 30"},
        {std::string({94, 120}), "above 119"},
        {std::string({static_cast<char>(0xC0), 67}), "a high byte reads as negative"},
        {std::string({94}), "half a ply at the end"},
        {"", "the text ends"},
        {"E", "a cut terminator"},
        {std::string({30 + 40, 30 + 49}), "from an empty square"},
        {std::string({30 + 64, 30 + 64}), "onto its own square"},
    };
    for (const Case& c : cases) {
        auto game = GameAt(StartFenText);
        const std::string text = start + c.Plies;
        i32 cursor = 91;
        EXPECT_EQ(ReplayStep(*game, text, cursor), ReplayOutcome::Refused) << c.Why;
        EXPECT_EQ(cursor, 91) << c.Why;
        EXPECT_EQ(game->PlyCount, 0) << c.Why;
        EXPECT_EQ(game->BoardToText(), start) << c.Why;
        i32 again = 91;
        EXPECT_FALSE(ReplayToEnd(*game, text, again, 300).Ok()) << c.Why;
    }
}

TEST(ReplayStep, PlaysLegalPliesInTurnAndTellsCaptures) {
    auto game = GameAt(StartFenText);
    // The cannon takes the horse over its screen; the chariot takes the cannon back.
    const std::string text = std::string(StartBoardText) + std::string({30 + 64, 30 + 1}) +
                             std::string({30 + 0, 30 + 1}) + std::string({30 + 70, 30 + 67}) +
                             "END.";
    i32 cursor = 91;
    // The black cannon on 19 is the screen between 64 and 1.
    EXPECT_EQ(ReplayStep(*game, text, cursor), ReplayOutcome::Captured);
    EXPECT_EQ(cursor, 93);
    EXPECT_EQ(game->BoardKind[1], Cannon);
    EXPECT_EQ(game->BoardColor[1], Red);
    EXPECT_TRUE(game->IsEmpty(64));
    EXPECT_EQ(ReplayStep(*game, text, cursor), ReplayOutcome::Captured);
    EXPECT_EQ(game->BoardColor[1], Black);
    EXPECT_EQ(ReplayStep(*game, text, cursor), ReplayOutcome::Moved);
    EXPECT_EQ(ReplayStep(*game, text, cursor), ReplayOutcome::End);
    EXPECT_EQ(cursor, 97);
    // The history takes the plies back.
    for (int i = 0; i < 3; ++i) game->PopHistory();
    // Two of the three plies captured, so this also shows that PopHistory puts taken pieces back.
    EXPECT_EQ(game->BoardToText(), StartBoardText);
}

TEST(ReplayStep, RefusesPliesAgainstTheRules) {
    struct Case {
        const char* Why;
        std::vector<std::pair<int, int>> Plies; // the last one is refused
    };
    // Squares count nine to a row from the top left. The chariot on 81 meets the soldier on 54 on
    // its way to 45; the horse on 82 is blocked by the elephant on 83. In the last case Black's
    // horse goes out and back to keep the turns alternating.
    const Case cases[] = {
        {"a chariot through its own soldier", {{81, 45}}},
        {"Red twice running", {{70, 67}, {64, 65}}},
        {"a horse over its leg", {{82, 75}}},
        {"the king out of its palace", {{85, 76}, {1, 20}, {76, 67}, {20, 1}, {67, 58}}},
    };
    for (const Case& c : cases) {
        auto game = GameAt(StartFenText);
        std::string text(StartBoardText);
        for (auto [from, to] : c.Plies) text += std::string({char(30 + from), char(30 + to)});
        text += "END.";
        i32 cursor = 91;
        // Plays all plies but the last. Written as i + 1 < size, the bound needs no unsigned
        // subtraction; a case with one ply goes straight to the refusal.
        for (std::size_t i = 0; i + 1 < c.Plies.size(); ++i)
            ASSERT_NE(ReplayStep(*game, text, cursor), ReplayOutcome::Refused) << c.Why;
        const std::string before = game->BoardToText();
        EXPECT_EQ(ReplayStep(*game, text, cursor), ReplayOutcome::Refused) << c.Why;
        EXPECT_EQ(game->BoardToText(), before) << c.Why;
    }
}

TEST(ReplayToEnd, StopsAfterTheAllowedNumberOfPlies) {
    std::string text(StartBoardText);
    // Each side's two horses out and back in turn: no piece shuttles alone,
    // which the rules forbid.
    for (auto [from, to] : {std::pair{82, 65}, {1, 20}, {65, 82}, {20, 1}, {88, 69}, {7, 24},
                            {69, 88}, {24, 7}})
        text += std::string({char(30 + from), char(30 + to)});
    text += "END.";
    auto game = GameAt(StartFenText);
    i32 cursor = 91;
    EXPECT_FALSE(ReplayToEnd(*game, text, cursor, 7).Ok());
    // Reaching the limit undoes nothing: the seven plies played stay on the board when the error
    // comes back.
    EXPECT_EQ(game->PlyCount, 7);
    auto again = GameAt(StartFenText);
    cursor = 91;
    auto all = ReplayToEnd(*again, text, cursor, 8);
    ASSERT_TRUE(all.Ok());
    EXPECT_EQ(*all, 8);
}

TEST(PlaceRecordPosition, LeavesTheBoardAloneForAShortTextOrUnknownCharacters) {
    auto game = GameAt(StartFenText);
    i32 cursor = 5;
    EXPECT_FALSE(PlaceRecordPosition(*game, "EFGHI", cursor));
    EXPECT_EQ(game->BoardToText(), StartBoardText);

    std::string text(StartBoardText);
    // Squares 4 and 85 hold the two kings in the start position; neither character puts a piece
    // there.
    text[4] = '?';
    text[85] = 'N';
    game->ClearBoard();
    EXPECT_TRUE(PlaceRecordPosition(*game, text, cursor));
    // The cursor is set to 91, not moved on by 90, which from 5 would give 95. Reading begins at
    // the first character whatever the cursor held.
    EXPECT_EQ(cursor, 91);
    EXPECT_TRUE(game->IsEmpty(4));
    EXPECT_TRUE(game->IsEmpty(85));
    EXPECT_EQ(game->BoardKind[0], Chariot);
}

} // namespace
} // namespace xq
