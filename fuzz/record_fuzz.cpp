// Game record texts from arbitrary bytes.
//
// Input: byte 0 sets the ply limit of the whole replay (times 16), bytes 1-2
// a stray cursor, the rest is the record text. Besides the sanitizers (no
// read outside the text), it checks each replayed ply against the bytes it
// came from and the board before it, that a whole replay agrees with the
// steps and saves back to the very record, that taking the plies back
// restores the start, and what reading the text from a file keeps.
#include "fuzz_support.h"

#include "records/record_file.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace {

using namespace xq;
using xq::fuzz::Check;

struct Board {
    std::array<i16, SquareCount> Color;
    std::array<i16, SquareCount> Kind;
    explicit Board(const Position& p) : Color(p.BoardColor), Kind(p.BoardKind) {}
    bool operator==(const Board&) const = default;
};

std::unique_ptr<Game> PlacedGame(std::string_view text, i32& cursor) {
    auto game = std::make_unique<Game>();
    game->ClearBoard();
    game->ClearHistory();
    const bool placed = PlaceRecordPosition(*game, text, cursor);
    Check(placed == (text.size() >= SquareCount));
    Check(cursor == FirstTokenCursor);
    if (!placed) Check(Board(*game) == Board(Position()));
    return game;
}

struct Steps {
    int Played = 0;
    bool Ended = false;     // stopped on "END."
    bool Restorable = true; // every capture took a piece of the other colour
    i32 Cursor = 0;
};

// Plays ply by ply, checking each one against the text and the board.
Steps StepThrough(Game& game, std::string_view text, i32 cursor) {
    Steps steps;
    for (;;) {
        const Board before(game);
        const i32 at = cursor;
        const i16 plyCount = game.PlyCount;
        const ReplayOutcome outcome = ReplayStep(game, text, cursor);
        if (outcome == ReplayOutcome::End || outcome == ReplayOutcome::Refused) {
            Check(cursor == at && game.PlyCount == plyCount && Board(game) == before);
            Check((outcome == ReplayOutcome::End) == AtRecordEnd(text, at));
            steps.Ended = outcome == ReplayOutcome::End;
            steps.Cursor = cursor;
            return steps;
        }
        // The ply is the two bytes at the cursor, inside the text.
        Check(at >= 1 && static_cast<std::size_t>(at) + 1 <= text.size());
        Check(cursor == at + 2);
        const int from =
            static_cast<unsigned char>(text[static_cast<std::size_t>(at) - 1]) - PlyByteOffset;
        const int to =
            static_cast<unsigned char>(text[static_cast<std::size_t>(at)]) - PlyByteOffset;
        Check(IsSquare(from) && IsSquare(to) && from != to);
        Check(before.Kind[static_cast<std::size_t>(from)] != Empty);
        const bool took = before.Kind[static_cast<std::size_t>(to)] != Empty;
        Check((outcome == ReplayOutcome::Captured) == took);
        if (took)
            steps.Restorable =
                steps.Restorable && before.Color[static_cast<std::size_t>(to)] ==
                                        1 - before.Color[static_cast<std::size_t>(from)];

        Check(game.PlyCount == plyCount + 1);
        const HistoryEntry& entry = game.MoveHistory[static_cast<std::size_t>(plyCount)];
        Check(entry.From == from && entry.To == to && entry.RecordPosition == at);
        Check(entry.Captured == before.Kind[static_cast<std::size_t>(to)]);

        Board expected = before;
        expected.Color[static_cast<std::size_t>(to)] = before.Color[static_cast<std::size_t>(from)];
        expected.Kind[static_cast<std::size_t>(to)] = before.Kind[static_cast<std::size_t>(from)];
        expected.Color[static_cast<std::size_t>(from)] = NoSide;
        expected.Kind[static_cast<std::size_t>(from)] = Empty;
        Check(Board(game) == expected);
        ++steps.Played;
    }
}

void CheckReplay(std::string_view text, int maxPlies) {
    i32 cursor = 0;
    auto stepped = PlacedGame(text, cursor);
    const Board start(*stepped);
    const Steps steps = StepThrough(*stepped, text, cursor);

    auto whole = PlacedGame(text, cursor);
    const auto played = ReplayToEnd(*whole, text, cursor, maxPlies);
    const bool shouldSucceed = steps.Ended && steps.Played <= maxPlies;
    Check(played.Ok() == shouldSucceed);
    if (!played.Ok()) return;

    Check(text.size() >= SquareCount);
    Check(*played == steps.Played && whole->PlyCount == steps.Played);
    Check(cursor == steps.Cursor && Board(*whole) == Board(*stepped));
    const std::span<const HistoryEntry> plies(whole->MoveHistory.data(),
                                              static_cast<std::size_t>(whole->PlyCount));
    for (const HistoryEntry& ply : plies) Check(IsSquare(ply.From) && IsSquare(ply.To));

    // Saved again, the replayed game is the record up to its "END.".
    const auto saved = GameRecordText(text.substr(0, SquareCount), plies);
    Check(saved.Ok());
    Check(*saved == text.substr(0, static_cast<std::size_t>(cursor) - 1 + RecordEnd.size()));

    if (steps.Restorable) {
        while (whole->PlyCount > 0) whole->PopHistory();
        Check(Board(*whole) == start);
    }
}

// A cursor from anywhere must never lead outside the text.
void CheckStrayCursor(std::string_view text, i32 cursor) {
    i32 unused = 0;
    auto game = PlacedGame(text, unused);
    const bool end = AtRecordEnd(text, cursor);
    Check(!end ||
          (cursor >= 1 && static_cast<std::size_t>(cursor) - 1 + RecordEnd.size() <= text.size()));
    StepThrough(*game, text, cursor);
}

void CheckFileRead(std::string_view text) {
    const auto path = fuzz::WriteScratchFile("record.cnc", text);
    const auto read = ReadRecordFile(path.string());
    Check(read.Ok());
    std::string_view expected = text.substr(0, RecordReadLimit);
    if (const std::size_t end = expected.find('\n'); end != std::string_view::npos)
        expected = expected.substr(0, end + 1);
    Check(*read == expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const int maxPlies = data[0] * 16;
    std::int16_t stray = 0;
    std::memcpy(&stray, data + 1, sizeof stray);
    const std::string_view text = fuzz::Bytes(data + 3, size - 3);
    CheckReplay(text, maxPlies);
    CheckStrayCursor(text, stray);
    CheckFileRead(text);
    return 0;
}
