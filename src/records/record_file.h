#pragma once
// Game record files (*.cnc): the start position as 90 board characters, two
// bytes per ply (square + 30 each), then "END.". Every byte lies in 30..119,
// so the file never holds a line end.
#include "game/game.h"
#include "game/result.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace xq {

inline constexpr int PlyByteOffset = 30;
inline constexpr int PlyByteLast = PlyByteOffset + SquareCount - 1; // 119
inline constexpr std::size_t RecordReadLimit = 2999;
inline constexpr std::string_view RecordEnd = "END.";
// 1-based place of the first token, right after the position.
inline constexpr i32 FirstTokenCursor = SquareCount + 1;

// One ply as stored: the from and to squares, each + 30.
struct PlyCode {
    char From;
    char To;
};
PlyCode MakePlyCode(BoardMove move);

// The whole record text. A record saved while a book position is studied
// passes no plies. Fails when the position is not 90 characters or a ply
// names a square off the board.
// A note may follow "END.": readers stop at "END." and never see it. It must
// keep to the record's bytes (30..119); a note that does not is left out.
Result<std::string> GameRecordText(std::string_view startPosition,
                                   std::span<const HistoryEntry> plies, std::string_view note = {});

// Writes the record to path through a temporary file renamed into place, so
// a failure never leaves a half-written record. Gives the bytes written.
Result<std::size_t> SaveRecordFile(const std::string& path, std::string_view startPosition,
                                   std::span<const HistoryEntry> plies, std::string_view note = {});

// The record's characters: up to and including the first line feed, at most
// 2999 of them. Anything but a regular file (a FIFO, a device, a directory)
// is refused at once, without waiting for it.
Result<std::string> ReadRecordFile(const std::string& path);

// Places the first 90 characters on the board (unknown characters leave their
// squares alone) and sets cursor to the first token. A text shorter than the
// position changes no square and gives false.
bool PlaceRecordPosition(Position& board, std::string_view text, i32& cursor);

// True when the four characters at the 1-based cursor are "END.".
bool AtRecordEnd(std::string_view text, i32 cursor);

// The ply at the 1-based cursor when it can be played on the board: both
// bytes in 30..119, from an occupied square to another square. Nothing
// otherwise, and nothing at "END.".
std::optional<BoardMove> PlayablePly(const Position& board, std::string_view text, i32 cursor);

enum class ReplayOutcome {
    End,      // the cursor stands on "END."; nothing played
    Moved,    // a ply was played onto an empty square
    Captured, // a ply was played and took a piece
    Refused,  // no readable ply at the cursor; nothing changed
};

// Whether a ply of a record may be played: a legal move of the piece's side,
// the other side than the last ply's.
bool PlyObeysRules(Game& game, int from, int to);

// Plays the ply at cursor on the board, pushing it on the game's history with
// its record position, and moves cursor past it. The ply must obey the rules
// (PlyObeysRules); otherwise nothing changes.
ReplayOutcome ReplayStep(Game& game, std::string_view text, i32& cursor);

// Replays plies until "END.": the number played, or a failure when a ply
// cannot be read or there are more than maxPlies.
Result<int> ReplayToEnd(Game& game, std::string_view text, i32& cursor, int maxPlies);

} // namespace xq
