#pragma once
// The strongest computer level ("高级"): an external UCI engine, Fairy-Stockfish
// by default, run as a child process. It gets the game's start and moves and a
// fixed time a move, and its "bestmove" is checked against the rules. When the
// engine cannot be started, dies, answers nonsense or does not answer in time,
// the move comes from the fallback thinker instead and `FellBack` is told.
#include "flow/ports.h"

#include <QObject>
#include <QProcess>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

namespace xq {

inline constexpr std::string_view DefaultUciEngine = "/usr/games/fairy-stockfish";
inline constexpr int UciMoveMs = 3000;

class UciThinker : public QObject, public Thinker {
    Q_OBJECT
  public:
    // `command`: the program and its arguments, split at spaces.
    // `startAllowanceMs`: how much longer than the move the first answer may take.
    UciThinker(std::string command, Thinker& fallback, int moveMs = UciMoveMs,
               int startAllowanceMs = 10000);
    ~UciThinker() override;

    // Whether the program exists and can be run (for enabling the level).
    static bool Installed(const std::string& command);

    std::function<void()> FellBack;

    void Prepare(std::function<void()> done) override;
    void Start(const Game& game, bool useBook, ThinkTicks& ticks,
               std::function<void(ComputerMove)> done) override;
    void Stop() override;

  private:
    enum class Phase { Off, Greeting, Readying, Ready, Thinking };
    void Launch();
    void ReadLines();
    void Handle(const std::string& line);
    void SendGo();
    void GiveUp();
    void Write(const std::string& line);

    std::string Command;
    Thinker& Fallback;
    int MoveMs;
    int StartAllowanceMs;
    std::unique_ptr<QProcess> Process;
    QTimer Watchdog;
    Phase State = Phase::Off;
    bool RanksFromOne = false;
    // Bestmoves still to come for searches that were stopped.
    int StaleAnswers = 0;
    bool UsingFallback = false;

    // The request being worked on.
    std::unique_ptr<Game> Request;
    bool RequestBook = false;
    ThinkTicks* RequestTicks = nullptr;
    std::function<void(ComputerMove)> Done;
};

} // namespace xq
