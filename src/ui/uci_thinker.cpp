#include "uci_thinker.h"

#include "engine/uci_text.h"
#include "game/fen.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>

namespace xq {

namespace {

QStringList Words(const std::string& command) {
    return QString::fromStdString(command).split(' ', Qt::SkipEmptyParts);
}

// Longer than any UCI line: the program speaks something else.
constexpr qint64 LongestLine = 65536;

} // namespace

// ---- UciSession -------------------------------------------------------------

UciSession::UciSession(QIODevice& device, int moveMs, int allowanceMs)
    : Device(device), MoveMs(moveMs), AllowanceMs(allowanceMs) {
    Watchdog.setSingleShot(true);
    connect(&Watchdog, &QTimer::timeout, this, [this] { Fail(); });
    connect(&Device, &QIODevice::readyRead, this, [this] { ReadLines(); });
}

void UciSession::Write(const std::string& line) {
    if (!Device.isWritable()) return;
    const std::string out = line + "\n";
    Device.write(out.data(), static_cast<qint64>(out.size()));
}

void UciSession::Open() {
    State = Phase::Greeting;
    RanksFromOne = false;
    HasMultiPv = false;
    StaleAnswers = 0;
    Write("uci");
    ReadLines(); // whatever came before the greeting
}

void UciSession::Think(const Game& game) {
    Request = std::make_unique<Game>(game);
    AnalysisLines = 0;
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

void UciSession::SendGo() {
    if (!Request) return;
    if (AnalysisLines > 0 && HasMultiPv)
        Write("setoption name MultiPV value " + std::to_string(AnalysisLines));
    Write(UciPositionCommand(*Request, RanksFromOne));
    if (AnalysisLines == 0)
        Write("go movetime " + std::to_string(MoveMs));
    else
        Write(AnalysisMs > 0 ? "go movetime " + std::to_string(AnalysisMs) : "go infinite");
    State = Phase::Thinking;
}

void UciSession::Stop() {
    Watchdog.stop();
    if (State == Phase::Thinking) {
        Write("stop");
        ++StaleAnswers;
        State = Phase::Ready;
    }
    Request.reset();
}

void UciSession::Quit() {
    Stop();
    Write("quit");
}

void UciSession::Detach() {
    Watchdog.stop();
    Device.disconnect(this);
    Answered = nullptr;
    Informed = nullptr;
    Failed = nullptr;
}

void UciSession::Fail() {
    Watchdog.stop();
    Request.reset();
    if (Failed) Failed();
}

void UciSession::ReadLines() {
    while (Device.canReadLine()) {
        const QByteArray raw = Device.readLine(LongestLine).trimmed();
        Handle(raw.toStdString());
    }
    if (Device.bytesAvailable() > LongestLine) Fail();
}

void UciSession::Handle(const std::string& line) {
    if (line.rfind("option name UCI_Variant", 0) == 0) RanksFromOne = true;
    if (line.rfind("option name MultiPV ", 0) == 0) HasMultiPv = true;
    switch (State) {
    case Phase::Greeting:
        if (line == "uciok") {
            if (RanksFromOne) Write("setoption name UCI_Variant value xiangqi");
            Write("isready");
            State = Phase::Readying;
        }
        return;
    case Phase::Readying:
        if (line == "readyok") {
            State = Phase::Ready;
            SendGo();
        }
        return;
    case Phase::Ready:
    case Phase::Thinking:
        break;
    }
    if (line.rfind("info ", 0) == 0) {
        // The lines of a stopped search come before its bestmove, and are not heard.
        if (StaleAnswers > 0 || State != Phase::Thinking || !Request || AnalysisLines == 0) return;
        // A search without end stays alive by speaking.
        if (AnalysisMs == 0) Watchdog.start(AllowanceMs);
        if (const auto info = ParseInfoLine(line, RanksFromOne); info && Informed) Informed(*info);
        return;
    }
    if (line.rfind("bestmove", 0) != 0) return;
    if (StaleAnswers > 0) {
        --StaleAnswers;
        return;
    }
    if (State != Phase::Thinking || !Request) return;
    State = Phase::Ready;
    Watchdog.stop();
    Request.reset();
    const std::string move = line.size() > 9 ? line.substr(9, line.find(' ', 9) - 9) : "";
    ComputerMove answer;
    if (const auto iccs = FromEngineMove(move, RanksFromOne)) {
        const BoardMove squares =
            MoveBetween(ParseSquareName(iccs->substr(0, 2)), ParseSquareName(iccs->substr(2, 2)));
        if (squares.IsMove()) answer = {squares};
    }
    if (Answered) Answered(answer);
}

// ---- EngineProcess ----------------------------------------------------------

EngineProcess::EngineProcess() {
    Process.setProcessChannelMode(QProcess::SeparateChannels);
    Process.setStandardErrorFile(QProcess::nullDevice());
    KillTimer.setSingleShot(true);
    connect(&KillTimer, &QTimer::timeout, this, [this] { Process.kill(); });
    connect(&Process, &QProcess::started, this, &EngineProcess::Started);
    connect(&Process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError) {
        if (Retiring) {
            if (!Running()) deleteLater();
            return;
        }
        emit Failed();
    });
    connect(&Process, &QProcess::finished, this, [this] {
        if (Retiring)
            deleteLater();
        else
            emit Failed();
    });
}

EngineProcess::~EngineProcess() {
    Process.disconnect(this);
    if (Running()) {
        Process.kill();
        Process.waitForFinished(100);
    }
}

void EngineProcess::Start(const std::string& command) {
    QStringList words = Words(command);
    if (words.isEmpty()) {
        QTimer::singleShot(0, this, &EngineProcess::Failed);
        return;
    }
    const QString program = words.takeFirst();
    Process.start(program, words);
}

void EngineProcess::Retire(std::unique_ptr<EngineProcess> process, int graceMs) {
    if (!process) return;
    EngineProcess* p = process.release();
    p->Retiring = true;
    p->disconnect(); // nobody hears of it any more
    p->setParent(QCoreApplication::instance());
    if (!p->Running()) {
        p->deleteLater();
        return;
    }
    p->Process.write("quit\n");
    p->Process.closeWriteChannel();
    p->KillTimer.start(graceMs);
}

// ---- UciLink ----------------------------------------------------------------

UciLink::~UciLink() {
    // A process is told by Retire; a device only through the session.
    if (Talk && !Process) Talk->Quit();
    if (Talk) Talk->Detach();
    Talk.reset();
    EngineProcess::Retire(std::move(Process));
}

bool UciLink::Installed() const {
    if (FixedDevice) return true;
    const QStringList words = Words(Command);
    if (words.isEmpty()) return false;
    const QString program = words.front();
    if (program.contains('/')) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable();
    }
    return !QStandardPaths::findExecutable(program).isEmpty();
}

