// "高级": the UCI and UCCI protocols against fake engines on the other end of
// a device (no process), and against scripted engine programs: a good one, one
// that dies, one that cheats, one that says nothing, one that is no engine, one
// that is not there, and one that ignores "quit" while the UI thread's
// heartbeat is watched.
#include "engine/level_thinker.h"
#include "engine/tick_clock.h"
#include "fake_uci_engine.h"
#include "game/fen.h"
#include "uci_thinker.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QMetaObject>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <memory>
#include <optional>
#include <vector>

namespace {

using xq::testing::EventLoopPoster;
using xq::testing::FakeEngine;
using xq::testing::Spin;

// The start position after Red's h2e2, the computer (Black, code 0) at the top to move.
std::unique_ptr<xq::Game> AfterCentralCannon() {
    auto game = std::make_unique<xq::Game>();
    static_cast<xq::Position&>(*game) = xq::ParseFen(xq::StartFen)->Board;
    const int from = xq::ParseSquareName("h2"), to = xq::ParseSquareName("e2");
    game->PushHistory(from, to, -1);
    game->MovePiece(from, to);
    return game;
}

bool Legal(const xq::Game& game, xq::ComputerMove m) {
    auto probe = std::make_unique<xq::Game>(game);
    return probe->IsLegalMove(m.From, m.To, xq::Black);
}

// Greets like Fairy-Stockfish (ranks from one) and answers "go" with `bestmove`.
std::function<std::vector<std::string>(const std::string&)> Answering(std::string bestmove) {
    return [bestmove](const std::string& line) -> std::vector<std::string> {
        if (line == "uci")
            return {"id name Fake", "option name UCI_Variant type combo default chess var xiangqi",
                    "uciok"};
        if (line == "isready") return {"readyok"};
        if (line.rfind("go", 0) == 0) return {"info depth 1", bestmove};
        return {};
    };
}

// The engines the protocol table plays against, over a device.
enum class Kind {
    UciFromZero, // UCI, squares a0-i9, offers Threads and Hash
    UciFromOne,  // UCI with UCI_Variant: squares a1-i10; no Threads, no Hash
    Ucci,        // silent at "uci", answers "ucci"; offers ms, threads, a small table
    UcciNamed,   // names UCCI in its first line; times in seconds
    UcciNoMove,  // UCCI, "nobestmove" where there is a move
    NotAnEngine, // answers every line with nonsense
    Hangs,       // never answers
    Dies,        // ends at its first line
};

std::vector<std::string> Reply(Kind kind, xq::testing::FakeEngine& device,
                               const std::string& line) {
    const bool ucci = kind == Kind::Ucci || kind == Kind::UcciNamed || kind == Kind::UcciNoMove;
    switch (kind) {
    case Kind::NotAnEngine:
        return {"sh: " + line + ": not found"};
    case Kind::Hangs:
        return {};
    case Kind::Dies:
        device.Hangup();
        return {};
    default:
        break;
    }
    if (line == "uci" && kind == Kind::UciFromZero)
        return {"id name Flat", "option name Threads type spin default 1 min 1 max 512",
                "option name Hash type spin default 16 min 1 max 1024", "uciok"};
    if (line == "uci" && kind == Kind::UciFromOne)
        return {"id name Ranks", "option name UCI_Variant type combo default chess var xiangqi",
                "uciok"};
    if (line == "uci" && kind == Kind::UcciNamed) return {"this engine speaks UCCI only"};
    if (line == "ucci" && kind == Kind::UcciNamed) return {"id name Old", "ucciok"};
    if (line == "ucci" && ucci)
        return {"id name Eye", "option usemillisec type check default false",
                "option threads type spin min 0 max 32 default 0",
                "option hashsize type spin min 0 max 32 default 0", "ucciok"};
    if (line == "isready") return {"readyok"};
    if (line.rfind("go", 0) != 0) return {};
    if (kind == Kind::UcciNoMove) return {"nobestmove"};
    if (kind == Kind::UciFromOne) return {"info depth 1 score cp 10 pv h10g8", "bestmove h10g8"};
    return {"info depth 1 score 10 pv h9g7", "bestmove h9g7"};
}

// The levels with "高级" on a thinker the test gives; "中级" gets 50 ms a move.
struct Levels {
    xq::LevelThinker Thinker;
    xq::ThinkTicks Ticks{0};

