/*
 * Options are parsed by removal: a subcommand takes the names it knows out of its argument vector,
 * and what remains is positional words or something it must refuse. TakePosition builds on this to
 * turn a board text or a FEN into a board and a side to move. The board text is checked here step
 * by step, while a FEN is left to its parser. Errors come back as Result values, which the
 * subcommands hand to Fail for the message and exit status.
 */
#include "options.h"

#include "game/fen.h"
#include "game/position_check.h"

#include <algorithm>
#include <iostream>

namespace xq::tool {

// Only the first occurrence is taken, with the next word as its value whatever it looks like. A
// name in last place stays in args and reads as absent.
std::string TakeOption(Args& args, const std::string& name) {
    auto it = std::find(args.begin(), args.end(), name);
    if (it == args.end() || it + 1 == args.end()) return {};
    std::string value = *(it + 1);
    args.erase(it, it + 2);
    return value;
}

bool TakeFlag(Args& args, const std::string& name) {
    auto it = std::find(args.begin(), args.end(), name);
    if (it == args.end()) return false;
    args.erase(it);
    return true;
}

Result<FenPosition> ReadFen(std::string_view fen) {
    return ParseFen(fen);
}

// --board wins over --fen, and --side counts only with --board, since a FEN names its own side.
Result<ToolPosition> TakePosition(Args& args) {
    using R = Result<ToolPosition>;
    const std::string fen = TakeOption(args, "--fen");
    const std::string board = TakeOption(args, "--board");
    const std::string side = TakeOption(args, "--side");
    ToolPosition out;
    if (!board.empty()) {
        if (board.size() != SquareCount)
            return R::Failure("a board text has exactly 90 characters");
        for (char c : board) {
            i16 s = 0;
            i16 k = 0;
            if (!CharPiece(c, s, k))
                return R::Failure(std::string("bad board text character '") + c + "'");
        }
        out.Board.TextToBoard(board);
        out.Board.CountPieces();
        // A king square alone proves nothing, so the piece standing there is checked too.
        if (out.Board.BoardKind[out.Board.KingSquare[0]] != King ||
            out.Board.BoardKind[out.Board.KingSquare[1]] != King)
            return R::Failure("the board text needs a king in each palace");
        // Turning the board moves both kings, so their squares are found again.
        if (out.Board.BottomSide() == Black) {
            out.Board.RotateBoard();
            out.Board.FindKings();
        }
        if (auto why = UnreachableReason(out.Board)) return R::Failure(*why);
        if (side == "black")
            out.SideToMove = Black;
        else if (side.empty() || side == "red")
            out.SideToMove = Red;
        else
            return R::Failure("--side takes red or black");
        // This check depends on whose turn it is, so it follows the reading of --side.
        if (const PositionFault fault = PositionFaultOf(out.Board, out.SideToMove);
            fault != PositionFault::None)
            return R::Failure("the board cannot occur in a game: " +
                              std::string(PositionFaultReason(fault)));
        return out;
    }
    auto parsed = ReadFen(fen.empty() ? std::string(StartFen) : fen);
    if (!parsed) return R::Failure(parsed.Error());
    out.Board = parsed->Board;
    out.SideToMove = parsed->SideToMove;
    return out;
}

int Fail(const std::string& message) {
    std::cerr << "xqtool: " << message << '\n';
    return 2;
}

} // namespace xq::tool
