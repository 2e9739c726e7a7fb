#pragma once
// The settings file "chess.ini": a Windows private-profile file with one
// section, "Setting", read once at start-up and written once at closing.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace xq {

inline constexpr std::string_view SettingsFileName = "chess.ini";
inline constexpr std::string_view SettingsSection = "Setting";
// The largest threads and table an outside engine is given.
inline constexpr int MaxUciThreads = 1024;
inline constexpr int MaxUciHashMegabytes = 65536;

// The values kept in the file; the member initialisers are the defaults used
// when the file or a key is missing or a value is malformed.
struct Settings {
    bool ShowHints = true;        // "SystemHint"
    bool BackgroundMusic = false; // "BackMusic"
    std::int32_t WinCount = 0;    // "Win"
    std::int32_t LossCount = 0;   // "Fail"
    std::int32_t DrawCount = 0;   // "Draw"
    // "Color": a Windows colour value, blue * 65536 + green * 256 + red.
    std::int32_t BoardBackground = 7106614;
    bool MoveSound = true; // "MoveMusic"
    // "ComputerLevel": 1 "初级" (the default), 2 "中级", 3 "高级"; anything else gives 1.
    std::int32_t ComputerLevel = 1;
    // "UciEngine": the program (and its arguments) that plays "高级" over UCI or UCCI.
    std::string UciEngine = "/usr/games/fairy-stockfish";
    // "UciThreads" and "UciHash": the threads (1..1024) and megabytes of table
    // (1..65536) the engine gets when it offers them; 0, the default, leaves
    // the engine's own. Anything else gives 0.
    std::int32_t UciThreads = 0;
    std::int32_t UciHashMegabytes = 0;
    // "ComputerDraw": whether the computer judges a draw offer by the position
    // instead of accepting every one.
    bool ComputerJudgesDraw = false;
    // "AsianRules": games against the computer and at one machine are played
    // by the Asian rules instead of the program's own repetition rule, and a
    // host proposes them to its challenger.
    bool AsianRules = false;
    // "Threads": threads of "中级"'s search, 1..64; 0 (the default) as many as
    // the machine has cores. Anything else gives 0.
    std::int32_t SearchThreads = 0;
    // "Hash": megabytes of "中级"'s transposition table, 1..1024; anything else gives 16.
    std::int32_t HashMegabytes = 16;
    // "TimeControl": the time control chosen last, as a short term ("none",
    // "600+5", "1200/30x3"); the flow checks it when it reads it.
    std::string ClockControl = "none";

    bool operator==(const Settings&) const = default;
};

// The value of key in section of a profile text, with the private-profile
// rules: section and key names compare without regard to case, spaces around
// names and values are dropped, one pair of enclosing quotes is removed, and
// the first occurrence wins. Empty when the section or key is absent.
std::optional<std::string> ProfileString(std::string_view text, std::string_view section,
                                         std::string_view key);

// An integer value read the profile way: decimal with an optional sign, or
// hexadecimal when the value is longer than two characters and starts with
// "0x" or "0X"; anything else, or a number out of range, gives fallback.
std::int32_t ProfileInteger(std::optional<std::string_view> value, std::int32_t fallback);

// Reads the settings at path; a missing or unreadable file, one that is not a
// regular file (a FIFO, a device) or one larger than 1 MiB gives the defaults.
Settings ReadSettings(const std::filesystem::path& path);

// Writes the settings to path in the order "SystemHint", "BackMusic", "Win",
// "Fail", "Draw", "Color", "MoveMusic", "ComputerLevel", "UciEngine", "ComputerDraw", "AsianRules",
// "Threads", "Hash", "TimeControl", "UciThreads", "UciHash", with CRLF line ends. Other sections
// and other keys already in the file are kept. The file is written under a temporary name and
// renamed into place, so a read-only file is replaced too; a symbolic link is written through to
// its target, which is created when it does not exist (a dangling link stays a link). A file that
// exists but could not be read by ReadSettings is left untouched, so nothing it holds is lost.
// Returns false when the file was not written; callers may ignore that, as closing the program goes
// on regardless.
bool WriteSettings(const std::filesystem::path& path, const Settings& settings);

// The whole profile text at path, read as ReadSettings reads it; empty when it
// cannot be read. For other sections, with ProfileString and ProfileInteger.
std::string ReadProfileText(const std::filesystem::path& path);

// Writes keys (name, value) into section of the profile at path as WriteSettings
// writes its own: under the first header of that section, replacing their old
// lines, everything else kept, CRLF line ends, through a temporary file.
bool WriteProfileKeys(const std::filesystem::path& path, std::string_view section,
                      const std::vector<std::pair<std::string, std::string>>& keys);

} // namespace xq
