// The external engine's client against scripted engines: a good one, one that
// dies, one that cheats, one that says nothing, and one that is not there.
#include "engine/tick_clock.h"
#include "game/fen.h"
#include "level_thinker.h"
#include "uci_thinker.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace {

// Stands in for the middle level: answers at once with a fixed move.
class FallbackEngine : public xq::Thinker {
  public:
    int Starts = 0;
    void Prepare(std::function<void()> done) override { done(); }
    void Start(const xq::Game&, bool, xq::ThinkTicks&,
               std::function<void(xq::ComputerMove)> done) override {
        ++Starts;
        done({1, 20});
    }
    void Stop() override {}
};

// The start position after Red's h2e2, the computer (Black, code 0) at the top to move.
std::unique_ptr<xq::Game> AfterCentralCannon() {
    auto game = std::make_unique<xq::Game>();
    static_cast<xq::Position&>(*game) = xq::ParseFen(xq::StartFen)->Board;
    const int from = xq::ParseSquareName("h2"), to = xq::ParseSquareName("e2");
    game->PushHistory(from, to, -1);
    game->MovePiece(from, to);
    return game;
}

} // namespace

class UciThinkerTest : public QObject {
    Q_OBJECT

    QTemporaryDir Dir;

    // A shell script engine; `reply` is the line it sends for "go".
    QString Engine(const QString& name, const QString& body) {
        const QString path = Dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(("#!/bin/sh\n" + body).toUtf8());
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        return path;
    }
    QString Speaking(const QString& name, const QString& bestmove) {
        return Engine(name, "log=\"$0.log\"\n"
                            "while read -r line; do\n"
                            "  echo \"$line\" >> \"$log\"\n"
                            "  case \"$line\" in\n"
                            "    uci) echo 'id name Fake'; echo 'option name UCI_Variant type "
                            "combo default chess var xiangqi'; echo uciok ;;\n"
                            "    isready) echo readyok ;;\n"
                            "    go*) echo 'info depth 1'; echo '" +
                                bestmove +
                                "' ;;\n"
                                "    quit) exit 0 ;;\n"
                                "  esac\n"
                                "done\n");
    }

    struct Outcome {
        bool Called = false;
        xq::ComputerMove Move;
        bool FellBack = false;
        int FallbackStarts = 0;
    };

    Outcome Think(const QString& command, int allowanceMs = 5000) {
        FallbackEngine fallback;
        xq::UciThinker thinker(command.toStdString(), fallback, 50, allowanceMs);
        Outcome out;
        thinker.FellBack = [&out] { out.FellBack = true; };
        xq::ThinkTicks ticks{5};
        auto game = AfterCentralCannon();
        thinker.Start(*game, false, ticks, [&out](xq::ComputerMove m) {
            out.Called = true;
            out.Move = m;
        });
        // The answer comes through the event loop (the process's signals, the watchdog).
        QDeadlineTimer deadline(allowanceMs + 5000);
        while (!out.Called && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        out.FallbackStarts = fallback.Starts;
        return out;
    }

  private slots:
    void PlaysTheEnginesMoveWithRanksFromOne() {
        const QString engine = Speaking("good", "bestmove h10g8 ponder h1g3");
        const Outcome out = Think(engine);
        QVERIFY(out.Called);
        QCOMPARE(out.Move.From, xq::ParseSquareName("h9"));
        QCOMPARE(out.Move.To, xq::ParseSquareName("g7"));
        QVERIFY(!out.FellBack);
        QFile log(engine + ".log");
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString sent = QString::fromUtf8(log.readAll());
        QVERIFY(sent.contains("setoption name UCI_Variant value xiangqi"));
        QVERIFY2(sent.contains("position fen rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/"
                               "RNBAKABNR w - - 0 1 moves h3e3"),
                 qPrintable(sent));
        QVERIFY(sent.contains("go movetime 50"));
    }

    void FallsBackWhenTheEngineFails_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("missing") << Dir.filePath("no-such-engine");
        QTest::newRow("dies") << Engine("dies", "read -r line\nexit 3\n");
        QTest::newRow("illegal move") << Speaking("cheat", "bestmove a1a2");
        QTest::newRow("garbage") << Speaking("garbage", "bestmove zz");
        QTest::newRow("silent") << Engine("silent", "while read -r line; do :; done\n");
    }
    void FallsBackWhenTheEngineFails() {
        QFETCH(QString, command);
        const Outcome out = Think(command, 1500);
        QVERIFY(out.Called);
        QVERIFY(out.FellBack);
        QCOMPARE(out.FallbackStarts, 1);
        QCOMPARE(out.Move.From, 1);
        QCOMPARE(out.Move.To, 20);
    }

    void PlaysWithFairyStockfish() {
        const std::string command(xq::DefaultUciEngine);
        if (!xq::UciThinker::Installed(command)) QSKIP("fairy-stockfish is not installed");
        const Outcome out = Think(QString::fromStdString(command), 20000);
        QVERIFY(out.Called);
        QVERIFY(!out.FellBack);
        auto game = AfterCentralCannon();
        QVERIFY(game->IsLegalMove(out.Move.From, out.Move.To, xq::Black));
    }

    // Each level answers with a legal move for the computer at the top.
    void LevelsEachPlayALegalMove() {
        std::vector<std::function<void()>> posted;
        std::mutex lock;
        xq::LevelThinker levels(
            [&](std::function<void()> task) {
                std::lock_guard guard(lock);
                posted.push_back(std::move(task));
            },
            Speaking("level3", "bestmove h10g8").toStdString(),
            Dir.filePath("absent.dat").toStdString());
        auto runPosted = [&] {
            std::vector<std::function<void()>> tasks;
            {
                std::lock_guard guard(lock);
                tasks.swap(posted);
            }
            for (auto& t : tasks) t();
        };
        bool prepared = false;
        levels.Prepare([&] { prepared = true; });
        QDeadlineTimer deadline(20000);
        while (!prepared && !deadline.hasExpired()) {
            runPosted();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        QVERIFY(prepared);
        QVERIFY(levels.LevelAvailable(xq::MiddleLevel));
        for (int level : {xq::FirstLevel, xq::MiddleLevel, xq::TopLevel}) {
            levels.SetLevel(level);
            QCOMPARE(levels.Level(), level);
            // The first level stops on the ticks of the window's timer.
            xq::ThinkTicks ticks{0};
            xq::TickClock clock(ticks);
            auto game = AfterCentralCannon();
            std::optional<xq::ComputerMove> move;
            levels.Start(*game, false, ticks, [&](xq::ComputerMove m) { move = m; });
            deadline = QDeadlineTimer(30000);
            while (!move && !deadline.hasExpired()) {
                runPosted();
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            }
            QVERIFY2(move.has_value(), qPrintable(QString::number(level)));
            QVERIFY2(game->IsLegalMove(move->From, move->To, xq::Black),
                     qPrintable(QString::number(level)));
        }
        levels.SetLevel(7);
        QCOMPARE(levels.Level(), xq::FirstLevel);
    }

    void InstalledLooksTheProgramUp() {
        QVERIFY(xq::UciThinker::Installed("sh -c true"));
        QVERIFY(!xq::UciThinker::Installed(Dir.filePath("absent").toStdString()));
        QVERIFY(!xq::UciThinker::Installed(""));
    }
};

QTEST_GUILESS_MAIN(UciThinkerTest)
#include "uci_thinker_test.moc"
