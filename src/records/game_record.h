#pragma once
// One game as record files carry it: tags, the start position, the main line
// with comments, annotations and variations. The program's own .cnc records
// and the books' records are turned into it and back; PGN and XQF files are
// read into it. Positions have Red at the bottom; texts are UTF-8.
#include "game/game.h"
#include "game/result.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace xq {

struct RecordLine;

struct RecordMove {
    int From = 0;
    int To = 0;
    std::vector<int> Nags;                // $1.. and the !, ? marks
    std::string Comment;                  // after the move
    std::vector<RecordLine> Alternatives; // lines played instead of this move
};

struct RecordLine {
    std::string Comment; // before the line's first move
    std::vector<RecordMove> Moves;
};

struct RecordTag {
    std::string Name;
    std::string Value;
    friend bool operator==(const RecordTag&, const RecordTag&) = default;
};

struct GameRecord {
    std::vector<RecordTag> Tags; // in the order read; FEN and SetUp are kept in Start
    Position Start;              // Red at the bottom, kings found, pieces counted
    i16 FirstSide = Red;
    RecordLine Main;
    std::string Result = "*"; // 1-0, 0-1, 1/2-1/2 or *

    GameRecord();
    // The value of a tag, or empty.
    std::string Tag(std::string_view name) const;
    void SetTag(std::string_view name, std::string value);
    bool StartsFromInitial() const;
};

// The moves of the main line, as they are played from the start.
std::vector<std::pair<int, int>> MainLineMoves(const GameRecord& record);

// A game on the record's start, the main line played up to plies (all of it
// when plies is negative), kings found.
std::unique_ptr<Game> PlayedGame(const GameRecord& record, int plies = -1);

// A .cnc record text (its 90-character position, the plies and "END.");
// a record saved with Black at the bottom is turned upright. Fails naming the
// character where a ply cannot be played.
Result<GameRecord> RecordFromCnc(std::string_view text);
// The .cnc text of the main line, Red at the bottom.
Result<std::string> CncFromRecord(const GameRecord& record);

// A book record with its alternatives.
Result<GameRecord> RecordFromBook(std::string_view bookRecord);
// The book record text of a game with its variations, so that the research
// room studies it like a book: moves as codes, alternatives as branches.
// Comments and annotations are not carried. Fails when a move has no code or
// the record grows past what a book record holds.
Result<std::string> BookFromRecord(const GameRecord& record);

// A comment as records keep it: without surrounding blanks, and with "}" written
// as the full-width "｝", since a PGN comment cannot hold its closing brace.
std::string RecordComment(std::string_view text);

// Same moves, alternatives, comments and annotations, line by line.
bool SameLines(const RecordLine& a, const RecordLine& b);

} // namespace xq
