#pragma once
// XQF game files, read only, in their first version (1.0), whose layout is
// publicly described:
//
//   0x000  "XQ", then the version byte (10 for 1.0; later versions encrypt
//          the pieces and moves with keys kept in the header)
//   0x010  32 bytes: where each piece stands, Red's sixteen then Black's, in
//          the order chariot, horse, elephant, advisor, king, advisor,
//          elephant, horse, chariot, cannon, cannon, five pawns; each byte is
//          file * 10 + rank (file 0..8 from Red's left, rank 0..9 from Red's
//          side), anything above 89 for a piece that is not on the board
//   0x032  who moves first (0 Red, 1 Black); 0x033 the result (0 unknown,
//          1 Red won, 2 Black won, 3 drawn)
//   0x050  title, 0x150 event, 0x190 date, 0x1A0 site, 0x1B0 Red's player,
//          0x1C0 Black's player: each a length byte and GBK text
//   0x400  the move records, depth first: 4 bytes (from + 24, to + 24, a tag
//          whose high nibble says a next move follows and whose low nibble
//          says an alternative to this move follows its line, one spare
//          byte), a 32-bit little-endian comment length, the comment (GBK).
//          The first record stands for the start and carries its comment.
#include "records/game_record.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace xq {

inline constexpr std::size_t XqfHeaderSize = 1024;

struct XqfRead {
    GameRecord Game;   // the moves before a fault when Fault is set
    std::string Fault; // "byte offset N: ..." or empty
    bool Ok() const { return Fault.empty(); }
};

bool LooksLikeXqf(std::string_view bytes);
XqfRead ReadXqf(std::string_view bytes);

} // namespace xq
