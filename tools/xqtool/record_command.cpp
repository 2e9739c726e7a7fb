// xqtool record FILE: each game of a record file (.cnc, PGN, XQF or FEN, told
// apart by content): its start position as FEN, then each ply of its main
// line with its Chinese move text and its ICCS squares. When the file cannot
// be read whole, the moves before the fault are shown, then the fault.
#include "commands.h"
#include "options.h"

#include "game/fen.h"
#include "records/file_bytes.h"
#include "records/move_text.h"
#include "records/record_formats.h"
#include "text/codec.h"

#include <cstdio>
#include <memory>

namespace xq::tool {

namespace {

void PrintGame(const GameRecord& record, bool finished) {
    std::printf("fen %s\n", WriteFen(record.Start, record.FirstSide).c_str());
    auto game = std::make_unique<Game>();
    static_cast<Position&>(*game) = record.Start;
    game->ClearHistory();
    int ply = 0;
    for (const RecordMove& m : record.Main.Moves) {
        game->FindKings();
        const std::string text = ToUtf8(DescribeMove(*game, m.From, m.To));
        std::printf("%d. %s %s\n", ++ply, text.c_str(), MoveName(m.From, m.To).c_str());
        game->MovePiece(m.From, m.To);
    }
    if (finished) std::printf("END. after %d plies\n", ply);
}

} // namespace

int RecordCommand(Args args) {
    if (args.size() != 1) return Fail("usage: xqtool record FILE");
    const std::string& path = args[0];
    auto bytes = ReadFileBytes(path, RecordFileLimit);
    if (!bytes) return Fail(bytes.Error());
    const RecordsRead read = ReadRecords(*bytes);
    for (std::size_t i = 0; i < read.Games.size(); ++i) {
        const bool last = i + 1 == read.Games.size();
        if (read.Games.size() > 1) std::printf("game %zu\n", i + 1);
        PrintGame(read.Games[i], !(last && read.FaultInGame));
    }
    if (!read.Fault.empty()) return Fail(path + ": " + read.Fault);
    return 0;
}

} // namespace xq::tool
