/*
 * Drives an engine through greeting, option setup and searches as a state machine fed by the
 * device's signals. Open() writes the greeting, Greet() collects the options on offer, Greeted()
 * sets them and asks isready, and readyok releases a request that was waiting. Think() and
 * Analyse() may therefore come before the engine is ready: the position waits in Request. Stop()
 * frees the session at once and counts the answer still owed in StaleAnswers, so replies are
 * matched to searches by order alone. Watchdog bounds the wait for an answer, ProbeTimer that for
 * the greeting.
 */
#include "uci_session.h"

#include "game/fen.h"

#include <QIODevice>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace xq {

namespace {

// Longer than any protocol line: the program speaks something else.
constexpr qint64 LongestLine = 65536;

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The number after " key " in an option line, if any.
std::optional<long long> Bound(std::string_view line, std::string_view key) {
    // With spaces on both sides the key matches only as a whole word: "... min 1 max 512" gives
    // 512 for max. A value that is no number or overflows counts as no bound.
    const std::string word = " " + std::string(key) + " ";
    const std::size_t at = line.find(word);
    if (at == std::string_view::npos) return std::nullopt;
    std::string_view rest = line.substr(at + word.size());
    long long n = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
    if (error != std::errc()) return std::nullopt;
    return n;
}

// UCCI scores are bare numbers; the UCI reader wants "cp" before them.
std::string UciScore(std::string line) {
    const std::size_t at = line.find(" score ");
    if (at == std::string::npos) return line;
    // Past the 7 characters of " score ": "score 31" becomes "score cp 31", while "score cp 31"
    // and "score mate 3" go on with a letter and stay as they are.
    const std::size_t value = at + 7;
    if (value < line.size() && (std::isdigit(static_cast<unsigned char>(line[value])) ||
                                line[value] == '-' || line[value] == '+'))
        line.insert(value, "cp ");
    return line;
}

} // namespace

int UciSession::ProbeMs() const {
    // An allowance of 10000 ms gives 2000, 400 gives 100, and below 4 the wait is still 1 ms.
    return std::min(UciProbeMs, std::max(AllowanceMs / 4, 1));
}

UciSession::UciSession(QIODevice& device, int moveMs, int allowanceMs, OutsideEngine engine)
    : Device(device), MoveMs(moveMs), AllowanceMs(allowanceMs), Engine(std::move(engine)) {
    Watchdog.setSingleShot(true);
    ProbeTimer.setSingleShot(true);
    connect(&Watchdog, &QTimer::timeout, this,
            [this] { Fail(State == Phase::Greeting ? SilenceFault() : EngineFault::NoAnswer); });
    connect(&ProbeTimer, &QTimer::timeout, this, [this] { Probe(); });
    connect(&Device, &QIODevice::readyRead, this, [this] { ReadLines(); });
    // A process's output closes when it ends; a test's device when it says so.
    connect(&Device, &QIODevice::readChannelFinished, this, [this] { Fail(Ended()); });
}

void UciSession::Write(const std::string& line) {
    if (!Device.isWritable()) return;
    const std::string out = line + "\n";
    Device.write(out.data(), static_cast<qint64>(out.size()));
}

void UciSession::Open() {
    State = Phase::Greeting;
    Ucci = AskedUcci = HeardProtocol = HeardOther = false;
    RanksFromOne = Milliseconds = false;
    Variant = MultiPv = Threads = Hash = Millisec = {};
    StaleAnswers = 0;
    Write("uci");
    // A slow engine still says something UCI-like in the probe's time.
    ProbeTimer.start(ProbeMs());
    ReadLines(); // whatever came before the greeting
}

EngineFault UciSession::Ended() {
    // Output still buffered may hold an "id" or "uciok" that shows it was an engine, so it is read
    // before the fault is chosen.
    ReadLines();
    return State == Phase::Greeting && HeardOther && !HeardProtocol ? EngineFault::NotAnEngine
                                                                    : EngineFault::Died;
}

EngineFault UciSession::SilenceFault() const {
    return HeardOther && !HeardProtocol ? EngineFault::NotAnEngine : EngineFault::NoAnswer;
}

