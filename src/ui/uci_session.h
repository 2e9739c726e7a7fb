#pragma once
// The conversation with "高级"'s outside engine over any QIODevice (a process's
// pipes, or a test's fake engine), never waiting for an answer. Two protocols:
// - UCI, in both ways xiangqi engines use it: squares a0-i9 when the engine
//   has no "UCI_Variant" option, a1-i10 (and "setoption name UCI_Variant value
//   xiangqi") when it has one;
// - UCCI: "ucci"/"ucciok", squares a0-i9, options without "name"/"value",
//   "go time" instead of "go movetime", "nobestmove" for no move.
// "uci" goes first; a program that has not answered with "uciok" or anything
// UCI-like after a short probe, or whose first lines speak of UCCI, is asked
// "ucci".
#include "engine/thinker.h"
#include "engine/uci_text.h"

#include <QObject>
#include <QTimer>

#include <climits>
#include <functional>
#include <memory>
#include <string>

class QIODevice;

namespace xq {

// The longest wait for "uciok" before "ucci" is tried, and after it before a
// program that only spoke nonsense is given up.
inline constexpr int UciProbeMs = 2000;

class UciSession : public QObject {
    Q_OBJECT
  public:
    enum class Protocol { Uci, Ucci };

    // `device` is the engine's end and must outlive the session.
    // `allowanceMs`: how much longer than the move an answer may take.
    // `engine`: the threads and table it gets when it offers them.
    UciSession(QIODevice& device, int moveMs, int allowanceMs, OutsideEngine engine = {});

    // Greets the engine; called once the device is open.
    void Open();
    // Asks for side code 0's move in `game`. `Answered` then gets the
    // engine's move, or no move for "(none)", "0000", "nobestmove" or a move
    // it cannot read (the rules are checked by the caller).
    void Think(const Game& game);
    // The time of the next Think.
    void SetMoveMs(int ms) { MoveMs = ms; }
    // Asks for the engine's best lines in `game` (side code 0 to move, as for
    // Think): `lines` of them when the engine has "MultiPV", for `timeMs`, or
    // until Stop with 0. `Informed` gets every line it reports, `Answered`
    // its move at the end. While it searches without end, a silence longer
    // than the allowance is a failure.
    void Analyse(const Game& game, int lines, int timeMs);
    // Sends "stop" to a running search; its late answer is skipped.
    void Stop();
    void Quit();
    // Stops listening: a session being thrown away must not read lines meant
    // for the next one on the same device.
    void Detach();

    // The protocol the engine answered in (UCI until it answered "ucciok").
    Protocol Speaks() const { return Ucci ? Protocol::Ucci : Protocol::Uci; }
    // The engine's output ended: what is left of it is read, and the end
    // means that a program that ended before its greeting, having said only
    // things no engine says, is no engine; any other died.
    EngineFault Ended();

    std::function<void(ComputerMove)> Answered;
    std::function<void(const UciInfo&)> Informed;
    // The engine speaks something else, ended, or did not answer in time.
    std::function<void(EngineFault)> Failed;

  private:
    enum class Phase { Greeting, Readying, Ready, Thinking };
    // An option the engine offers, with its bounds when it is a number.
    struct Offer {
        bool Offered = false;
        long long Min = LLONG_MIN, Max = LLONG_MAX;
    };
    void ReadLines();
    void Handle(std::string line);
    void Greet(const std::string& line);
    void NoteOption(const std::string& line);
    void Probe();
    // The wait for a greeting's answer: a quarter of the allowance, at most UciProbeMs.
    int ProbeMs() const;
    void Greeted();
    void SetOption(const std::string& name, const std::string& value);
    void SendGo();
    std::string GoFor(int ms) const;
    void Answer(const std::string& move);
    void Write(const std::string& line);
    void Fail(EngineFault fault);
    // A silence in the greeting: nonsense so far makes it no engine.
    EngineFault SilenceFault() const;

    QIODevice& Device;
    int MoveMs;
    int AllowanceMs;
    OutsideEngine Engine;
    QTimer Watchdog;
    QTimer ProbeTimer;
    Phase State = Phase::Greeting;
    bool Ucci = false;
    bool AskedUcci = false;
    bool HeardProtocol = false; // "id", "option" or an "ok" line
    bool HeardOther = false;    // lines no engine says in its greeting
    bool RanksFromOne = false;
    bool Milliseconds = false; // UCCI times in ms ("usemillisec")
    Offer Variant, MultiPv, Threads, Hash, Millisec;
    int StaleAnswers = 0; // answers still to come for stopped searches
    std::unique_ptr<Game> Request;
    // The request is an analysis of this many lines (0: a move), for AnalysisMs (0: no end).
    int AnalysisLines = 0;
    int AnalysisMs = 0;
};

} // namespace xq
