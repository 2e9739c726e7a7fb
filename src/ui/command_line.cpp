/*
 * Turns the program's arguments into a LaunchOptions in one pass from left to right, and supplies
 * the usage text and the login name. Mistakes come back as text in Error; nothing is printed and
 * the program is not ended here. The pass stops at the first argument that sets Error, and fields
 * filled before it keep their values, so a caller has to look at Error before using the rest.
 */
#include "command_line.h"

#include <QString>

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace xq::ui {

namespace {

// The limit counts UTF-16 units, as QString does, so a character outside the basic plane counts as
// two. If such a pair takes units 16 and 17, the cut falls back to 15.
std::string CutCharacters(const std::string& utf8) {
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    if (text.size() <= MaxNameCharacters) return utf8;
    qsizetype end = MaxNameCharacters;
    if (text[end - 1].isHighSurrogate()) --end; // never half a character
    return text.left(end).toStdString();
}

} // namespace

std::string LoginName() {
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name && *entry->pw_name)
        return entry->pw_name;
    for (const char* variable : {"LOGNAME", "USER"})
        if (const char* value = std::getenv(variable); value && *value) return value;
    return {};
}

LaunchOptions ParseCommandLine(const std::vector<std::string>& args) {
    LaunchOptions out;
    auto takeRole = [&](NetChoice role) {
        if (out.Role) out.Error = "only one of --host, --join and --watch may be given";
        out.Role = role;
    };
    for (std::size_t i = 0; i < args.size() && out.Error.empty(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the value it returns, so the loop's own ++i steps past it: for "--name
        // Ann", i goes from 0 to 1 and the loop resumes at 2. An empty argument counts as missing.
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                out.Error = a + " needs " + what;
                return std::nullopt;
            }
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            out.Help = true;
        } else if (a == "--host") {
            takeRole(NetChoice::Server);
        } else if (a == "--join" || a == "--watch") {
            takeRole(a == "--join" ? NetChoice::Client : NetChoice::Watcher);
            if (auto v = value("the host's name or address")) out.Address = *v;
        } else if (a == "--review") {
            if (auto v = value("a record file")) out.ReviewFile = *v;
        } else if (a == "--name") {
            if (auto v = value("a name")) out.Name = CutCharacters(*v);
        } else {
            out.Error = "unknown option: " + a;
        }
    }
    // Checked after the loop because the role may come later, as in "--name Ann --host".
    if (out.Error.empty() && !out.Name.empty() && !out.Role)
        out.Error = "--name goes with --host, --join or --watch";
    return out;
}

std::string UsageText() {
    return "Usage: qarvel [--host | --join ADDRESS | --watch ADDRESS] [--name NAME] [--review FILE]\n"
           "\n"
           "Without options the window opens idle; choose the way of play with \"新局\".\n"
           "  --host           listen for a challenger and watchers, playing Red\n"
           "  --join ADDRESS   challenge the host at ADDRESS (a name or an address), playing "
           "Black\n"
           "  --watch ADDRESS  watch the game of the host at ADDRESS and chat\n"
           "  --name NAME      the name the others see, at most 16 characters (default: the\n"
           "                   login name, as in the mode dialog)\n"
           "  --review FILE    open the record FILE (PGN, .cnc, XQF, FEN) in the review window\n"
           "  --help           this text\n";
}

} // namespace xq::ui
