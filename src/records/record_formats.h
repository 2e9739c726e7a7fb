#pragma once
// Any record file the program reads, told apart by its content: the
// program's own .cnc records, PGN, XQF and a FEN position.
#include "records/game_record.h"
#include "records/pgn.h"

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

// The games of a file listed for a choice before one is read whole: a PGN
// file's by their tags alone, in a small part of the time reading every game
// takes; the other formats hold one game, read at once.
class RecordList {
  public:
    explicit RecordList(std::string_view bytes);
    RecordFormat Format() const { return Whole.Format; }
    std::size_t Count() const;
    std::string Tag(std::size_t game, std::string_view name) const;
    std::string Result(std::size_t game) const;
    // Why listing stopped early or found nothing; the games before it are listed.
    std::string Fault() const;
    // One game read whole; Fault says why it cannot be.
    RecordsRead Read(std::size_t game) const;

  private:
    RecordsRead Whole; // the format, and the game of a format other than PGN
    PgnListing Pgn;
};

// The largest record file the program reads.
inline constexpr std::size_t RecordFileLimit = 64u << 20;

} // namespace xq
