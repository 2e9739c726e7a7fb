// XQF files from arbitrary bytes.
//
// Input: when it begins with "XQ" it is the whole file; otherwise its first
// 32 bytes place the pieces, byte 32 says who moves first, and the rest are
// the move records after a version-1.0 header. Besides the sanitizers, it
// checks that a fault names a byte offset inside the file, that the moves
// kept before a fault and a game read whole are legal in turn, and that a
// game read whole goes through PGN and back unchanged.
#include "fuzz_support.h"

#include "records/pgn.h"
#include "records/xqf.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace xq;
using xq::fuzz::Check;

std::string FileOf(std::string_view input) {
    if (input.substr(0, 2) == "XQ") return std::string(input);
    std::string file(XqfHeaderSize, '\0');
    file[0] = 'X';
    file[1] = 'Q';
    file[2] = 10;
    for (std::size_t i = 0; i < 32; ++i) file[0x10 + i] = i < input.size() ? input[i] : '\xFF';
    file[0x32] = input.size() > 32 ? static_cast<char>(input[32] & 1) : 0;
    if (input.size() > 33) file.append(input.substr(33));
    return file;
}

bool LegalInTurn(const GameRecord& g) {
    auto game = std::make_unique<Game>();
    static_cast<Position&>(*game) = g.Start;
    game->ClearHistory();
    i16 side = g.FirstSide;
    for (const RecordMove& m : g.Main.Moves) {
        game->FindKings();
        if (game->BoardColor[m.From] != side || !game->IsLegalMove(m.From, m.To, side)) return false;
        game->PushHistory(m.From, m.To, -1);
        game->MovePiece(m.From, m.To);
        side = static_cast<i16>(1 - side);
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = FileOf(xq::fuzz::Bytes(data, size));
    const XqfRead read = ReadXqf(file);
    if (!read.Ok()) {
        constexpr std::string_view Prefix = "byte offset ";
        Check(read.Fault.substr(0, Prefix.size()) == Prefix);
        const long at = std::strtol(read.Fault.c_str() + Prefix.size(), nullptr, 10);
        Check(at >= 0 && static_cast<std::size_t>(at) <= file.size());
    }
    Check(LegalInTurn(read.Game));
    if (read.Ok()) {
        const PgnGames again = ReadPgn(WritePgn(read.Game, Notation::Wxf));
        Check(!again.Fault && again.Games.size() == 1);
        Check(SameLines(again.Games[0].Main, read.Game.Main));
        Check(again.Games[0].Start.BoardToText() == read.Game.Start.BoardToText());
    }
    return 0;
}
