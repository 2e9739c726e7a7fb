// The settings file on arbitrary text.
//
// Input: byte 0 picks the check, the rest is its material.
//  - ProfileString: a "[section]" with "key=value" put in front of arbitrary
//    text is what the lookup finds, whatever the case of the names asked for.
//  - ProfileInteger: agrees with a plain reading of the integer rules, and
//    every 32-bit number reads back from its decimal text.
//  - ReadSettings/WriteSettings: arbitrary file contents; settings written
//    into them read back as written, and writing them again changes no byte.
#include "fuzz_support.h"

#include "text/settings_file.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace xq;
using xq::fuzz::Check;

// Takes the text up to the next NUL byte from input.
std::string_view TakePart(std::string_view& input) {
    const std::size_t end = input.find('\0');
    const std::string_view part = input.substr(0, end);
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    return part;
}

bool IsBlankOrLineEnd(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\n';
}

std::string Squeezed(std::string_view s, std::string_view forbidden) {
    std::string out;
    for (char c : s)
        if (forbidden.find(c) == std::string_view::npos) out += c;
    while (!out.empty() && IsBlankOrLineEnd(out.front())) out.erase(0, 1);
    while (!out.empty() && IsBlankOrLineEnd(out.back())) out.pop_back();
    return out;
}

std::string CaseFlipped(std::string s) {
    for (char& c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (std::islower(u))
            c = static_cast<char>(std::toupper(u));
        else if (std::isupper(u))
            c = static_cast<char>(std::tolower(u));
    }
    return s;
}

void CheckLookup(std::string_view input) {
    // A name holds no line end, no '=' and, for a section, no ']'.
    const std::string section = Squeezed(TakePart(input), std::string_view("\n\r=]\0", 5));
    const std::string key = Squeezed(TakePart(input), std::string_view("\n\r=[\0", 5));
    std::string value = Squeezed(TakePart(input), std::string_view("\n\r\0", 3));
    const std::string_view rest = input;
    if (section.empty() || key.empty()) return;
    const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                        value.back() == value.front();
    const std::string expected = quoted ? value.substr(1, value.size() - 2) : value;

    const std::string text =
        "[" + section + "]\r\n" + key + " = " + value + "\n" + std::string(rest);
    const auto found = ProfileString(text, section, key);
    Check(found.has_value() && *found == expected);
    const auto flipped = ProfileString(text, CaseFlipped(section), CaseFlipped(key));
    Check(flipped.has_value() && *flipped == expected);

    // The same names looked up in the arbitrary text alone, for the sanitizers.
    (void)ProfileString(rest, section, key);
}

// The integer rules, read plainly.
std::optional<std::int64_t> PlainInteger(std::string_view v) {
    const auto digits = [](std::string_view s, int base) -> std::optional<std::int64_t> {
        if (s.empty()) return std::nullopt;
        std::int64_t n = 0;
        for (char c : s) {
            const char* all = "0123456789abcdef";
            const char* at = std::strchr(all, std::tolower(static_cast<unsigned char>(c)));
            if (c == '\0' || at == nullptr || at - all >= base) return std::nullopt;
            n = n * base + (at - all);
            if (n > 0xFFFFFFFFll) return std::nullopt;
        }
        return n;
    };
    if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) {
        const auto n = digits(v.substr(2), 16);
        if (!n) return std::nullopt;
        return *n >= 0x80000000ll ? *n - 0x100000000ll : *n;
    }
    const bool negative = !v.empty() && v[0] == '-';
    if (!v.empty() && (v[0] == '-' || v[0] == '+')) v.remove_prefix(1);
    const auto n = digits(v, 10);
    if (!n) return std::nullopt;
    const std::int64_t signedValue = negative ? -*n : *n;
    if (signedValue < -0x80000000ll || signedValue > 0x7FFFFFFFll) return std::nullopt;
    return signedValue;
}

void CheckInteger(std::string_view input) {
    const std::int32_t fallback = 12345678;
    const auto plain = PlainInteger(input);
    Check(ProfileInteger(input, fallback) == (plain ? *plain : fallback));
    Check(ProfileInteger(std::nullopt, fallback) == fallback);
    if (input.size() >= 4) {
        std::int32_t n = 0;
        std::memcpy(&n, input.data(), sizeof n);
        Check(ProfileInteger(std::to_string(n), ~n) == n);
    }
}

std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void CheckFile(std::string_view input) {
    // The first 28 bytes give the settings to write, the rest is the file.
    if (input.size() < 28) return;
    std::int32_t n[7];
    std::memcpy(n, input.data(), sizeof n);
    input.remove_prefix(sizeof n);
    Settings wanted;
    wanted.ShowHints = (n[0] & 1) != 0;
    wanted.BackgroundMusic = (n[1] & 1) != 0;
    wanted.WinCount = n[2];
    wanted.LossCount = n[3];
    wanted.DrawCount = n[4];
    wanted.BoardBackground = n[5];
    wanted.MoveSound = (n[6] & 1) != 0;

    const auto path = fuzz::WriteScratchFile("chess.ini", input);
    if (input.size() > (std::size_t{1} << 20)) {
        // Too large to be ours: the defaults, and the file left as it is.
        Check(ReadSettings(path) == Settings{});
        Check(!WriteSettings(path, wanted));
        Check(FileText(path) == input);
        return;
    }
    const Settings read = ReadSettings(path);
    Check(WriteSettings(path, read));
    Check(ReadSettings(path) == read);

    fuzz::WriteScratchFile("chess.ini", input);
    Check(WriteSettings(path, wanted));
    Check(ReadSettings(path) == wanted);
    const std::string once = FileText(path);
    Check(WriteSettings(path, wanted));
    Check(FileText(path) == once);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string_view input = fuzz::Bytes(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0:
        CheckLookup(input);
        break;
    case 1:
        CheckInteger(input);
        break;
    default:
        CheckFile(input);
        break;
    }
    return 0;
}
