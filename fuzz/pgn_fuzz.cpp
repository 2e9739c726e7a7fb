// PGN files from arbitrary bytes.
//
// Besides the sanitizers, it checks that a fault names a place inside the
// text, that every game read whole is written in each notation and reads back
// with the same moves, alternatives, comments, annotations and start, and
// that the reader of any record file agrees with the PGN reader.
#include "fuzz_support.h"

#include "records/pgn.h"
#include "records/record_formats.h"

#include <cstddef>
#include <cstdint>

namespace {

using namespace xq;
using xq::fuzz::Check;

int CountMoves(const RecordLine& line) {
    int n = 0;
    for (const RecordMove& m : line.Moves) {
        ++n;
        for (const RecordLine& a : m.Alternatives) n += CountMoves(a);
    }
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = xq::fuzz::Bytes(data, size);
    const PgnGames read = ReadPgn(bytes);
    if (read.Fault) {
        Check(read.Fault->Line >= 1 && read.Fault->Column >= 1);
        Check(static_cast<std::size_t>(read.Fault->Line) <= size + 1);
        Check(!read.Fault->What.empty());
    }
    const std::size_t whole = read.Games.size() - (read.FaultInGame ? 1 : 0);
    for (std::size_t i = 0; i < whole && i < 4; ++i) {
        const GameRecord& game = read.Games[i];
        if (CountMoves(game.Main) > 200) continue;
        for (Notation n : {Notation::Chinese, Notation::Iccs, Notation::Wxf}) {
            const PgnGames again = ReadPgn(WritePgn(game, n));
            Check(!again.Fault && again.Games.size() == 1);
            const GameRecord& back = again.Games[0];
            Check(SameLines(back.Main, game.Main));
            Check(back.Start.BoardToText() == game.Start.BoardToText());
            Check(back.FirstSide == game.FirstSide && back.Result == game.Result);
        }
    }
    // The listing finds the games the reader reads, and reading a listed game
    // gives the same game.
    const PgnListing list = ListPgn(bytes);
    if (!read.Fault) {
        Check(!list.Fault && list.Games.size() == read.Games.size());
        for (std::size_t i = 0; i < list.Games.size() && i < 4; ++i) {
            Check(list.Games[i].Tags == read.Games[i].Tags);
            const PgnGames one = ReadListedPgn(list, i);
            Check(!one.Fault && one.Games.size() == 1);
            Check(SameLines(one.Games[0].Main, read.Games[i].Main));
        }
    } else if (list.Fault) {
        // What stops the listing stops the reader at the same place or before.
        Check(read.Fault->Line < list.Fault->Line ||
              (read.Fault->Line == list.Fault->Line && read.Fault->Column <= list.Fault->Column));
    }
    if (DetectRecordFormat(bytes) == RecordFormat::Pgn) {
        const RecordsRead any = ReadRecords(bytes);
        Check(any.Games.size() == read.Games.size());
        Check(any.Fault.empty() == !read.Fault.has_value() || (any.Games.empty() && !any.Fault.empty()));
    }
    return 0;
}
