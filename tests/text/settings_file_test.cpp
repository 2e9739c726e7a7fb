/*
 * Checks how settings are parsed from INI text, read from a file and written back. Two tests work
 * on strings alone; the others run ReadSettings and WriteSettings on real files in a fresh
 * temporary directory. They plant bytes or links at the settings path, make the call, then compare
 * the resulting struct, the exact bytes on disk and the number of directory entries. Reading falls
 * back to the defaults where a value or a file is unusable, and writing reports failure by
 * returning false. Two tests fork a child, one to drop root rights and one to obtain the pid of an
 * ended process.
 */
#include "text/settings_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace xq {
namespace {

namespace fs = std::filesystem;

// Gives each test its own directory, so tests cannot see each other's files and a count of the
// entries reveals leftovers.
class SettingsFileTest : public ::testing::Test {
  protected:
    // mkdtemp writes the unique name over the X characters, so it needs a mutable string, and Dir
    // may be set only afterwards. Path is just a name at this point: no file exists until a test
    // or WriteSettings makes one.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "chess_ini_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        Dir = pattern;
        Path = Dir / SettingsFileName;
    }
    // Some tests take permissions away from the file, so they are given back before the removal.
    // The error_code overloads keep a missing file from throwing here.
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(Path, fs::perms::owner_all, ignored);
        fs::remove_all(Dir, ignored);
    }

    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the next call reads it. Earlier contents are truncated, and a link at Path is followed.
    void Put(const std::string& bytes) const { std::ofstream(Path, std::ios::binary) << bytes; }
    // Binary mode keeps the carriage returns visible to the comparisons. A file that cannot be
    // opened gives an empty string.
    std::string Get() const {
        std::ifstream in(Path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Counts direct entries only: a folder or a link counts as one, and a folder's contents are
    // not counted.
    int FilesInDir() const {
        int n = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(Dir)) ++n;
        return n;
    }

    fs::path Dir;
    fs::path Path;
};

TEST(ProfileInteger, ReadsDecimalAndHexAndFallsBack) {
    struct Case {
        const char* Value;
        std::int32_t Expected;
    };
    constexpr std::int32_t Fallback = 77;
    // One stray character rejects the whole value, and leading zeros do not mean octal. Decimal
    // input must fit a signed 32-bit integer, while hexadecimal input may fill all 32 bits:
    // 0xFFFFFFFF reads as -1, and 0x100000000 needs a 33rd bit and falls back.
    const Case cases[] = {
        {"255", 255},
        {"0xFF", 255},
        {"0XfF", 255},
        {"007", 7},
        {"+7", 7},
        {"-5", -5},
        {"0", 0},
        {"0x", Fallback},
        {"0xZZ", Fallback},
        {"abc", Fallback},
        {"12abc", Fallback},
        {"", Fallback},
        {"-", Fallback},
        {"$FF", Fallback},
        {"1 2", Fallback},
        {"2147483647", INT_MAX},
        {"2147483648", Fallback},
        {"-2147483648", INT_MIN},
        {"0xFFFFFFFF", -1},
        {"0x100000000", Fallback},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProfileInteger(std::string_view(c.Value), Fallback), c.Expected) << c.Value;
    // nullopt is what ProfileString gives for a missing key, so an absent key and an unusable
    // number end in the same fallback.
    EXPECT_EQ(ProfileInteger(std::nullopt, Fallback), Fallback);
}

TEST(ProfileString, FollowsThePrivateProfileRules) {
    // Section and key names match in any case, and blanks around them are ignored, so "[ setting
    // ]" is the section looked up as Setting. A second section of the same name is not searched,
    // even for a key the first one lacks.
    const std::string text = "; comment\r\n"
                             "[Other]\r\n"
                             "Win=9\r\n"
                             "  [ setting ]  \n"
                             "  color =  \"0x10\"  \n"
                             "Fail=3\r\n"
                             "FAIL=4\r\n"
                             "Draw=\r\n"
                             "[Setting]\r\n"
                             "Win=5\r\n";
    EXPECT_EQ(ProfileString(text, "Setting", "Color"), "0x10") << "quotes and blanks dropped";
    EXPECT_EQ(ProfileString(text, "Setting", "Fail"), "3") << "first occurrence wins";
    // A key with nothing after the equals sign is present and empty, which differs from the
    // nullopt of a missing key.
    EXPECT_EQ(ProfileString(text, "Setting", "Draw"), "");
    EXPECT_EQ(ProfileString(text, "Setting", "Win"), std::nullopt)
        << "neither another section nor a repeated section counts";
    EXPECT_EQ(ProfileString(text, "Other", "Win"), "9");
    EXPECT_EQ(ProfileString("", "Setting", "Win"), std::nullopt);
}