    Levels(xq::Thinker& top, const QString& noBook)
        : Thinker(EventLoopPoster(), &top, noBook.toStdString(), xq::SearchLimits{0, 2}, 50) {
        bool prepared = false;
        Thinker.Prepare([&] { prepared = true; });
        Spin([&] { return prepared; }, 20000);
        Thinker.SetLevel(xq::TopLevel);
    }
    std::optional<xq::ComputerMove> Move(const xq::Game& game, int ms = 20000) {
        std::optional<xq::ComputerMove> move;
        Thinker.Start(game, false, Ticks, [&](xq::ComputerMove m) { move = m; });
        Spin([&] { return move.has_value(); }, ms);
        return move;
    }
};

} // namespace

class UciThinkerTest : public QObject {
    Q_OBJECT

    QTemporaryDir Dir;

    QString Absent() { return Dir.filePath("absent.dat"); }

    // A shell script engine.
    QString Engine(const QString& name, const QString& body) {
        const QString path = Dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(("#!/bin/sh\n" + body).toUtf8());
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        return path;
    }
    // `bestmove` is the line it sends for "go"; what it hears goes to NAME.log.
    QString Speaking(const QString& name, const QString& bestmove) {
        return Engine(name, "log=\"$0.log\"\n"
                            "while read -r line; do\n"
                            "  echo \"$line\" >> \"$log\"\n"
                            "  case \"$line\" in\n"
                            "    uci) echo 'id name Fake'; echo 'option name UCI_Variant type "
                            "combo default chess var xiangqi'; echo 'option name Threads type "
                            "spin default 1 min 1 max 8'; echo uciok ;;\n"
                            "    isready) echo readyok ;;\n"
                            "    go*) echo 'info depth 1'; echo '" +
                                bestmove +
                                "' ;;\n"
                                "    quit) exit 0 ;;\n"
                                "  esac\n"
                                "done\n");
    }

  private slots:
    // Over a device, no process: what the client says, and the move it reads.
    void SpeaksTheProtocolOverADevice() {
        FakeEngine device;
        device.Script = Answering("bestmove h10g8 ponder h1g3");
        xq::UciThinker top(device, 50, 5000);
        Levels levels(top, Absent());
        auto game = AfterCentralCannon();
        const auto move = levels.Move(*game);
        QVERIFY(move.has_value());
        QCOMPARE(move->From, xq::ParseSquareName("h9"));
        QCOMPARE(move->To, xq::ParseSquareName("g7"));
        QVERIFY(!move->FellBack);
        const std::vector<std::string> expected{
            "uci", "setoption name UCI_Variant value xiangqi", "isready",
            "position fen rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1 "
            "moves h3e3",
            "go movetime 50"};
        QCOMPARE(device.Heard, expected);
        // The next move goes to the same engine, without a new greeting.
        QVERIFY(levels.Move(*game).has_value());
        QCOMPARE(device.Count("uci"), 1);
        QCOMPARE(device.Count("go"), 2);
    }

