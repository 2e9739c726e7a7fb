#pragma once
// The strongest computer level ("高级"): an outside UCI engine, Fairy-Stockfish
// by default. Three pieces, kept apart so that each can be tested alone:
// - UciSession speaks the protocol over any QIODevice (a process's pipes, or
//   a test's fake engine), never waiting for an answer;
// - EngineProcess owns the engine's process, started and quit without
//   waiting: "quit", then a timer kills it if it has not gone;
// - UciThinker puts them behind the Thinker interface. When the engine cannot
//   be started, dies, speaks nonsense or does not answer in time, it answers
//   "no move" and the process is retired; LevelThinker then lets "中级" play.
#include "engine/thinker.h"
#include "engine/uci_text.h"

#include <QObject>
#include <QProcess>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

namespace xq {

inline constexpr std::string_view DefaultUciEngine = "/usr/games/fairy-stockfish";
inline constexpr int UciMoveMs = 3000;
inline constexpr int UciStartAllowanceMs = 10000;
inline constexpr int UciQuitGraceMs = 2000;

class UciSession : public QObject {
    Q_OBJECT
  public:
    // `device` is the engine's end and must outlive the session.
    // `allowanceMs`: how much longer than the move an answer may take.
    UciSession(QIODevice& device, int moveMs, int allowanceMs);

    // Greets the engine; called once the device is open.
    void Open();
    // Asks for side code 0's move in `game`. `Answered` then gets the
    // engine's move, or no move for "(none)", "0000" or a move it cannot read
    // (the rules are checked by the caller).
    void Think(const Game& game);
    // The time of the next Think ("go movetime").
    void SetMoveMs(int ms) { MoveMs = ms; }
    // Asks for the engine's best lines in `game` (side code 0 to move, as for
    // Think): `lines` of them when the engine has "MultiPV", for `timeMs`, or
    // until Stop with 0. `Informed` gets every line it reports, `Answered`
    // its move at the end. While it searches without end, a silence longer
    // than the allowance is a failure.
    void Analyse(const Game& game, int lines, int timeMs);
    // Sends "stop" to a running search; its late bestmove is skipped.
    void Stop();
    void Quit();
    // Stops listening: a session being thrown away must not read lines meant
    // for the next one on the same device.
    void Detach();

    std::function<void(ComputerMove)> Answered;
    std::function<void(const UciInfo&)> Informed;
    // The engine speaks something else, or did not answer in time.
    std::function<void()> Failed;

  private:
    enum class Phase { Greeting, Readying, Ready, Thinking };
    void ReadLines();
    void Handle(const std::string& line);
    void SendGo();
    void Write(const std::string& line);
    void Fail();

    QIODevice& Device;
    int MoveMs;
    int AllowanceMs;
    QTimer Watchdog;
    Phase State = Phase::Greeting;
    bool RanksFromOne = false;
    bool HasMultiPv = false;
    int StaleAnswers = 0; // bestmoves still to come for stopped searches
    std::unique_ptr<Game> Request;
    // The request is an analysis of this many lines (0: a move), for AnalysisMs (0: no end).
    int AnalysisLines = 0;
    int AnalysisMs = 0;
};

class EngineProcess : public QObject {
    Q_OBJECT
  public:
    EngineProcess();
    // Kills a program that still runs (a SIGKILL, reaped at once).
    ~EngineProcess() override;

    // Starts `command` (the program and its arguments, split at spaces);
    // Started or Failed follow later.
    void Start(const std::string& command);
    QIODevice& Device() { return Process; }
    bool Running() const { return Process.state() != QProcess::NotRunning; }

    // Asks the program to go ("quit", then end of input) and kills it if it
    // has not gone after `graceMs`; the object deletes itself once the
    // program has ended, and goes with the application at the latest.
    static void Retire(std::unique_ptr<EngineProcess> process, int graceMs = UciQuitGraceMs);

  signals:
    void Started();
    // Could not be started, crashed or ended.
    void Failed();

  private:
    QProcess Process;
    QTimer KillTimer;
    bool Retiring = false;
};

// An engine's session and, unless it speaks over a given device, its process:
// started at the first Session, let go without waiting.
class UciLink {
  public:
    // `command`: the program and its arguments, split at spaces; or a device
    // whose other end is the engine.
    explicit UciLink(std::string command) : Command(std::move(command)) {}
    explicit UciLink(QIODevice& device) : FixedDevice(&device) {}
    // A process is retired, a device's engine told "quit".
    ~UciLink();
    UciLink(const UciLink&) = delete;
    UciLink& operator=(const UciLink&) = delete;

    // The session, with the engine started when it is not. `failed` runs (on
    // the event loop, maybe inside a slot of the session) when the process
    // cannot be started or ends, and when the session fails.
    UciSession& Session(int moveMs, int allowanceMs, QObject* context,
                        std::function<void()> failed);
    bool Started() const { return Talk != nullptr; }
    // The session of the running engine; null before the first Session and after Drop.
    UciSession* Current() { return Talk.get(); }
    // Lets the engine go: the session stops listening and goes later (this
    // may run inside one of its slots), the process is retired.
    void Drop();
    // Whether the program exists and can be run.
    bool Installed() const;
    // How often the engine was started (greeted, over a device).
    int Launches() const { return LaunchCount; }

  private:
    std::string Command;
    QIODevice* FixedDevice = nullptr;
    std::unique_ptr<EngineProcess> Process;
    std::unique_ptr<UciSession> Talk;
    int LaunchCount = 0;
};

class UciThinker : public QObject, public Thinker {
    Q_OBJECT
  public:
    // `command`: the program and its arguments, split at spaces.
    // `startAllowanceMs`: how much longer than the move an answer may take.
    explicit UciThinker(std::string command, int moveMs = UciMoveMs,
                        int startAllowanceMs = UciStartAllowanceMs);
    // The protocol over `device`, with no process: the engine is whatever
    // answers on the device's other end.
    UciThinker(QIODevice& device, int moveMs, int startAllowanceMs);
    ~UciThinker() override;

    // Whether the program exists and can be run (for enabling the level).
    static bool Installed(const std::string& command);
    bool LevelAvailable(int level) const override;

    void Prepare(std::function<void()> done) override;
    void Start(const Game& game, bool useBook, ThinkTicks& ticks,
               std::function<void(ComputerMove)> done) override;
    void Stop() override;
    void SetMoveBudget(int ms) override { BudgetMs = ms > 0 ? ms : 0; }

    // How often the engine was started (greeted, over a device).
    int Launches() const { return Link.Launches(); }

  private:
    void Fail();

    UciLink Link;
    int MoveMs;
    int BudgetMs = 0; // the clock's budget for the next move; 0: MoveMs
    int StartAllowanceMs;
    std::function<void(ComputerMove)> Done;
    int Generation = 0; // drops a deferred failure of a request that was stopped
};

} // namespace xq