// The first expiry tries the other greeting; the second gives up only on a program that said
// something foreign, and a silent one is left to Watchdog.
void UciSession::Probe() {
    if (State != Phase::Greeting || HeardProtocol) return;
    if (!AskedUcci) {
        AskedUcci = true;
        Write("ucci");
        ProbeTimer.start(ProbeMs());
        return;
    }
    // Both greetings went unanswered by anything an engine says.
    if (HeardOther) Fail(EngineFault::NotAnEngine);
}

void UciSession::Think(const Game& game) {
    Request = std::make_unique<Game>(game);
    AnalysisLines = 0;
    // Runs from the request, not from the go, so a greeting that hangs is caught too: 3000 ms for
    // the move and an allowance of 10000 give 13000.
    Watchdog.start(MoveMs + AllowanceMs);
    if (State == Phase::Ready) SendGo();
}

void UciSession::Analyse(const Game& game, int lines, int timeMs) {
    Request = std::make_unique<Game>(game);
    AnalysisLines = std::max(lines, 1);
    AnalysisMs = std::max(timeMs, 0);
    Watchdog.start(AnalysisMs + AllowanceMs);
    if (State == Phase::Ready) SendGo();
}

std::string UciSession::GoFor(int ms) const {
    if (!Ucci) return "go movetime " + std::to_string(ms);
    // The whole time for this one move; whole seconds unless the engine takes ms.
    const int time = Milliseconds ? ms : std::max(ms / 1000, 1);
    return "go time " + std::to_string(time) + " movestogo 1";
}

void UciSession::SendGo() {
    if (!Request) return;
    if (AnalysisLines > 0 && MultiPv.Offered)
        Write("setoption name MultiPV value " + std::to_string(AnalysisLines));
    Write(UciPositionCommand(*Request, RanksFromOne));
    if (AnalysisLines == 0)
        Write(GoFor(MoveMs));
    else if (AnalysisMs > 0)
        Write(GoFor(AnalysisMs));
    else
        Write(Ucci ? "go depth infinite" : "go infinite");
    State = Phase::Thinking;
}

void UciSession::Stop() {
    Watchdog.stop();
    if (State == Phase::Thinking) {
        Write("stop");
        ++StaleAnswers;
        // Ready at once, so the next search can go out before the engine has answered the stopped
        // one.
        State = Phase::Ready;
    }
    Request.reset();
}

void UciSession::Quit() {
    Stop();
    Write("quit");
}

void UciSession::Detach() {
    // The session may be deleted later, from the event loop, and until then a timer left running
    // could still fire.
    Watchdog.stop();
    ProbeTimer.stop();
    Device.disconnect(this);
    Answered = nullptr;
    Informed = nullptr;
    Failed = nullptr;
}

void UciSession::Fail(EngineFault fault) {
    Watchdog.stop();
    ProbeTimer.stop();
    Request.reset();
    if (Failed) Failed(fault);
}

void UciSession::ReadLines() {
    while (Device.canReadLine()) {
        const QByteArray raw = Device.readLine(LongestLine).trimmed();
        Handle(raw.toStdString());
    }
    // Only text without a line end is left here; more than 65536 bytes of it is no protocol line,
    // and waiting on would let the buffer grow.
    if (Device.bytesAvailable() > LongestLine) Fail(EngineFault::NotAnEngine);
}

void UciSession::NoteOption(const std::string& line) {
    // UCI: "option name NAME type ..."; UCCI: "option NAME type ...".
    std::string_view rest = std::string_view(line).substr(7);
    if (StartsWith(rest, "name ")) rest.remove_prefix(5);
    const std::string name = Lower(std::string(rest.substr(0, rest.find(" type "))));
    Offer offer{true};
    if (const auto min = Bound(line, "min")) offer.Min = *min;
    if (const auto max = Bound(line, "max")) offer.Max = *max;
    if (name == "uci_variant") Variant = offer;
    if (name == "multipv") MultiPv = offer;
    if (name == "threads") Threads = offer;
    if (name == "hash" || name == "hashsize") Hash = offer;
    if (name == "usemillisec") Millisec = offer;
}

