#pragma once
// Any record file the program reads, told apart by its content: the
// program's own .cnc records, PGN, XQF and a FEN position.
#include "records/game_record.h"

#include <string>
#include <string_view>
#include <vector>

namespace xq {

enum class RecordFormat { Unknown, Cnc, Pgn, Xqf, Fen };

std::string_view RecordFormatName(RecordFormat format); // "cnc", "PGN", "XQF", "FEN"

// The format the bytes are in, from their content alone.
RecordFormat DetectRecordFormat(std::string_view bytes);

struct RecordsRead {
    RecordFormat Format = RecordFormat::Unknown;
    std::vector<GameRecord> Games;
    // Why reading stopped, naming the place (line and column, byte offset or
    // character); empty when everything was read. With FaultInGame the last
    // game holds the moves before the fault.
    std::string Fault;
    bool FaultInGame = false;
    bool Ok() const { return Fault.empty() && !Games.empty(); }
};

// Reads every game of the bytes, in whichever format they are.
RecordsRead ReadRecords(std::string_view bytes);

// The largest record file the program reads.
inline constexpr std::size_t RecordFileLimit = 64u << 20;

} // namespace xq