    // Every kind of engine over a device, with 2 threads and 64 MB of table
    // chosen: what the client says to it, and the move it plays (h9g7) or
    // the fault for which "中级" plays the move and the rest of the game.
    void SpeaksToEachKindOfEngine_data() {
        const QString start = "position fen rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/"
                              "RNBAKABNR w - - 0 1 moves ";
        const QString fromZero = start + "h2e2", fromOne = start + "h3e3";
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("heard");
        QTest::addColumn<int>("fault");
        const auto row = [](const char* name, Kind kind, QStringList heard, xq::EngineFault fault) {
            QTest::newRow(name) << static_cast<int>(kind) << heard << static_cast<int>(fault);
        };
        row("UCI a0-i9", Kind::UciFromZero,
            {"uci", "setoption name Threads value 2", "setoption name Hash value 64", "isready",
             fromZero, "go movetime 50"},
            xq::EngineFault::None);
        row("UCI a1-i10", Kind::UciFromOne,
            {"uci", "setoption name UCI_Variant value xiangqi", "isready", fromOne,
             "go movetime 50"},
            xq::EngineFault::None);
        row("UCCI", Kind::Ucci,
            {"uci", "ucci", "setoption usemillisec true", "setoption threads 2",
             "setoption hashsize 32", "isready", fromZero, "go time 50 movestogo 1"},
            xq::EngineFault::None);
        row("UCCI named at once, in seconds", Kind::UcciNamed,
            {"uci", "ucci", "isready", fromZero, "go time 1 movestogo 1"}, xq::EngineFault::None);
        row("UCCI nobestmove", Kind::UcciNoMove,
            {"uci", "ucci", "setoption usemillisec true", "setoption threads 2",
             "setoption hashsize 32", "isready", fromZero, "go time 50 movestogo 1"},
            xq::EngineFault::BadMove);
        row("not an engine", Kind::NotAnEngine, {"uci", "ucci"}, xq::EngineFault::NotAnEngine);
        row("hangs", Kind::Hangs, {"uci", "ucci"}, xq::EngineFault::NoAnswer);
        row("dies", Kind::Dies, {"uci"}, xq::EngineFault::Died);
    }
    void SpeaksToEachKindOfEngine() {
        QFETCH(int, kind);
        QFETCH(QStringList, heard);
        QFETCH(int, fault);
        FakeEngine device;
        device.Script = [&device, kind](const std::string& line) {
            return Reply(static_cast<Kind>(kind), device, line);
        };
        xq::UciThinker top(device, 50, 2000, xq::OutsideEngine("", 2, 64));
        Levels levels(top, Absent());
        auto game = AfterCentralCannon();
        const auto move = levels.Move(*game);
        QVERIFY(move.has_value());
        QVERIFY(Legal(*game, *move));
        QStringList said;
        for (const std::string& line : device.Heard) said << QString::fromStdString(line);
        QCOMPARE(said, heard);
        QCOMPARE(static_cast<int>(move->Fault), fault);
        QCOMPARE(move->FellBack, fault != static_cast<int>(xq::EngineFault::None));
        if (!move->FellBack) {
            QCOMPARE(move->From, xq::ParseSquareName("h9"));
            QCOMPARE(move->To, xq::ParseSquareName("g7"));
        }
    }

    // An engine that gives no usable move, or none in time, while the referee
    // sees moves: "中级" plays that move and the rest of the game, said once;
    // the engine is asked again only in the next game.
    void FallsBackForTheRestOfTheGame_data() {
        QTest::addColumn<QString>("answer"); // empty: silent
        QTest::newRow("bestmove (none)") << "bestmove (none)";
        QTest::newRow("bestmove 0000") << "bestmove 0000";
        QTest::newRow("illegal move") << "bestmove a1a2";
        QTest::newRow("garbage") << "bestmove zz";
        QTest::newRow("silent") << "";
    }
    void FallsBackForTheRestOfTheGame() {
        QFETCH(QString, answer);
        FakeEngine device;
        device.Script = Answering(answer.toStdString());
        if (answer.isEmpty()) {
            auto greeting = Answering("");
            device.Script = [greeting](const std::string& line) {
                return line.rfind("go", 0) == 0 ? std::vector<std::string>{} : greeting(line);
            };
        }
        xq::UciThinker top(device, 50, 300);
        Levels levels(top, Absent());
        auto game = AfterCentralCannon();
        for (int move = 0; move < 3; ++move) {
            const auto m = levels.Move(*game);
            QVERIFY2(m.has_value(), qPrintable(QString::number(move)));
            QVERIFY(Legal(*game, *m));
            QCOMPARE(m->FellBack, move == 0);
        }
        QCOMPARE(device.Count("go"), 1);
        QVERIFY(levels.Thinker.TopLevelOff());
        // The next game: the engine again (greeted again when it was given up).
        levels.Thinker.NewGame();
        device.Script = Answering("bestmove h10g8");
        const auto m = levels.Move(*game);
        QVERIFY(m.has_value());
        QVERIFY(!m->FellBack);
        QCOMPARE(m->From, xq::ParseSquareName("h9"));
        QCOMPARE(device.Count("go"), 2);
    }

