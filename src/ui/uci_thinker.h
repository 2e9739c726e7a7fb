#pragma once
// The strongest computer level ("高级"): an outside engine that speaks UCI or
// UCCI, Fairy-Stockfish by default. Three pieces, kept apart so that each can
// be tested alone:
// - UciSession (uci_session.h) speaks the protocol over any QIODevice (a
//   process's pipes, or a test's fake engine), never waiting for an answer;
// - EngineProcess owns the engine's process, started and quit without
//   waiting: "quit", then a timer kills it if it has not gone;
// - UciThinker puts them behind the Thinker interface. When the engine cannot
//   be started, dies, speaks nonsense or does not answer in time, it answers
//   "no move" with the fault and the process is retired; LevelThinker then
//   lets "中级" play.
#include "engine/thinker.h"
#include "uci_session.h"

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

class EngineProcess : public QObject {
    Q_OBJECT
  public:
    EngineProcess();
    // Kills a program that still runs (a SIGKILL, reaped at once).
    ~EngineProcess() override;

    // Starts `command` (the program and its arguments, split at spaces, a
    // quoted word kept whole);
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
    // Could not be started (NotStarted), crashed or ended (Died).
    void Failed(xq::EngineFault fault);

  private:
    QProcess Process;
    QTimer KillTimer;
    bool Retiring = false;
};

// An engine's session and, unless it speaks over a given device, its process:
// started at the first Session, let go without waiting.
class UciLink {
  public:
    // The engine's program; or a device whose other end is the engine, which
    // gets the threads and table of `engine`.
    explicit UciLink(OutsideEngine engine) : Engine(std::move(engine)) {}
    explicit UciLink(QIODevice& device, OutsideEngine engine = {})
        : Engine(std::move(engine)), FixedDevice(&device) {}
    // A process is retired, a device's engine told "quit".
    ~UciLink();
    UciLink(const UciLink&) = delete;
    UciLink& operator=(const UciLink&) = delete;

    // The session, with the engine started when it is not. `failed` runs (on
    // the event loop, maybe inside a slot of the session) when the process
    // cannot be started or ends, and when the session fails.
    UciSession& Session(int moveMs, int allowanceMs, QObject* context,
                        std::function<void(EngineFault)> failed);
    bool Started() const { return Talk != nullptr; }
    // The session of the running engine; null before the first Session and after Drop.
    UciSession* Current() { return Talk.get(); }
    // Lets the engine go: the session stops listening and goes later (this
    // may run inside one of its slots), the process is retired.
    void Drop();
    // Another engine (or other threads or table): a running one is let go.
    void Choose(OutsideEngine engine);
    const OutsideEngine& Chosen() const { return Engine; }
    // Whether the program exists and can be run.
    bool Installed() const;
    // How often the engine was started (greeted, over a device).
    int Launches() const { return LaunchCount; }

  private:
    OutsideEngine Engine;
    QIODevice* FixedDevice = nullptr;
    std::unique_ptr<EngineProcess> Process;
    std::unique_ptr<UciSession> Talk;
    int LaunchCount = 0;
};

class UciThinker : public QObject, public Thinker {
    Q_OBJECT
  public:
    // `engine`: the program (its arguments split at spaces), threads and table.
    // `startAllowanceMs`: how much longer than the move an answer may take.
    explicit UciThinker(OutsideEngine engine, int moveMs = UciMoveMs,
                        int startAllowanceMs = UciStartAllowanceMs);
    // The protocol over `device`, with no process: the engine is whatever
    // answers on the device's other end.
    UciThinker(QIODevice& device, int moveMs, int startAllowanceMs, OutsideEngine engine = {});
    ~UciThinker() override;

    // Whether the program exists and can be run (for enabling the level).
    static bool Installed(const std::string& command);
    bool LevelAvailable(int level) const override;

    void Prepare(std::function<void()> done) override;
    void Start(const Game& game, bool useBook, ThinkTicks& ticks,
               std::function<void(ComputerMove)> done) override;
    void Stop() override;
    void SetMoveBudget(int ms) override { BudgetMs = ms > 0 ? ms : 0; }
    // Takes effect at the next game, or at the next move when no engine runs.
    void ChooseOutsideEngine(const OutsideEngine& engine) override;
    void NewGame() override;

    // How often the engine was started (greeted, over a device).
    int Launches() const { return Link.Launches(); }

  private:
    void Fail(EngineFault fault);

    UciLink Link;
    OutsideEngine Chosen; // applied at the next game, or when no engine runs
    int MoveMs;
    int BudgetMs = 0; // the clock's budget for the next move; 0: MoveMs
    int StartAllowanceMs;
    std::function<void(ComputerMove)> Done;
    int Generation = 0; // drops a deferred failure of a request that was stopped
};

} // namespace xq
