// xqtool record FILE.cnc: the start position of a game record as FEN, then
// each ply with its Chinese move text and its ICCS squares.
#include "commands.h"
#include "options.h"

#include "game/fen.h"
#include "records/move_text.h"
#include "records/record_file.h"
#include "text/codec.h"

#include <cstdio>
#include <memory>

namespace xq::tool {

namespace {

// ICCS names assume Red at the bottom; a record keeps its writer's orientation.
int Upright(int square, bool turned) {
    return turned ? 89 - square : square;
}

} // namespace

int RecordCommand(Args args) {
    if (args.size() != 1) return Fail("usage: xqtool record FILE.cnc");
    const std::string& path = args[0];
    auto text = ReadRecordFile(path);
    if (!text) return Fail(text.Error());

    auto game = std::make_unique<Game>();
    game->ClearBoard();
    i32 cursor = 1;
    if (!PlaceRecordPosition(*game, *text, cursor))
        return Fail(path + ": shorter than a position (90 characters)");
    game->CountPieces();
    const bool turned = game->BottomSide() == Black;

    Position upright = *game;
    if (turned) upright.RotateBoard();
    i16 first = Red;
    if (text->size() >= 91) {
        const int from = static_cast<signed char>((*text)[90]) - PlyByteOffset;
        if (IsSquare(from) && !game->IsEmpty(from)) first = game->BoardColor[from];
    }
    std::printf("fen %s\n", WriteFen(upright, first).c_str());

    for (int ply = 1;; ++ply) {
        if (AtRecordEnd(*text, cursor)) {
            std::printf("END. after %d plies\n", ply - 1);
            return 0;
        }
        std::string moveText;
        int from = -1, to = -1;
        if (static_cast<std::size_t>(cursor) + 1 <= text->size()) {
            from = static_cast<signed char>((*text)[static_cast<std::size_t>(cursor) - 1]) -
                   PlyByteOffset;
            to =
                static_cast<signed char>((*text)[static_cast<std::size_t>(cursor)]) - PlyByteOffset;
            game->FindKings();
            moveText = ToUtf8(DescribeMove(*game, from, to));
        }
        if (ReplayStep(*game, *text, cursor) == ReplayOutcome::Refused)
            return Fail(path + ": no readable move at character " + std::to_string(cursor));
        std::printf("%d. %s %s\n", ply, moveText.c_str(),
                    MoveName(Upright(from, turned), Upright(to, turned)).c_str());
    }
}

} // namespace xq::tool
