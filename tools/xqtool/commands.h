#pragma once
// The subcommands of xqtool; each lives in its own source file.
#include "options.h"

namespace xq::tool {

int PerftCommand(Args args);
int Big5Command(Args args);
int RecordCommand(Args args);
int ConvertCommand(Args args);
int BookCommand(Args args);
int ThinkCommand(Args args);
int UciCommand(Args args);
int JudgeCommand(Args args);

} // namespace xq::tool