    // Where the computer has no move at all, "(none)" is the truth and is passed on.
    void NoMoveWhenThereIsNone() {
        FakeEngine device;
        device.Script = Answering("bestmove (none)");
        xq::UciThinker top(device, 50, 5000);
        Levels levels(top, Absent());
        auto mated = std::make_unique<xq::Game>();
        // Black (code 0) on top, mated by two chariots: as the computer sees it.
        static_cast<xq::Position&>(*mated) = xq::ParseFen("3k4R/7R1/9/9/9/9/9/9/9/4K4 b")->Board;
        mated->CountPieces();
        const auto m = levels.Move(*mated);
        QVERIFY(m.has_value());
        QCOMPARE(m->From, -1);
        QVERIFY(!m->FellBack);
        QVERIFY(!levels.Thinker.TopLevelOff());
    }

    // A stopped search's late bestmove is not taken for the next one.
    void ALateAnswerIsSkipped() {
        FakeEngine device;
        std::vector<std::string> goes;
        auto greeting = Answering("");
        device.Script = [&](const std::string& line) {
            if (line.rfind("go", 0) == 0) goes.push_back(line);
            if (line == "stop") return std::vector<std::string>{"bestmove a10a9"};
            return line.rfind("go", 0) == 0 ? std::vector<std::string>{} : greeting(line);
        };
        xq::UciThinker top(device, 50, 5000);
        Levels levels(top, Absent());
        auto game = AfterCentralCannon();
        bool stale = false;
        levels.Thinker.Start(*game, false, levels.Ticks, [&](xq::ComputerMove) { stale = true; });
        Spin([&] { return !goes.empty(); }, 5000);
        QCOMPARE(goes.size(), 1u);
        levels.Thinker.Stop();
        std::optional<xq::ComputerMove> move;
        levels.Thinker.Start(*game, false, levels.Ticks, [&](xq::ComputerMove m) { move = m; });
        Spin([&] { return goes.size() == 2; }, 5000);
        device.Say("bestmove h10g8\n");
        Spin([&] { return move.has_value(); }, 5000);
        QVERIFY(!stale);
        QVERIFY(move.has_value());
        QCOMPARE(move->From, xq::ParseSquareName("h9"));
        QVERIFY(!move->FellBack);
    }

    void PlaysTheEnginesMoveWithRanksFromOne() {
        const QString engine = Speaking("good", "bestmove h10g8 ponder h1g3");
        xq::UciThinker top(engine.toStdString(), 50, 5000);
        Levels levels(top, Absent());
        auto game = AfterCentralCannon();
        const auto move = levels.Move(*game);
        QVERIFY(move.has_value());
        QCOMPARE(move->From, xq::ParseSquareName("h9"));
        QCOMPARE(move->To, xq::ParseSquareName("g7"));
        QVERIFY(!move->FellBack);
        QFile log(engine + ".log");
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString sent = QString::fromUtf8(log.readAll());
        QVERIFY(sent.contains("setoption name UCI_Variant value xiangqi"));
        QVERIFY2(sent.contains("position fen rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/"
                               "RNBAKABNR w - - 0 1 moves h3e3"),
                 qPrintable(sent));
        QVERIFY(sent.contains("go movetime 50"));
    }

    // Another engine chosen in the settings: the game under way keeps the
    // running one; the next game starts the new one, with its threads.
    void AnEngineChosenPlaysFromTheNextGame() {
        const QString first = Speaking("first", "bestmove h10g8"),
                      second = Speaking("second", "bestmove b10c8");
        xq::UciThinker top(first.toStdString(), 50, 5000);
        Levels levels(top, Absent());
        auto game = AfterCentralCannon();
        QCOMPARE(levels.Move(*game)->From, xq::ParseSquareName("h9"));
        levels.Thinker.ChooseOutsideEngine(xq::OutsideEngine(second.toStdString(), 3, 0));
        QVERIFY(levels.Thinker.LevelAvailable(xq::TopLevel));
        QCOMPARE(levels.Move(*game)->From, xq::ParseSquareName("h9"));
        QCOMPARE(top.Launches(), 1);
        levels.Thinker.NewGame();
        const auto move = levels.Move(*game);
        QVERIFY(move.has_value());
        QVERIFY(!move->FellBack);
        QCOMPARE(move->From, xq::ParseSquareName("b9"));
        QCOMPARE(top.Launches(), 2);
        QFile log(second + ".log");
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString sent = QString::fromUtf8(log.readAll());
        QVERIFY2(sent.contains("setoption name Threads value 3\n"), qPrintable(sent));
        QVERIFY2(!sent.contains("Hash"), qPrintable(sent));
        // A program that is not there makes the level unavailable at once.
        levels.Thinker.ChooseOutsideEngine(xq::OutsideEngine(Absent().toStdString()));
        QVERIFY(!levels.Thinker.LevelAvailable(xq::TopLevel));
    }

