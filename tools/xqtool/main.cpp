// xqtool: command-line access to the program's rules, engine, records and text.
#include "commands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string_view>

namespace {

// Name and Help view string literals, which live as long as the program. Run gets its own copy of
// the arguments, so it may erase options from them, and returns the exit status.
struct Command {
    std::string_view Name;
    int (*Run)(xq::tool::Args);
    std::string_view Help;
};

// Both the dispatch in main and the usage text walk this table, so a new entry appears in both.
constexpr Command Commands[] = {
    {"perft", xq::tool::PerftCommand,
     "[--fen FEN | --board TEXT [--side red|black]] [--divide] DEPTH"},
    {"big5", xq::tool::Big5Command, "< GBK-TEXT > BIG5-TEXT"},
    {"record", xq::tool::RecordCommand, "FILE (.cnc, .pgn, .xqf or .fen, told apart by content)"},
    {"convert", xq::tool::ConvertCommand,
     "[--notation chinese|iccs|wxf] [--game N] IN OUT(.pgn|.cnc|.fen)\n"
     "               --to pgn|fen|iccs|cnc [--notation chinese|iccs|wxf] [--game N] IN"},
    {"book", xq::tool::BookCommand, "ID"},
    {"think", xq::tool::ThinkCommand,
     "[--fen FEN | --board TEXT [--side red|black]] [--depth N] [--seconds S | --ms MS] [--book]\n"
     "               [--level 1|2|3] [--engine COMMAND]"},
    {"uci", xq::tool::UciCommand,
     "(UCI on standard input and output; options Level 1 or 2, Rules program or asian)"},
    {"judge", xq::tool::JudgeCommand,
     "[--rules asian|program] [--fen FEN | --board TEXT [--side red|black]] [MOVES...]"},
};

// A string_view need not end in a null character, so each length is passed along with the pointer.
int Usage() {
    std::fprintf(stderr, "usage:\n");
    for (const Command& c : Commands)
        std::fprintf(stderr, "  xqtool %.*s %.*s\n", static_cast<int>(c.Name.size()), c.Name.data(),
                     static_cast<int>(c.Help.size()), c.Help.data());
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string_view name = argv[1];
    for (const Command& c : Commands) {
        if (c.Name != name) continue;
        // The arguments start after the subcommand's name; with argc 2 the range is empty. The
        // status is held back until the output is known to be written.
        const int status = c.Run(xq::tool::Args(argv + 2, argv + argc));
        // Output that could not be written (a full disk, a closed pipe) is a failure.
        errno = 0;
        std::cout.flush();
        // Some commands write through stdio, so both stdout and cout are checked. ferror also
        // catches an earlier failed write that the last flush no longer reports.
        const bool lost = std::fflush(stdout) != 0 || std::ferror(stdout) || !std::cout;
        if (lost) {
            // The stream may have failed earlier, leaving no reason behind.
            if (errno != 0)
                std::fprintf(stderr, "xqtool: cannot write standard output: %s\n",
                             std::strerror(errno));
            else
                std::fprintf(stderr, "xqtool: cannot write standard output\n");
            // A command's own failure status is kept: 2 stays 2, while 0 becomes 1.
            return status != 0 ? status : 1;
        }
        return status;
    }
    return Usage();
}
