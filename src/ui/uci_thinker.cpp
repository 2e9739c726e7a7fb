#include "uci_thinker.h"

#include "engine/uci_text.h"
#include "game/fen.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace xq {

namespace {

QStringList Words(const std::string& command) {
    return QString::fromStdString(command).split(' ', Qt::SkipEmptyParts);
}

} // namespace

UciThinker::UciThinker(std::string command, Thinker& fallback, int moveMs, int startAllowanceMs)
    : Command(std::move(command)), Fallback(fallback), MoveMs(moveMs),
      StartAllowanceMs(startAllowanceMs) {
    Watchdog.setSingleShot(true);
    connect(&Watchdog, &QTimer::timeout, this, [this] { GiveUp(); });
}

UciThinker::~UciThinker() {
    Watchdog.stop();
    if (Process) {
        Process->disconnect(this);
        Write("quit");
        if (!Process->waitForFinished(300)) {
            Process->kill();
            Process->waitForFinished(1000);
        }
    }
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

void UciThinker::Prepare(std::function<void()> done) {
    // The engine starts with the first move asked of it.
    if (done) done();
}

void UciThinker::Write(const std::string& line) {
    if (!Process || Process->state() != QProcess::Running) return;
    const std::string out = line + "\n";
    Process->write(out.data(), static_cast<qint64>(out.size()));
}

void UciThinker::Launch() {
    QStringList words = Words(Command);
    if (words.isEmpty()) {
        GiveUp();
        return;
    }
    Process = std::make_unique<QProcess>();
    Process->setProcessChannelMode(QProcess::SeparateChannels);
    Process->setStandardErrorFile(QProcess::nullDevice());
    connect(Process.get(), &QProcess::readyReadStandardOutput, this, [this] { ReadLines(); });
    // A crash, a missing program or an exit while the game goes on.
    connect(Process.get(), &QProcess::errorOccurred, this, [this](QProcess::ProcessError) {
        if (State != Phase::Off) GiveUp();
    });
    connect(Process.get(), &QProcess::finished, this, [this] {
        if (State != Phase::Off) GiveUp();
    });
    State = Phase::Greeting;
    RanksFromOne = false;
    StaleAnswers = 0;
    // The greeting goes out once the program runs; before that there is no one to read it.
    connect(Process.get(), &QProcess::started, this, [this] { Write("uci"); });
    const QString program = words.takeFirst();
    Process->start(program, words);
}

void UciThinker::Start(const Game& game, bool useBook, ThinkTicks& ticks,
                       std::function<void(ComputerMove)> done) {
    Request = std::make_unique<Game>(game);
    RequestBook = useBook;
    RequestTicks = &ticks;
    Done = std::move(done);
    UsingFallback = false;
    ticks.store(0);
    if (!Process || State == Phase::Off) {
        Launch();
        Watchdog.start(MoveMs + StartAllowanceMs);
        return;
    }
    Watchdog.start(MoveMs + StartAllowanceMs);
    if (State == Phase::Ready) SendGo();
}

void UciThinker::SendGo() {
    if (!Request) return;
    Write(UciPositionCommand(*Request, RanksFromOne));
    Write("go movetime " + std::to_string(MoveMs));
    State = Phase::Thinking;
}

void UciThinker::Stop() {
    Watchdog.stop();
    if (UsingFallback) Fallback.Stop();
    UsingFallback = false;
    if (State == Phase::Thinking) {
        Write("stop");
        ++StaleAnswers;
        State = Phase::Ready;
    }
    Request.reset();
    Done = nullptr;
}

void UciThinker::ReadLines() {
    while (Process && Process->canReadLine()) {
        QByteArray raw = Process->readLine(4096).trimmed();
        Handle(raw.toStdString());
    }
    // A line longer than any UCI line: the program speaks something else.
    if (Process && Process->bytesAvailable() > 65536) GiveUp();
}

void UciThinker::Handle(const std::string& line) {
    if (line.rfind("option name UCI_Variant", 0) == 0) RanksFromOne = true;
    switch (State) {
    case Phase::Greeting:
        if (line == "uciok") {
            if (RanksFromOne) Write("setoption name UCI_Variant value xiangqi");
            Write("isready");
            State = Phase::Readying;
        }
        break;
    case Phase::Readying:
        if (line == "readyok") {
            State = Phase::Ready;
            if (Request) SendGo();
        }
        break;
    case Phase::Thinking:
    case Phase::Ready:
        if (line.rfind("bestmove", 0) != 0) break;
        if (StaleAnswers > 0) {
            --StaleAnswers;
            break;
        }
        if (State != Phase::Thinking || !Request) break;
        {
            State = Phase::Ready;
            Watchdog.stop();
            const std::string move = line.size() > 9 ? line.substr(9, line.find(' ', 9) - 9) : "";
            ComputerMove answer;
            if (move != "(none)") {
                const auto iccs = FromEngineMove(move, RanksFromOne);
                const int from = iccs ? ParseSquareName(iccs->substr(0, 2)) : -1;
                const int to = iccs ? ParseSquareName(iccs->substr(2, 2)) : -1;
                // The engine's word is not taken for the rules.
                if (from < 0 || to < 0 || !Request->IsLegalMove(from, to, 0)) {
                    GiveUp();
                    return;
                }
                answer = {from, to};
            }
            auto done = std::move(Done);
            Request.reset();
            if (done) done(answer);
        }
        break;
    case Phase::Off:
        break;
    }
}

// The engine failed: it is ended, and the request goes to the fallback.
void UciThinker::GiveUp() {
    Watchdog.stop();
    State = Phase::Off;
    if (Process) {
        Process->disconnect(this);
        Process->kill();
        Process->waitForFinished(1000);
        Process.release()->deleteLater();
    }
    if (!Request || !Done || UsingFallback) return;
    UsingFallback = true;
    if (FellBack) FellBack();
    auto game = std::move(Request);
    Fallback.Start(*game, RequestBook, *RequestTicks, std::move(Done));
}

} // namespace xq