TEST_F(SettingsFileTest, FirstStartWithoutFileGivesDefaults) {
    const Settings s = ReadSettings(Path);
    EXPECT_TRUE(s.ShowHints);
    EXPECT_FALSE(s.BackgroundMusic);
    EXPECT_EQ(s.WinCount, 0);
    EXPECT_EQ(s.LossCount, 0);
    EXPECT_EQ(s.DrawCount, 0);
    EXPECT_EQ(s.BoardBackground, 7106614);
    EXPECT_TRUE(s.MoveSound);
    // Compares the whole struct, so fields not named above are covered too.
    EXPECT_EQ(s, Settings{});

    EXPECT_EQ(s.ComputerLevel, 1) << "the first level stays the default";
    EXPECT_EQ(s.UciEngine, "/usr/games/fairy-stockfish");

    // Closing then leaves every key behind, the computer's after the first seven.
    EXPECT_TRUE(WriteSettings(Path, s));
    // All sixteen keys are written even when they hold defaults. Comparing the exact bytes pins
    // their names, their order and the CRLF line ends.
    EXPECT_EQ(Get(), "[Setting]\r\nSystemHint=1\r\nBackMusic=0\r\nWin=0\r\nFail=0\r\n"
                     "Draw=0\r\nColor=7106614\r\nMoveMusic=1\r\nComputerLevel=1\r\nUciEngine=/usr/"
                     "games/fairy-stockfish\r\nComputerDraw=0\r\nAsianRules=0\r\nThreads=0\r\n"
                     "Hash=16\r\nTimeControl=none\r\nUciThreads=0\r\nUciHash=0\r\n");
    EXPECT_FALSE(s.ComputerJudgesDraw) << "every draw offer taken, as before the setting";
    EXPECT_FALSE(s.AsianRules) << "the program's own rule stays the default";
}

TEST_F(SettingsFileTest, ReadsValuesTheProfileWay) {
    // On and off settings go through the same integer parsing as the counts: abc is no number and
    // keeps the default true, -1 is non-zero and so true, and 0x0a gives 10 losses.
    Put("[Setting]\r\nSystemHint=abc\r\nBackMusic=-1\r\nWin=12\r\nFail=0x0a\r\n"
        "Draw=x\r\nColor=0xFF\r\nMoveMusic=0\r\n");
    const Settings s = ReadSettings(Path);
    EXPECT_TRUE(s.ShowHints) << "not a number: the default, hints on";
    EXPECT_TRUE(s.BackgroundMusic) << "any non-zero value is true";
    EXPECT_EQ(s.WinCount, 12);
    EXPECT_EQ(s.LossCount, 10);
    EXPECT_EQ(s.DrawCount, 0);
    EXPECT_EQ(s.BoardBackground, 255) << "0xFF is hexadecimal: a red board";
    EXPECT_FALSE(s.MoveSound);
}

TEST_F(SettingsFileTest, WritesKeysInOrderAndReadsThemBack) {
    // Every field is moved away from its default, so a key that is not written or not read back
    // shows up as a difference.
    Settings s;
    s.ShowHints = false;
    s.BackgroundMusic = true;
    s.WinCount = 3;
    s.LossCount = 2;
    s.DrawCount = 1;
    s.BoardBackground = 255;
    s.MoveSound = false;
    s.ComputerLevel = 3;
    // The blanks inside the command must survive, though the value is written without quotes.
    s.UciEngine = "/opt/engines/my engine --uci";
    s.ComputerJudgesDraw = true;
    s.AsianRules = true;
    s.SearchThreads = 2;
    s.HashMegabytes = 64;
    s.ClockControl = "1200/30x3";
    s.UciThreads = 4;
    s.UciHashMegabytes = 256;
    EXPECT_TRUE(WriteSettings(Path, s));
    EXPECT_EQ(Get(), "[Setting]\r\nSystemHint=0\r\nBackMusic=1\r\nWin=3\r\nFail=2\r\n"
                     "Draw=1\r\nColor=255\r\nMoveMusic=0\r\nComputerLevel=3\r\n"
                     "UciEngine=/opt/engines/my engine --uci\r\nComputerDraw=1\r\n"
                     "AsianRules=1\r\nThreads=2\r\nHash=64\r\nTimeControl=1200/30x3\r\n"
                     "UciThreads=4\r\nUciHash=256\r\n");
    // Closes the circle: what was written reads back as an equal struct.
    EXPECT_EQ(ReadSettings(Path), s);
    EXPECT_EQ(FilesInDir(), 1) << "no temporary file left behind";
}

