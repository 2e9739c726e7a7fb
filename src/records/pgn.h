#pragma once
// PGN files of xiangqi games: tags, moves in Chinese, ICCS or WXF notation
// (by [Format] or by their form), comments, variations, annotations, several
// games a file; in UTF-8, GBK or Big5.
#include "records/game_record.h"
#include "records/move_notation.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xq {

struct PgnFault {
    int Line = 0;   // 1-based, in the file
    int Column = 0; // 1-based, in characters
    std::string What;
    std::string Message() const; // "line L, column C: What"
};

struct PgnGames {
    // The games read. When Fault is set, reading stopped there, and the last
    // game holds the moves before the fault.
    std::vector<GameRecord> Games;
    std::optional<PgnFault> Fault;
    bool FaultInGame = false; // the last game is the one the fault is in
};

// Reads every game of the file's bytes.
PgnGames ReadPgn(std::string_view bytes);

// The game as PGN text (UTF-8): the tags, the moves in the notation asked,
// comments and variations kept, lines of at most 80 columns.
std::string WritePgn(const GameRecord& record, Notation notation = Notation::Chinese);

// Whether the bytes look like PGN: a tag pair, or moves in a notation.
bool LooksLikePgn(std::string_view bytes);

} // namespace xq
