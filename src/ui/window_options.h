#pragma once
// What the window keeps of itself in chess.ini, in a section of its own
// ("Window"): its size, the pieces' look and the language of its texts.
#include <filesystem>

namespace xq::ui {

inline constexpr int DesignWidth = 807;
inline constexpr int DesignHeight = 674;

enum class Language { System = 0, Chinese = 1, English = 2 };

struct WindowOptions {
    int Width = DesignWidth;
    int Height = DesignHeight;
    int PieceLook = 0; // PieceLook: 0 carved, 1 outlined
    Language Texts = Language::System;
    bool operator==(const WindowOptions&) const = default;
};

// Missing, malformed or out-of-range values give the defaults; a size is kept
// between the design size and 16384 pixels a side.
WindowOptions ReadWindowOptions(const std::filesystem::path& settingsPath);
bool WriteWindowOptions(const std::filesystem::path& settingsPath, const WindowOptions& options);

} // namespace xq::ui
