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

// A game of a file found by its tags, its moves not read: Begin and End are
// where its text is in the listing's Utf8; Line and Column where it begins.
struct PgnHeading {
    std::vector<RecordTag> Tags;
    std::string Result = "*";
    std::size_t Begin = 0, End = 0;
    int Line = 1, Column = 1;
    std::string Tag(std::string_view name) const; // its value, or empty
};

struct PgnListing {
    std::string Utf8; // the file's text
    std::vector<PgnHeading> Games;
    // Where the listing stopped: a tag, comment or variation left open. A wrong
    // move is found only when its game is read.
    std::optional<PgnFault> Fault;
};

// Lists the games of the file's bytes much faster than reading them: a chooser
// can show a file of many thousand games at once.
PgnListing ListPgn(std::string_view bytes);
// One game of a listing read whole, its faults placed in the file.
PgnGames ReadListedPgn(const PgnListing& listing, std::size_t game);

// The game as PGN text (UTF-8): the tags, the moves in the notation asked,
// comments and variations kept, lines of at most 80 columns.
std::string WritePgn(const GameRecord& record, Notation notation = Notation::Chinese);

// Whether the bytes look like PGN: a tag pair, or moves in a notation.
bool LooksLikePgn(std::string_view bytes);

} // namespace xq
