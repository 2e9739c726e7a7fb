#include "uci_thinker.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>

namespace xq {

namespace {

// The program and its arguments: split at spaces, with quotes around a path that has them.
QStringList Words(const std::string& command) {
    return QProcess::splitCommand(QString::fromStdString(command));
}

} // namespace

// ---- EngineProcess ----------------------------------------------------------

EngineProcess::EngineProcess() {
    Process.setProcessChannelMode(QProcess::SeparateChannels);
    Process.setStandardErrorFile(QProcess::nullDevice());
    KillTimer.setSingleShot(true);
    connect(&KillTimer, &QTimer::timeout, this, [this] { Process.kill(); });
    connect(&Process, &QProcess::started, this, &EngineProcess::Started);
    connect(&Process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (Retiring) {
            if (!Running()) deleteLater();
            return;
        }
        // A program that started and fails ends too: "finished" tells of it,
        // after its last output was read.
        if (error == QProcess::FailedToStart) emit Failed(EngineFault::NotStarted);
    });
    connect(&Process, &QProcess::finished, this, [this] {
        if (Retiring)
            deleteLater();
        else
            emit Failed(EngineFault::Died);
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
        QTimer::singleShot(0, this, [this] { emit Failed(EngineFault::NotStarted); });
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
    const QStringList words = Words(Engine.Command);
    if (words.isEmpty()) return false;
    const QString program = words.front();
    if (program.contains('/')) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable();
    }
    return !QStandardPaths::findExecutable(program).isEmpty();
}

void UciLink::Choose(OutsideEngine engine) {
    if (engine == Engine) return;
    Drop();
    Engine = std::move(engine);
}

UciSession& UciLink::Session(int moveMs, int allowanceMs, QObject* context,
                             std::function<void(EngineFault)> failed) {
    if (Talk) return *Talk;
    ++LaunchCount;
    QIODevice* device = FixedDevice;
    if (!device) {
        Process = std::make_unique<EngineProcess>();
        device = &Process->Device();
    }
    Talk = std::make_unique<UciSession>(*device, moveMs, allowanceMs, Engine);
    Talk->Failed = failed;
    if (!Process) {
        Talk->Open();
        return *Talk;
    }
    // The greeting goes out once the program runs; before that no one reads it.
    QObject::connect(Process.get(), &EngineProcess::Started, Talk.get(), &UciSession::Open);
    // An end in the greeting may be a program that is no engine: the session knows.
    QObject::connect(Process.get(), &EngineProcess::Failed, context,
                     [this, failed = std::move(failed)](EngineFault fault) {
                         if (fault == EngineFault::Died && Talk) fault = Talk->Ended();
                         failed(fault);
                     });
    Process->Start(Engine.Command);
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

UciThinker::UciThinker(OutsideEngine engine, int moveMs, int startAllowanceMs)
    : Link(engine), Chosen(std::move(engine)), MoveMs(moveMs), StartAllowanceMs(startAllowanceMs) {}

UciThinker::UciThinker(QIODevice& device, int moveMs, int startAllowanceMs, OutsideEngine engine)
    : Link(device, engine), Chosen(std::move(engine)), MoveMs(moveMs),
      StartAllowanceMs(startAllowanceMs) {}

UciThinker::~UciThinker() = default;

bool UciThinker::Installed(const std::string& command) {
    return UciLink(command).Installed();
}

bool UciThinker::LevelAvailable(int level) const {
    if (level != TopLevel) return false;
    // The engine chosen for later may not be the one running.
    return Chosen.Command == Link.Chosen().Command ? Link.Installed() : UciLink(Chosen).Installed();
}

void UciThinker::ChooseOutsideEngine(const OutsideEngine& engine) {
    // A game under way keeps the engine it has; the next starts the new one.
    Chosen = engine;
}

void UciThinker::NewGame() {
    if (!Done) Link.Choose(Chosen);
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
    if (!Link.Started()) Link.Choose(Chosen);
    const bool fresh = !Link.Started();
    UciSession& session =
        Link.Session(MoveMs, StartAllowanceMs, this, [this](EngineFault fault) { Fail(fault); });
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
// is answered with no move and the fault, later, from the event loop.
void UciThinker::Fail(EngineFault fault) {
    Link.Drop();
    auto done = std::move(Done);
    Done = nullptr;
    if (!done) return;
    ComputerMove none;
    none.Fault = fault;
    QTimer::singleShot(0, this, [this, generation = Generation, done, none] {
        if (generation == Generation) done(none);
    });
}

} // namespace xq
