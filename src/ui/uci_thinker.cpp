#include "uci_thinker.h"

#include "engine/uci_text.h"
#include "game/fen.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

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
    StaleAnswers = 0;
    Write("uci");
    ReadLines(); // whatever came before the greeting
}

void UciSession::Think(const Game& game) {
    Request = std::make_unique<Game>(game);
    Watchdog.start(MoveMs + AllowanceMs);
    if (State == Phase::Ready) SendGo();
}

void UciSession::SendGo() {
    if (!Request) return;
    Write(UciPositionCommand(*Request, RanksFromOne));
    Write("go movetime " + std::to_string(MoveMs));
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

// ---- UciThinker -------------------------------------------------------------

UciThinker::UciThinker(std::string command, int moveMs, int startAllowanceMs)
    : Command(std::move(command)), MoveMs(moveMs), StartAllowanceMs(startAllowanceMs) {}

UciThinker::UciThinker(QIODevice& device, int moveMs, int startAllowanceMs)
    : FixedDevice(&device), MoveMs(moveMs), StartAllowanceMs(startAllowanceMs) {}

UciThinker::~UciThinker() {
    // A process is told by Retire; a device only through the session.
    if (Session && !Process) Session->Quit();
    if (Session) Session->Detach();
    Session.reset();
    EngineProcess::Retire(std::move(Process));
}

bool UciThinker::Installed(const std::string& command) {
    const QStringList words = Words(command);
    if (words.isEmpty()) return false;
    const QString program = words.front();
    if (program.contains('/')) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable();
    }
    return !QStandardPaths::findExecutable(program).isEmpty();
}

bool UciThinker::LevelAvailable(int level) const {
    return level == TopLevel && (FixedDevice || Installed(Command));
}

void UciThinker::Prepare(std::function<void()> done) {
    // The engine starts with the first move asked of it.
    if (done) done();
}

void UciThinker::Launch() {
    ++LaunchCount;
    QIODevice* device = FixedDevice;
    if (!device) {
        Process = std::make_unique<EngineProcess>();
        device = &Process->Device();
    }
    Session = std::make_unique<UciSession>(*device, MoveMs, StartAllowanceMs);
    Session->Answered = [this](ComputerMove answer) {
        auto done = std::move(Done);
        Done = nullptr;
        if (done) done(answer);
    };
    Session->Failed = [this] { Fail(); };
    if (!Process) {
        Session->Open();
        return;
    }
    // The greeting goes out once the program runs; before that no one reads it.
    connect(Process.get(), &EngineProcess::Started, Session.get(), &UciSession::Open);
    connect(Process.get(), &EngineProcess::Failed, this, [this] { Fail(); });
    Process->Start(Command);
}

void UciThinker::Start(const Game& game, bool, ThinkTicks& ticks,
                       std::function<void(ComputerMove)> done) {
    ++Generation;
    Done = std::move(done);
    ticks.store(0);
    if (!Session) Launch();
    if (Session) {
        Session->SetMoveMs(BudgetMs > 0 ? BudgetMs : MoveMs);
        Session->Think(game);
    }
}

void UciThinker::Stop() {
    ++Generation;
    Done = nullptr;
    if (Session) Session->Stop();
}

// The engine failed: it is retired without waiting, and the request, if any,
// is answered with no move, later, from the event loop.
void UciThinker::Fail() {
    if (Session) {
        Session->Detach();
        Session.release()->deleteLater(); // this may run inside one of its slots
    }
    EngineProcess::Retire(std::move(Process));
    auto done = std::move(Done);
    Done = nullptr;
    if (!done) return;
    QTimer::singleShot(0, this, [this, generation = Generation, done] {
        if (generation == Generation) done({});
    });
}

} // namespace xq
