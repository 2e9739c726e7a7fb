// xqtool convert: a game record from one format into another.
//
//   xqtool convert [--notation chinese|iccs|wxf] [--game N] IN OUT
//   xqtool convert --to pgn|fen|iccs|cnc [--notation ...] [--game N] IN
//
// IN is read by its content (.cnc, PGN, XQF or FEN); OUT's ending chooses
// the format written: .pgn (every game), .cnc (one game's main line), .fen
// (the position at the end of one game's main line). --to writes to
// standard output; "iccs" gives each game as a UCI position line. Nothing is
// written when the input cannot be read whole.
#include "commands.h"
#include "options.h"

#include "game/fen.h"
#include "records/file_bytes.h"
#include "records/pgn.h"
#include "records/record_formats.h"

#include <cstdio>
#include <iostream>

namespace xq::tool {

namespace {

bool EndsWith(const std::string& s, std::string_view tail) {
    if (s.size() < tail.size()) return false;
    std::string end = s.substr(s.size() - tail.size());
    for (char& c : end)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return end == tail;
}

std::string UciLine(const GameRecord& g) {
    std::string line = g.StartsFromInitial() ? "position startpos"
                                             : "position fen " + WriteFen(g.Start, g.FirstSide);
    if (!g.Main.Moves.empty()) line += " moves";
    for (const RecordMove& m : g.Main.Moves) line += " " + MoveName(m.From, m.To);
    return line + "\n";
}

Result<std::string> Output(const std::vector<const GameRecord*>& games, const std::string& format,
                           Notation notation) {
    using R = Result<std::string>;
    std::string out;
    if (format == "pgn") {
        for (const GameRecord* g : games) out += WritePgn(*g, notation);
        return out;
    }
    if (format == "iccs") {
        for (const GameRecord* g : games) out += UciLine(*g);
        return out;
    }
    if (games.size() != 1)
        return R::Failure("the input holds " + std::to_string(games.size()) +
                          " games; choose one with --game N for " + format);
    const GameRecord& g = *games.front();
    if (format == "cnc") return CncFromRecord(g);
    if (format == "fen") {
        auto played = PlayedGame(g);
        const i16 side =
            g.Main.Moves.size() % 2 == 0 ? g.FirstSide : static_cast<i16>(1 - g.FirstSide);
        return WriteFen(*played, side) + "\n";
    }
    return R::Failure("unknown output format " + format);
}

} // namespace

int ConvertCommand(Args args) {
    const std::string to = TakeOption(args, "--to");
    const std::string notationName = TakeOption(args, "--notation");
    const std::string gameNumber = TakeOption(args, "--game");
    const auto usage = [] {
        return Fail("usage: xqtool convert [--notation chinese|iccs|wxf] [--game N] IN OUT\n"
                    "       xqtool convert --to pgn|fen|iccs|cnc [--notation ...] [--game N] IN");
    };
    if (to.empty() ? args.size() != 2 : args.size() != 1) return usage();
    Notation notation = Notation::Chinese;
    if (!notationName.empty()) {
        const auto named = NotationNamed(notationName);
        if (!named) return Fail("--notation takes chinese, iccs or wxf");
        notation = *named;
    }
    std::string format = to;
    if (format.empty()) {
        const std::string& out = args[1];
        if (EndsWith(out, ".pgn"))
            format = "pgn";
        else if (EndsWith(out, ".cnc"))
            format = "cnc";
        else if (EndsWith(out, ".fen"))
            format = "fen";
        else if (EndsWith(out, ".xqf"))
            return Fail(out + ": XQF files are read, not written");
        else
            return Fail(out + ": the output's name ends in .pgn, .cnc or .fen");
    } else if (format != "pgn" && format != "fen" && format != "iccs" && format != "cnc") {
        return Fail("--to takes pgn, fen, iccs or cnc");
    }

    const std::string& in = args[0];
    auto bytes = ReadFileBytes(in, RecordFileLimit);
    if (!bytes) return Fail(bytes.Error());
    RecordsRead read = ReadRecords(*bytes);
    if (!read.Fault.empty()) return Fail(in + ": " + read.Fault);

    std::vector<const GameRecord*> games;
    if (!gameNumber.empty()) {
        const int n = std::atoi(gameNumber.c_str());
        if (n < 1 || static_cast<std::size_t>(n) > read.Games.size())
            return Fail("--game takes 1 to " + std::to_string(read.Games.size()));
        games.push_back(&read.Games[static_cast<std::size_t>(n) - 1]);
    } else {
        for (const GameRecord& g : read.Games) games.push_back(&g);
    }
    auto text = Output(games, format, notation);
    if (!text) return Fail(in + ": " + text.Error());
    if (!to.empty()) {
        std::fwrite(text->data(), 1, text->size(), stdout);
        return 0;
    }
    auto written = WriteFileBytes(args[1], *text);
    if (!written) return Fail(written.Error());
    return 0;
}

} // namespace xq::tool
