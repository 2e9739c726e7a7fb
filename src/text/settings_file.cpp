#include "text/settings_file.h"

#include "text/ascii.h"
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <vector>

namespace xq {

namespace {

struct Key {
    std::string_view Name;
    std::int32_t Settings::*Integer = nullptr; // set for integer keys
    bool Settings::*Boolean = nullptr;         // set for boolean keys
    std::string Settings::*Text = nullptr;     // set for text keys
};

// The keys in the order they are written; later keys were added after the first seven.
constexpr std::array<Key, 16> Keys = {{
    {"SystemHint", nullptr, &Settings::ShowHints},
    {"BackMusic", nullptr, &Settings::BackgroundMusic},
    {"Win", &Settings::WinCount, nullptr},
    {"Fail", &Settings::LossCount, nullptr},
    {"Draw", &Settings::DrawCount, nullptr},
    {"Color", &Settings::BoardBackground, nullptr},
    {"MoveMusic", nullptr, &Settings::MoveSound},
    {"ComputerLevel", &Settings::ComputerLevel, nullptr},
    {"UciEngine", nullptr, nullptr, &Settings::UciEngine},
    {"ComputerDraw", nullptr, &Settings::ComputerJudgesDraw},
    {"AsianRules", nullptr, &Settings::AsianRules},
    {"Threads", &Settings::SearchThreads, nullptr},
    {"Hash", &Settings::HashMegabytes, nullptr},
    {"TimeControl", nullptr, nullptr, &Settings::ClockControl},
    {"UciThreads", &Settings::UciThreads, nullptr},
    {"UciHash", &Settings::UciHashMegabytes, nullptr},
}};

constexpr std::size_t MaxTextValue = 1000;

// A text value is kept when it fits on one line of the file.
bool UsableText(std::string_view value) {
    if (value.empty() || value.size() > MaxTextValue) return false;
    for (char c : value)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Lines without their terminators ("\n" or "\r\n"); a final terminator does
// not start another line.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// The section name of a "[name]" line, or empty when the line is no header.
std::optional<std::string_view> SectionName(std::string_view line) {
    line = Trim(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    line.remove_prefix(1);
    return Trim(line.substr(0, line.find(']')));
}

// The key of a "key=value" line, or empty when the line has no '='.
std::optional<std::string_view> KeyName(std::string_view line) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    return Trim(line.substr(0, equals));
}

// The settings file is a few hundred bytes; anything much larger is not ours.
constexpr std::size_t MaxSettingsBytes = std::size_t{1} << 20;

// What is found at the settings path: nothing, a usable profile text, or
// something that must be neither read nor replaced (unreadable, not a
// regular file, too large).
struct ProfileFile {
    bool Exists = false;
    std::optional<std::string> Text;
};

ProfileFile LoadProfile(const std::filesystem::path& path) {
    // O_NONBLOCK so that a FIFO in the file's place cannot hold up start-up.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {errno != ENOENT, std::nullopt};
    ProfileFile file{true, std::nullopt};
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<std::uintmax_t>(info.st_size) <= MaxSettingsBytes) {
        std::string text;
        char buffer[4096];
        bool ok = true;
        while (true) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) ok = false;
            if (n <= 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
            // It may have grown since fstat.
            if (text.size() > MaxSettingsBytes) {
                ok = false;
                break;
            }
        }
        if (ok) file.Text = std::move(text);
    }
    ::close(fd);
    return file;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The place a write goes to: through symbolic links to their final target,
// so that a linked settings file stays linked, also when the target does not
// exist yet (it is then created). Nothing for a loop of links.
std::optional<std::filesystem::path> WriteTarget(const std::filesystem::path& path) {
    std::filesystem::path at = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(at, error))) return at;
        std::filesystem::path next = std::filesystem::read_symlink(at, error);
        if (error || next.empty()) return std::nullopt;
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return std::nullopt;
}

// Temporary files are named after the settings file and the writing process.
std::string TemporaryPrefix(const std::filesystem::path& path) {
    return path.filename().string() + ".tmp";
}

// Removes temporary files left by writes that were cut short: those of
// processes that no longer run (and our own, which no write of ours uses now).
void RemoveStaleTemporaries(const std::filesystem::path& path) {
    const std::string prefix = TemporaryPrefix(path);
    const std::filesystem::path dir =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::error_code error;
    for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        long long pid = 0;
        bool digits = true;
        for (char c : std::string_view(name).substr(prefix.size())) {
            digits = digits && c >= '0' && c <= '9' && pid < (1LL << 31);
            if (digits) pid = pid * 10 + (c - '0');
        }
        if (!digits || pid <= 0 || pid > INT_MAX) continue;
        const bool gone =
            pid == ::getpid() || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
        std::error_code ignored;
        if (gone &&
            std::filesystem::is_regular_file(std::filesystem::symlink_status(it->path(), ignored)))
            std::filesystem::remove(it->path(), ignored);
    }
}

// Writes bytes to a fresh file beside path and renames it over path, so that
// a crash leaves either the old file or the new one, and a read-only file is
// replaced by a writable one.
bool ReplaceFile(const std::filesystem::path& path, std::string_view bytes) {
    RemoveStaleTemporaries(path);
    const std::filesystem::path temporary =
        path.parent_path() / (TemporaryPrefix(path) + std::to_string(::getpid()));
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

} // namespace