TEST_F(SettingsFileTest, RewriteKeepsOtherContentAndReordersKeys) {
    // The input mixes cases, uses bare LF and has no final line end. The rewrite keeps the
    // header's own spelling, puts the known keys first in fixed order, leaves Extra after them,
    // and ends every line with CRLF. The old win=4 and Color=1 are replaced, not kept beside the
    // new lines.
    Put("[Window]\nLeft=10\n[setting]\nColor=1\nExtra=yes\nwin=4\n[Later]\nA=1");
    Settings s;
    s.WinCount = 5;
    EXPECT_TRUE(WriteSettings(Path, s));
    EXPECT_EQ(
        Get(),
        "[Window]\r\nLeft=10\r\n[setting]\r\nSystemHint=1\r\nBackMusic=0\r\n"
        "Win=5\r\nFail=0\r\nDraw=0\r\nColor=7106614\r\nMoveMusic=1\r\n"
        "ComputerLevel=1\r\nUciEngine=/usr/games/"
        "fairy-stockfish\r\nComputerDraw=0\r\nAsianRules=0\r\nThreads=0\r\nHash="
        "16\r\nTimeControl=none\r\nUciThreads=0\r\nUciHash=0\r\nExtra=yes\r\n[Later]\r\nA=1\r\n");
}

TEST_F(SettingsFileTest, ComputerKeysFallBackWhenUnusable) {
    struct Case {
        const char* Lines;
        std::int32_t Level;
        const char* Engine;
    };
    // Levels 1 to 3 are accepted; 0 and 4 give the default 1 and are not moved to the nearest
    // limit. An engine that is empty or only blanks counts as not set.
    const Case cases[] = {
        {"ComputerLevel=2\r\nUciEngine=\"stockfish\"\r\n", 2, "stockfish"},
        {"ComputerLevel=0\r\n", 1, "/usr/games/fairy-stockfish"},
        {"ComputerLevel=4\r\nUciEngine=\r\n", 1, "/usr/games/fairy-stockfish"},
        {"ComputerLevel=high\r\nUciEngine=  \r\n", 1, "/usr/games/fairy-stockfish"},
        {"ComputerLevel=0x3\r\n", 3, "/usr/games/fairy-stockfish"},
    };
    for (const Case& c : cases) {
        Put(std::string("[Setting]\r\n") + c.Lines);
        const Settings s = ReadSettings(Path);
        EXPECT_EQ(s.ComputerLevel, c.Level) << c.Lines;
        EXPECT_EQ(s.UciEngine, c.Engine) << c.Lines;
    }
    Put("[Setting]\r\nUciEngine=" + std::string(2000, 'x') + "\r\n");
    EXPECT_EQ(ReadSettings(Path).UciEngine, "/usr/games/fairy-stockfish")
        << "too long for a command";
}

TEST_F(SettingsFileTest, SearchResourcesFallBackWhenOutOfRange) {
    struct Case {
        const char* Lines;
        // The defaults let the rows about Threads and Hash leave out the last two numbers.
        std::int32_t Threads, Hash, UciThreads = 0, UciHash = 0;
    };
    // The rows sit on the limits: 64 threads are kept and 65 are not, and 65536 for UciHash is
    // kept while 65537 is not. A value out of range gives the default, so UciThreads=1025 becomes
    // 0 and not 1024. Each key falls back alone: Threads=two does not spoil Hash=0x20, which is
    // 32.
    const Case cases[] = {
        {"Threads=2\r\nHash=256\r\n", 2, 256},
        {"Threads=64\r\nHash=1\r\n", 64, 1},
        {"Threads=-1\r\nHash=0\r\n", 0, 16},
        {"Threads=65\r\nHash=1025\r\n", 0, 16},
        {"Threads=two\r\nHash=0x20\r\n", 0, 32},
        {"UciThreads=8\r\nUciHash=4096\r\n", 0, 16, 8, 4096},
        {"UciThreads=1024\r\nUciHash=65536\r\n", 0, 16, 1024, 65536},
        {"UciThreads=1025\r\nUciHash=65537\r\n", 0, 16, 0, 0},
        {"UciThreads=-2\r\nUciHash=big\r\n", 0, 16, 0, 0},
    };
    for (const Case& c : cases) {
        Put(std::string("[Setting]\r\n") + c.Lines);
        const Settings s = ReadSettings(Path);
        EXPECT_EQ(s.SearchThreads, c.Threads) << c.Lines;
        EXPECT_EQ(s.HashMegabytes, c.Hash) << c.Lines;
        EXPECT_EQ(s.UciThreads, c.UciThreads) << c.Lines;
        EXPECT_EQ(s.UciHashMegabytes, c.UciHash) << c.Lines;
    }
}