UciSession& UciLink::Session(int moveMs, int allowanceMs, QObject* context,
                             std::function<void()> failed) {
    if (Talk) return *Talk;
    ++LaunchCount;
    QIODevice* device = FixedDevice;
    if (!device) {
        Process = std::make_unique<EngineProcess>();
        device = &Process->Device();
    }
    Talk = std::make_unique<UciSession>(*device, moveMs, allowanceMs);
    Talk->Failed = failed;
    if (!Process) {
        Talk->Open();
        return *Talk;
    }
    // The greeting goes out once the program runs; before that no one reads it.
    QObject::connect(Process.get(), &EngineProcess::Started, Talk.get(), &UciSession::Open);
    QObject::connect(Process.get(), &EngineProcess::Failed, context,
                     [failed = std::move(failed)] { failed(); });
    Process->Start(Command);
    return *Talk;
}

void UciLink::Drop() {
    if (Talk) {
        Talk->Detach();
        Talk.release()->deleteLater(); // this may run inside one of its slots
    }
    EngineProcess::Retire(std::move(Process));
}

// ---- UciThinker -------------------------------------------------------------

UciThinker::UciThinker(std::string command, int moveMs, int startAllowanceMs)
    : Link(std::move(command)), MoveMs(moveMs), StartAllowanceMs(startAllowanceMs) {}

UciThinker::UciThinker(QIODevice& device, int moveMs, int startAllowanceMs)
    : Link(device), MoveMs(moveMs), StartAllowanceMs(startAllowanceMs) {}

UciThinker::~UciThinker() = default;

bool UciThinker::Installed(const std::string& command) {
    return UciLink(command).Installed();
}

bool UciThinker::LevelAvailable(int level) const {
    return level == TopLevel && Link.Installed();
}

void UciThinker::Prepare(std::function<void()> done) {
    // The engine starts with the first move asked of it.
    if (done) done();
}

void UciThinker::Start(const Game& game, bool, ThinkTicks& ticks,
                       std::function<void(ComputerMove)> done) {
    ++Generation;
    Done = std::move(done);
    ticks.store(0);
    const bool fresh = !Link.Started();
    UciSession& session = Link.Session(MoveMs, StartAllowanceMs, this, [this] { Fail(); });
    if (fresh)
        session.Answered = [this](ComputerMove answer) {
            auto finished = std::move(Done);
            Done = nullptr;
            if (finished) finished(answer);
        };
    session.SetMoveMs(BudgetMs > 0 ? BudgetMs : MoveMs);
    session.Think(game);
}

void UciThinker::Stop() {
    ++Generation;
    Done = nullptr;
    if (UciSession* session = Link.Current()) session->Stop();
}

// The engine failed: it is retired without waiting, and the request, if any,
// is answered with no move, later, from the event loop.
void UciThinker::Fail() {
    Link.Drop();
    auto done = std::move(Done);
    Done = nullptr;
    if (!done) return;
    QTimer::singleShot(0, this, [this, generation = Generation, done] {
        if (generation == Generation) done({});
    });
}

} // namespace xq