std::optional<std::string> ProfileString(std::string_view text, std::string_view section,
                                         std::string_view key) {
    bool inSection = false;
    bool seenSection = false;
    for (std::string_view line : SplitLines(text)) {
        if (const auto name = SectionName(line)) {
            // Only the first section of that name counts.
            if (seenSection) return std::nullopt;
            inSection = SameIgnoringCase(*name, section);
            seenSection = inSection;
            continue;
        }
        if (!inSection) continue;
        const auto name = KeyName(line);
        if (!name || !SameIgnoringCase(*name, key)) continue;
        std::string_view value = Trim(line.substr(line.find('=') + 1));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return std::string(value);
    }
    return std::nullopt;
}

std::int32_t ProfileInteger(std::optional<std::string_view> value, std::int32_t fallback) {
    if (!value || value->empty()) return fallback;
    std::string_view v = *value;
    if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) {
        std::uint64_t n = 0;
        for (char c : v.substr(2)) {
            int digit = -1;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            if (digit < 0) return fallback;
            n = n * 16 + static_cast<std::uint64_t>(digit);
            if (n > 0xFFFFFFFFu) return fallback;
        }
        // Eight hex digits fill all 32 bits, the sign bit included.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(n));
    }
    bool negative = false;
    if (v.front() == '+' || v.front() == '-') {
        negative = v.front() == '-';
        v.remove_prefix(1);
    }
    if (v.empty()) return fallback;
    std::int64_t n = 0;
    for (char c : v) {
        if (c < '0' || c > '9') return fallback;
        n = n * 10 + (c - '0');
        if (n > std::int64_t{0x80000000}) return fallback;
    }
    if (negative) n = -n;
    if (n > std::int64_t{0x7FFFFFFF}) return fallback;
    return static_cast<std::int32_t>(n);
}

Settings ReadSettings(const std::filesystem::path& path) {
    Settings settings;
    const std::string text = LoadProfile(path).Text.value_or(std::string());
    for (const Key& key : Keys) {
        const auto value = ProfileString(text, SettingsSection, key.Name);
        const auto view = value ? std::optional<std::string_view>(*value) : std::nullopt;
        if (key.Text != nullptr) {
            if (view && UsableText(*view)) settings.*key.Text = std::string(*view);
        } else if (key.Integer != nullptr) {
            settings.*key.Integer = ProfileInteger(view, settings.*key.Integer);
        } else {
            bool& flag = settings.*key.Boolean;
            flag = ProfileInteger(view, flag ? 1 : 0) != 0;
        }
    }
    if (settings.ComputerLevel < 1 || settings.ComputerLevel > 3) settings.ComputerLevel = 1;
    if (settings.SearchThreads < 0 || settings.SearchThreads > 64) settings.SearchThreads = 0;
    if (settings.HashMegabytes < 1 || settings.HashMegabytes > 1024) settings.HashMegabytes = 16;
    if (settings.UciThreads < 0 || settings.UciThreads > MaxUciThreads) settings.UciThreads = 0;
    if (settings.UciHashMegabytes < 0 || settings.UciHashMegabytes > MaxUciHashMegabytes)
        settings.UciHashMegabytes = 0;
    return settings;
}

namespace {

// Key lines go right under the first header of section, replacing the old
// lines of the keys named; whatever else the file holds is kept.
bool WriteSection(const std::filesystem::path& path, std::string_view section,
                  const std::string& keyLines, const std::vector<std::string_view>& names) {
    const auto target = WriteTarget(path);
    if (!target) return false;
    ProfileFile file = LoadProfile(*target);
    // What exists but cannot be read as a profile is left as it is, rather
    // than replaced by a file that lost everything but our keys.
    if (file.Exists && !file.Text) return false;
    const std::string old = std::move(file.Text).value_or(std::string());
    std::string out;
    bool inSection = false;
    bool placed = false;
    for (std::string_view line : SplitLines(old)) {
        if (const auto name = SectionName(line)) {
            inSection = !placed && SameIgnoringCase(*name, section);
            out.append(line) += "\r\n";
            if (inSection) {
                out += keyLines;
                placed = true;
            }
            continue;
        }
        if (inSection) {
            const auto name = KeyName(line);
            bool ours = false;
            for (std::string_view key : names)
                ours = ours || (name && SameIgnoringCase(*name, key));
            if (ours) continue;
        }
        out.append(line) += "\r\n";
    }
    if (!placed) out += "[" + std::string(section) + "]\r\n" + keyLines;
    return ReplaceFile(*target, out);
}

} // namespace

bool WriteSettings(const std::filesystem::path& path, const Settings& settings) {
    std::string keyLines;
    std::vector<std::string_view> names;
    for (const Key& key : Keys) {
        names.push_back(key.Name);
        if (key.Text != nullptr) {
            const std::string& text = settings.*key.Text;
            if (UsableText(text)) keyLines += std::string(key.Name) + "=" + text + "\r\n";
            continue;
        }
        const std::int32_t value =
            key.Integer != nullptr ? settings.*key.Integer : (settings.*key.Boolean ? 1 : 0);
        keyLines += std::string(key.Name) + "=" + std::to_string(value) + "\r\n";
    }
    return WriteSection(path, SettingsSection, keyLines, names);
}

std::string ReadProfileText(const std::filesystem::path& path) {
    return LoadProfile(path).Text.value_or(std::string());
}

bool WriteProfileKeys(const std::filesystem::path& path, std::string_view section,
                      const std::vector<std::pair<std::string, std::string>>& keys) {
    std::string keyLines;
    std::vector<std::string_view> names;
    for (const auto& [name, value] : keys) {
        if (!UsableText(name) || (!value.empty() && !UsableText(value))) continue;
        names.push_back(name);
        keyLines += name + "=" + value + "\r\n";
    }
    return WriteSection(path, section, keyLines, names);
}

} // namespace xq