TEST_F(SettingsFileTest, ReadOnlyFileIsStillRewritten) {
    Put("[Setting]\r\nWin=1\r\n");
    // On POSIX systems, putting a new file in the place of an old one needs write permission on
    // the directory, not on the old file.
    fs::permissions(Path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    Settings s;
    s.WinCount = 2;
    EXPECT_TRUE(WriteSettings(Path, s));
    EXPECT_EQ(ReadSettings(Path).WinCount, 2);
    EXPECT_NE(fs::status(Path).permissions() & fs::perms::owner_write, fs::perms::none)
        << "the read-only mark is gone, as when its attributes are cleared";
}

TEST_F(SettingsFileTest, UnwritablePlaceIsReportedNotThrown) {
    Put("not a directory");
    // Starts as true, so the check below also fails if the assignment never happens.
    bool written = true;
    // The parent of this path is a plain file, so nothing can be created under it. The error must
    // come back as false and not as an exception.
    EXPECT_NO_THROW(written = WriteSettings(Path / "chess.ini", Settings{}));
    EXPECT_FALSE(written);
    // A missing parent folder is not created on the way.
    EXPECT_FALSE(WriteSettings(Dir / "missing" / "chess.ini", Settings{}));

    // A directory in the file's place cannot be replaced; nothing is left over.
    fs::remove(Path);
    fs::create_directory(Path);
    EXPECT_FALSE(WriteSettings(Path, Settings{}));
    // The one entry is the directory itself.
    EXPECT_EQ(FilesInDir(), 1);
    EXPECT_EQ(ReadSettings(Path), Settings{}) << "an unreadable file gives the defaults";
}

// A settings file the program cannot use as one: it is neither read (the
// defaults apply, at once) nor replaced at closing.
TEST_F(SettingsFileTest, UnusableFileIsNeitherReadNorReplaced) {
    // The valid Win=5 stands at the front, so reading even a part of the file would show as a
    // count other than 0. The filler alone is 1 MiB, and the lines before it push the size over
    // the limit.
    const std::string big = "[Setting]\r\nWin=5\r\n;" + std::string(std::size_t{1} << 20, 'x');
    struct Case {
        const char* Name;
        std::function<void()> Make;
    };
    // Opening a fifo for reading normally blocks until a writer comes, and /dev/zero never ends,
    // so a plain read of either would hang. The large file has to stay last, because its bytes are
    // checked after the loop.
    const Case cases[] = {
        {"fifo", [&] { ASSERT_EQ(::mkfifo(Path.c_str(), 0644), 0); }},
        {"link to /dev/zero", [&] { fs::create_symlink("/dev/zero", Path); }},
        {"larger than 1 MiB", [&] { Put(big); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Removes the link itself and not what it points to; on the first round there is nothing
        // to remove, which is no error.
        fs::remove(Path);
        c.Make();
        // symlink_status looks at the entry without following it, so a link replaced by a regular
        // file would be noticed.
        const auto before = fs::symlink_status(Path).type();
        EXPECT_EQ(ReadSettings(Path), Settings{});
        Settings s;
        s.WinCount = 9;
        EXPECT_FALSE(WriteSettings(Path, s));
        EXPECT_EQ(fs::symlink_status(Path).type(), before) << "left in place";
        EXPECT_EQ(FilesInDir(), 1) << "no temporary file left behind";
    }
    EXPECT_EQ(Get(), big) << "the large file keeps its bytes";
}

TEST_F(SettingsFileTest, UnreadableFileIsNotOverwritten) {
    Put("[Window]\r\nLeft=10\r\n[Setting]\r\nWin=4\r\n");
    fs::permissions(Path, fs::perms::owner_write);
    // The child may run as another user, who must be able to enter the directory and create files
    // in it. A refused write is then due to the unreadable file and not to the folder.
    fs::permissions(Dir, fs::perms::all);
    // Root reads everything; the writer then runs as an ordinary user.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only the child gives up root, since the parent could not take it back. It leaves by
        // _exit, so it never runs the rest of the test or the teardown. Code 2 means the user
        // could not be changed, 1 a wrong result and 0 the expected one.
        if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(2);
        const bool readDefaults = ReadSettings(Path) == Settings{};
        ::_exit(readDefaults && !WriteSettings(Path, Settings{}) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code has a meaning only if the child ended normally and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "defaults read, and the file not written";
    // Read permission has to return before Get can look at the bytes.
    fs::permissions(Path, fs::perms::owner_all);
    EXPECT_EQ(Get(), "[Window]\r\nLeft=10\r\n[Setting]\r\nWin=4\r\n");
}

TEST_F(SettingsFileTest, SymbolicLinkIsWrittenThrough) {
    const fs::path target = Dir / "real.ini";
    std::ofstream(target, std::ios::binary) << "[Other]\r\nA=1\r\n[Setting]\r\nWin=3\r\n";
    // A relative target is resolved from the link's own folder, so this points to Dir / "real.ini"
    // whatever the working directory is.
    fs::create_symlink("real.ini", Path);
    EXPECT_EQ(ReadSettings(Path).WinCount, 3);
    Settings s;
    s.WinCount = 4;
    EXPECT_TRUE(WriteSettings(Path, s));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Path))) << "the link stays a link";
    // Reads the target by its own name, which shows that the new value went into that file.
    EXPECT_EQ(ReadSettings(target).WinCount, 4);
    EXPECT_EQ(ProfileString(Get(), "Other", "A"), "1");
    EXPECT_EQ(FilesInDir(), 2);
}

// A link whose target does not exist yet: the target is created and the
// link stays a link; a loop of links is left alone.
TEST_F(SettingsFileTest, DanglingLinkIsWrittenThroughToANewTarget) {
    fs::create_directory(Dir / "sub");
    struct Case {
        const char* Name;
        std::function<void()> Make;
        fs::path Target;
    };
    // Each case has its own target name, so the target is missing at the start even though earlier
    // targets stay. In the chain, Path leads to sub/hop, whose "../end.ini" counts from sub and so
    // ends at Dir / "end.ini".
    const Case cases[] = {
        {"relative", [&] { fs::create_symlink("new.ini", Path); }, Dir / "new.ini"},
        {"into a folder", [&] { fs::create_symlink("sub/new.ini", Path); }, Dir / "sub/new.ini"},
        {"absolute", [&] { fs::create_symlink(Dir / "abs.ini", Path); }, Dir / "abs.ini"},
        {"a chain",
         [&] {
             fs::create_symlink("sub/hop", Path);
             fs::create_symlink("../end.ini", Dir / "sub/hop");
         },
         Dir / "end.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Make();
        Settings s;
        s.WinCount = 6;
        EXPECT_TRUE(WriteSettings(Path, s));
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Path))) << "the link stays a link";
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(c.Target)));
        EXPECT_EQ(ReadSettings(Path).WinCount, 6);
        // Both links must go before the next case can create its own. Removing a hop that was
        // never made is no error.
        fs::remove(Path);
        fs::remove(Dir / "sub/hop");
    }

    fs::create_symlink("loop", Path);
    // This closes the loop only as long as SettingsFileName is chess.ini.
    fs::create_symlink("chess.ini", Dir / "loop");
    EXPECT_FALSE(WriteSettings(Path, Settings{}));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Path)));
    EXPECT_EQ(ReadSettings(Path), Settings{});
}