    void FallsBackWhenTheEngineFails_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("fault");
        const auto row = [](const char* name, const QString& command, xq::EngineFault fault) {
            QTest::newRow(name) << command << static_cast<int>(fault);
        };
        row("missing", Dir.filePath("no-such-engine"), xq::EngineFault::NotStarted);
        row("dies", Engine("dies", "read -r line\nexit 3\n"), xq::EngineFault::Died);
        row("illegal move", Speaking("cheat", "bestmove a1a2"), xq::EngineFault::BadMove);
        row("garbage move", Speaking("garbage", "bestmove zz"), xq::EngineFault::BadMove);
        row("silent", Engine("silent", "while read -r line; do :; done\n"),
            xq::EngineFault::NoAnswer);
        row("not an engine",
            Engine("echo", "while read -r line; do echo \"what is $line\"; done\n"),
            xq::EngineFault::NotAnEngine);
        row("says something and ends", Engine("banner", "echo 'hello, world'\nexit 0\n"),
            xq::EngineFault::NotAnEngine);
    }
    void FallsBackWhenTheEngineFails() {
        QFETCH(QString, command);
        QFETCH(int, fault);
        xq::UciThinker top(command.toStdString(), 50, 1500);
        Levels levels(top, Absent());
        auto game = AfterCentralCannon();
        const auto move = levels.Move(*game);
        QVERIFY(move.has_value());
        QVERIFY(move->FellBack);
        QCOMPARE(static_cast<int>(move->Fault), fault);
        QVERIFY(Legal(*game, *move));
        QCOMPARE(top.Launches(), 1);
        // The rest of the game without it.
        const auto next = levels.Move(*game);
        QVERIFY(next.has_value());
        QVERIFY(!next->FellBack);
        QCOMPARE(top.Launches(), 1);
    }

    // An engine that ignores "quit" and the end of its input, answers its
    // first search and then goes silent. The UI thread's heartbeat (a 2 ms
    // timer) records its longest gap while the engine is started, plays,
    // fails, is retired and killed, started again at the next game and
    // retired with the thinker.
    void NeverWaitsForAnEngineThatIgnoresQuit() {
        const QString pids = Dir.filePath("stubborn.pids");
        const QString engine =
            Engine("stubborn",
                   "trap '' TERM INT HUP\n"
                   "echo $$ >> '" +
                       pids +
                       "'\n"
                       "goes=0\n"
                       "while :; do\n"
                       "  if ! read -r line; then sleep 0.05; continue; fi\n"
                       "  case \"$line\" in\n"
                       "    uci) echo uciok ;;\n"
                       "    isready) echo readyok ;;\n"
                       "    go*) goes=$((goes+1)); [ $goes -eq 1 ] && echo 'bestmove h9g7' ;;\n"
                       "  esac\n"
                       "done\n");
        QElapsedTimer clock;
        qint64 last = 0, longest = 0;
        QTimer heartbeat;
        heartbeat.setTimerType(Qt::PreciseTimer);
        connect(&heartbeat, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            longest = std::max(longest, now - last);
            last = now;
        });
        clock.start();
        heartbeat.start(2);
        auto game = AfterCentralCannon();
        {
            xq::UciThinker top(engine.toStdString(), 50, 300);
            Levels levels(top, Absent());
            const auto first = levels.Move(*game);
            QVERIFY(first.has_value());
            QVERIFY(!first->FellBack);
            QCOMPARE(first->From, xq::ParseSquareName("h9"));
            const auto second = levels.Move(*game);
            QVERIFY(second.has_value());
            QVERIFY(second->FellBack);
            levels.Thinker.NewGame();
            const auto third = levels.Move(*game);
            QVERIFY(third.has_value());
            QVERIFY(!third->FellBack);
            QCOMPARE(top.Launches(), 2);
        } // the thinker goes, with its engine still running, deaf to "quit"
        // Both engines are killed by their timers while the loop runs on.
        QFile file(pids);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
        QCOMPARE(lines.size(), 2);
        const auto gone = [&] {
            return std::all_of(lines.begin(), lines.end(), [](const QByteArray& pid) {
                return ::kill(pid.toInt(), 0) == -1 && errno == ESRCH;
            });
        };
        Spin(gone, 3 * xq::UciQuitGraceMs + 5000);
        QVERIFY(gone());
        heartbeat.stop();
        qInfo("longest UI-thread block: %lld ms over %lld ms", longest, clock.elapsed());
    }

    // The real engine, chosen with 2 threads and 32 MB: both reach it (the
    // lines it hears and says are logged on the way) and it takes them.
    void PlaysWithFairyStockfish() {
        const std::string command(xq::DefaultUciEngine);
        if (!xq::UciThinker::Installed(command)) QSKIP("fairy-stockfish is not installed");
        const QString heard = Dir.filePath("fairy.in"), said = Dir.filePath("fairy.out");
        const QString logged =
            Engine("fairy", "tee '" + heard + "' | " + QString::fromStdString(command) +
                                " | tee '" + said + "'\n");
        xq::UciThinker top(xq::OutsideEngine(logged.toStdString(), 2, 32), 200, 20000);
        Levels levels(top, Absent());
        auto game = AfterCentralCannon();
        const auto move = levels.Move(*game, 30000);
        QVERIFY(move.has_value());
        QVERIFY(!move->FellBack);
        QVERIFY(Legal(*game, *move));
        // tee hands the answer on before it writes it to its file.
        const auto logs = [&] {
            QFile f(said);
            return f.open(QIODevice::ReadOnly) && f.readAll().contains("bestmove");
        };
        Spin(logs, 5000);
        QFile in(heard), out(said);
        QVERIFY(in.open(QIODevice::ReadOnly) && out.open(QIODevice::ReadOnly));
        const QString toEngine = QString::fromUtf8(in.readAll());
        const QString fromEngine = QString::fromUtf8(out.readAll());
        for (const char* line : {"setoption name UCI_Variant value xiangqi",
                                 "setoption name Threads value 2", "setoption name Hash value 32"})
            QVERIFY2(toEngine.contains(line), qPrintable(toEngine));
        QVERIFY2(fromEngine.contains("option name Threads type spin"), qPrintable(fromEngine));
        QVERIFY2(!fromEngine.contains("No such option"), qPrintable(fromEngine));
        QVERIFY2(fromEngine.contains("bestmove"), qPrintable(fromEngine));
        const qsizetype answer = fromEngine.lastIndexOf("bestmove");
        qInfo("fairy-stockfish heard: %s; said: %s", qPrintable(toEngine.simplified()),
              qPrintable(fromEngine.mid(answer).section('\n', 0, 0)));
    }

    // Each level answers with a legal move for the computer at the top.
    void LevelsEachPlayALegalMove() {
        xq::UciThinker top(Speaking("level3", "bestmove h10g8").toStdString(), 50, 5000);
        xq::LevelThinker levels(EventLoopPoster(), &top, Absent().toStdString());
        bool prepared = false;
        levels.Prepare([&] { prepared = true; });
        Spin([&] { return prepared; }, 20000);
        QVERIFY(prepared);
        QVERIFY(levels.LevelAvailable(xq::MiddleLevel));
        QVERIFY(levels.LevelAvailable(xq::TopLevel));
        for (int level : {xq::FirstLevel, xq::MiddleLevel, xq::TopLevel}) {
            levels.SetLevel(level);
            QCOMPARE(levels.Level(), level);
            // The first level stops on the ticks of the window's timer.
            xq::ThinkTicks ticks{0};
            xq::TickClock clock(ticks);
            auto game = AfterCentralCannon();
            std::optional<xq::ComputerMove> move;
            levels.Start(*game, false, ticks, [&](xq::ComputerMove m) { move = m; });
            Spin([&] { return move.has_value(); }, 30000);
            QVERIFY2(move.has_value(), qPrintable(QString::number(level)));
            QVERIFY2(Legal(*game, *move), qPrintable(QString::number(level)));
            QVERIFY(!move->FellBack);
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
