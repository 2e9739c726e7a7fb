#pragma once
// A UCI engine run as a child process over pipes, for the command-line tools
// and the match tool (the window has its own client on Qt's processes).
#include "engine/uci_text.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace xq::tool {

class UciPipe {
  public:
    // Starts the program (looked up on PATH when it has no slash); nothing when
    // it cannot be started.
    static std::unique_ptr<UciPipe> Launch(const std::vector<std::string>& command);
    ~UciPipe(); // asks it to quit, then kills it if it does not

    UciPipe(const UciPipe&) = delete;
    UciPipe& operator=(const UciPipe&) = delete;

    bool Send(const std::string& line);
    // The next line, or nothing when the engine has ended or the time is up.
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout);
    // Reads until a line starting with `prefix`; nothing on timeout or end.
    std::optional<std::string> WaitFor(const std::string& prefix,
                                       std::chrono::milliseconds timeout);

    // "uci" and the variant; true once the engine is ready. `options` are sent
    // as "setoption name N value V".
    bool Handshake(const std::vector<std::pair<std::string, std::string>>& options);
    // Whether the engine counts ranks from 1 (Fairy-Stockfish's xiangqi), seen
    // from its announcing a UCI_Variant option.
    bool RanksFromOne() const { return HasVariantOption; }
    // The score of the last "info" line with a line of the search, for the
    // side to move (a mate as +-(100000 - moves)); cleared by the caller.
    std::optional<int> LastScore;

  private:
    UciPipe() = default;
    int Pid = -1;
    int In = -1;  // we write
    int Out = -1; // we read
    std::string Buffer;
    bool HasVariantOption = false;
};


} // namespace xq::tool
