#pragma once
// Command-line options that open the window in a network role, as if it had
// been chosen in the mode dialog, or a record in the review window: for
// shortcuts and scripts.
#include "flow/ports.h"

#include <optional>
#include <string>
#include <vector>

namespace xq::ui {

struct LaunchOptions {
    std::optional<NetChoice> Role; // none: the window opens idle
    std::string Address;           // the host, for --join and --watch
    std::string Name;              // UTF-8; empty for the default name
    std::string ReviewFile;        // a record to open in the review window
    bool Help = false;
    std::string Error; // not empty: the options could not be read
};

// Names longer than this many characters are cut where they are given.
inline constexpr int MaxNameCharacters = 16;

// The arguments after the program's name. A name is cut to MaxNameCharacters.
LaunchOptions ParseCommandLine(const std::vector<std::string>& args);

// The user's login name (UTF-8), so that two users of one machine differ;
// empty when none can be found.
std::string LoginName();

// The text of --help.
std::string UsageText();

} // namespace xq::ui
