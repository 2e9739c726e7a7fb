/*
 * Loads and stores a window's settings as keys in one section of a profile file. Reading starts
 * from the defaults and settles each key by itself, so one bad value does not spoil the others.
 * Writing does no range check; the limits are applied when the file is read again.
 */
#include "window_options.h"

#include "text/settings_file.h"

#include <algorithm>
#include <string>

namespace xq::ui {

namespace {
constexpr std::string_view Section = "Window";
constexpr int LargestSide = 16384;
} // namespace

WindowOptions ReadWindowOptions(const std::filesystem::path& settingsPath) {
    WindowOptions o;
    if (settingsPath.empty()) return o;
    const std::string text = ReadProfileText(settingsPath);
    auto integer = [&](std::string_view key, int fallback) {
        const auto value = ProfileString(text, Section, key);
        return ProfileInteger(value ? std::optional<std::string_view>(*value) : std::nullopt,
                              fallback);
    };
    // A size is pulled to the nearer bound: a Width of 500 becomes 807 and 20000 becomes 16384.
    o.Width = std::clamp(integer("Width", o.Width), DesignWidth, LargestSide);
    o.Height = std::clamp(integer("Height", o.Height), DesignHeight, LargestSide);
    const int look = integer("PieceLook", 0);
    o.PieceLook = look == 1 ? 1 : 0;
    const int language = integer("Language", 0);
    // Unknown numbers, such as 3, fall back to System. The numbers must match the enum's values,
    // since those are what gets written.
    o.Texts = language == 1   ? Language::Chinese
              : language == 2 ? Language::English
                              : Language::System;
    return o;
}

bool WriteWindowOptions(const std::filesystem::path& settingsPath, const WindowOptions& o) {
    if (settingsPath.empty()) return false;
    return WriteProfileKeys(settingsPath, Section,
                            {{"Width", std::to_string(o.Width)},
                             {"Height", std::to_string(o.Height)},
                             {"PieceLook", std::to_string(o.PieceLook)},
                             {"Language", std::to_string(static_cast<int>(o.Texts))}});
}

} // namespace xq::ui