TEST_F(SettingsFileTest, StaleTemporaryFilesAreRemoved) {
    // The pid of a process that has ended.
    const pid_t dead = ::fork();
    ASSERT_GE(dead, 0);
    if (dead == 0) ::_exit(0);
    // An ended child keeps its pid until it is waited for, so without this call the process could
    // still seem to exist.
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);

    // A temporary name is the settings name, .tmp and the writer's pid. A file goes if its pid is
    // dead or is this process's own; it stays if the pid is alive or the ending is no number.
    const fs::path stale = Dir / ("chess.ini.tmp" + std::to_string(dead));
    const fs::path own = Dir / ("chess.ini.tmp" + std::to_string(::getpid()));
    const fs::path live = Dir / "chess.ini.tmp1"; // init runs as long as the system
    const fs::path foreign = Dir / "chess.ini.tmpx";
    for (const fs::path& p : {stale, own, live, foreign}) std::ofstream(p) << "half";
    // The second round writes over an existing settings file with the stale ones already gone.
    for (int write = 0; write < 2; ++write) EXPECT_TRUE(WriteSettings(Path, Settings{}));
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_FALSE(fs::exists(own));
    EXPECT_TRUE(fs::exists(live)) << "another running program may be writing";
    EXPECT_TRUE(fs::exists(foreign));
    // The settings file, the live one and the foreign one.
    EXPECT_EQ(FilesInDir(), 3);
}

} // namespace
} // namespace xq
