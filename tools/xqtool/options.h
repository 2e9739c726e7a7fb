#pragma once
// Shared argument handling of the xqtool subcommands.
#include "game/fen.h"
#include "game/game.h"
#include "game/result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace xq::tool {

using Args = std::vector<std::string>;

// Takes "--name value" out of args; empty when absent.
std::string TakeOption(Args& args, const std::string& name);
// Takes a "--name" flag out of args.
bool TakeFlag(Args& args, const std::string& name);

// The position of --fen FEN or --board BOARDTEXT [--side red|black], or the
// start position; turned so that the side to move can be searched in the
// engine's frame (Red at the bottom), with the kings found and pieces counted.
struct ToolPosition {
    Position Board;
    i16 SideToMove = Red;
};
Result<ToolPosition> TakePosition(Args& args);

// A FEN as the tools read it: well formed, no more pieces of a kind than a
// side starts with, each where its kind may stand, and a position a game can
// reach (the kings not facing, the side not to move not in check).
Result<FenPosition> ReadFen(std::string_view fen);

int Fail(const std::string& message);

// The opening book the tools read: "openbook.dat" in the current directory,
// else the one beside the tool.
std::filesystem::path ToolBookPath();

} // namespace xq::tool