void UciSession::Greet(const std::string& line) {
    if (line == "uciok" || line == "ucciok") {
        Ucci = line == "ucciok";
        HeardProtocol = true;
        Greeted();
        return;
    }
    if (StartsWith(line, "id ") || StartsWith(line, "option ")) {
        HeardProtocol = true;
        if (StartsWith(line, "option ")) NoteOption(line);
        return;
    }
    if (line.empty()) return;
    // A program that names UCCI before it has said anything UCI is asked at once.
    if (!HeardProtocol && !AskedUcci && Lower(line).find("ucci") != std::string::npos) {
        AskedUcci = true;
        Write("ucci");
        ProbeTimer.start(ProbeMs());
    }
    HeardOther = true;
}

void UciSession::SetOption(const std::string& name, const std::string& value) {
    Write(Ucci ? "setoption " + name + " " + value : "setoption name " + name + " value " + value);
}

void UciSession::Greeted() {
    ProbeTimer.stop();
    const auto within = [](int wanted, const Offer& offer) {
        // A wanted 64 with bounds 1 to 32 gives 32. Bounds the wrong way round are passed over, as
        // std::clamp needs the lower one first.
        const long long n =
            offer.Min <= offer.Max ? std::clamp<long long>(wanted, offer.Min, offer.Max) : wanted;
        return std::to_string(n);
    };
    if (!Ucci && Variant.Offered) {
        RanksFromOne = true;
        SetOption("UCI_Variant", "xiangqi");
    }
    if (Ucci && Millisec.Offered) {
        Milliseconds = true;
        SetOption("usemillisec", "true");
    }
    if (Engine.Threads > 0 && Threads.Offered)
        SetOption(Ucci ? "threads" : "Threads", within(Engine.Threads, Threads));
    if (Engine.HashMegabytes > 0 && Hash.Offered)
        SetOption(Ucci ? "hashsize" : "Hash", within(Engine.HashMegabytes, Hash));
    // Asked after the options, so that readyok tells they have been taken in before the first
    // search starts.
    Write("isready");
    State = Phase::Readying;
}

void UciSession::Handle(std::string line) {
    if (State == Phase::Greeting) {
        Greet(line);
        return;
    }
    if (State == Phase::Readying) {
        if (line == "readyok") {
            State = Phase::Ready;
            SendGo();
        }
        return;
    }
    if (StartsWith(line, "info ")) {
        // The lines of a stopped search come before its answer, and are not heard.
        if (StaleAnswers > 0 || State != Phase::Thinking || !Request || AnalysisLines == 0) return;
        // A search without end stays alive by speaking.
        if (AnalysisMs == 0) Watchdog.start(AllowanceMs);
        if (Ucci) line = UciScore(std::move(line));
        if (const auto info = ParseInfoLine(line, RanksFromOne); info && Informed) Informed(*info);
        return;
    }
    const bool none = line == "nobestmove";
    if (!none && !StartsWith(line, "bestmove")) return;
    // Answers come in the order of the searches. After a stop and a new go, the first bestmove
    // takes StaleAnswers from 1 to 0 and the next one is the new search's.
    if (StaleAnswers > 0) {
        --StaleAnswers;
        return;
    }
    if (State != Phase::Thinking || !Request) return;
    // "bestmove " is 9 characters: in "bestmove b2e2 ponder h9g7" the next space is at 13, so 4
    // characters are taken. Without a further space the rest of the line is the move.
    Answer(none || line.size() <= 9 ? std::string() : line.substr(9, line.find(' ', 9) - 9));
}

void UciSession::Answer(const std::string& move) {
    // Phase and request are settled before Answered runs, so the callback can ask for the next
    // search right away.
    State = Phase::Ready;
    Watchdog.stop();
    Request.reset();
    ComputerMove answer;
    if (const auto iccs = FromEngineMove(move, RanksFromOne)) {
        const BoardMove squares =
            MoveBetween(ParseSquareName(iccs->substr(0, 2)), ParseSquareName(iccs->substr(2, 2)));
        if (squares.IsMove()) answer = {squares};
    }
    if (Answered) Answered(answer);
}

} // namespace xq
