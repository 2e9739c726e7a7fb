// Analysis by the outside engine: what it is told, its info lines read into
// lines of the shown game from Red's side, nothing heard after Stop, and
// "中级" standing in when the engine is missing, dies or goes silent.
#include "engine/computer_frame.h"
#include "engine/uci_text.h"
#include "fake_uci_engine.h"
#include "game/fen.h"
#include "uci_analyser.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

using xq::testing::EventLoopPoster;
using xq::testing::FakeEngine;
using xq::testing::Spin;

// Only the Position base is overwritten by the parsed board; whatever else Game holds stays as
// constructed, and CountPieces then runs on the new board. The parse result is dereferenced
// unchecked, so StartFen has to be a valid position.
std::unique_ptr<xq::Game> Start() {
    auto game = std::make_unique<xq::Game>();
    static_cast<xq::Position&>(*game) = xq::ParseFen(xq::StartFen)->Board;
    game->CountPieces();
    return game;
}

// A move of the shown game as the engine names it (ranks from one) in the
// frame it is told: the side to move on top.
std::string EngineName(const xq::Game& shown, xq::i16 side, const char* iccs) {
    // ToShown is applied here to squares of the shown game to get squares of the frame. One call
    // serves both directions because turning the board twice gives the board back.
    const xq::ComputerFrame frame = xq::MakeComputerFrame(shown, side);
    const std::string n(iccs);
    const int from = frame.ToShown(xq::ParseSquareName(n.substr(0, 2)));
    const int to = frame.ToShown(xq::ParseSquareName(n.substr(2, 2)));
    // The true asks for ranks from one. With Black to move the frame is not turned, so h9g7 only
    // gains a rank and goes out as h10g8.
    return xq::ToEngineMove(xq::MoveName(from, to), true);
}

// The expected move in the game's own squares, to compare with what the analyser reports. Ranks
// run from 0 to 9 here, so the name is four characters and can be cut at two.
xq::BoardMove Named(const char* iccs) {
    const std::string n(iccs);
    return xq::MoveBetween(xq::ParseSquareName(n.substr(0, 2)),
                           xq::ParseSquareName(n.substr(2, 2)));
}

// Greets with MultiPV and ranks from one; "go" gets `lines`, "stop" `onStop`.
std::function<std::vector<std::string>(const std::string&)>
Analysing(std::vector<std::string> lines, std::vector<std::string> onStop) {
    // Both lists are captured by value, since the script is called long after the arguments are
    // gone.
    return [lines, onStop](const std::string& line) -> std::vector<std::string> {
        // Offering UCI_Variant goes with squares counted from rank one, and offering MultiPV is
        // what lets the analyser ask for more than one line.
        if (line == "uci")
            return {"id name Fake", "option name UCI_Variant type combo default chess var xiangqi",
                    "option name MultiPV type spin default 1 min 1 max 500", "uciok"};
        if (line == "isready") return {"readyok"};
        // Matched by its start, so "go infinite" and "go movetime 300" get the same answer.
        if (line.rfind("go", 0) == 0) return lines;
        if (line == "stop") return onStop;
        return {};
    };
}

} // namespace

// The tests share one pattern: start an analysis, collect each update in a vector, and let Spin
// run the event loop until the awaited update is there or the time is up. The checks after Spin
// therefore also catch a timeout. The scripts written to Dir live as long as the test object.
class UciAnalyserTest : public QObject {
    Q_OBJECT

    QTemporaryDir Dir;

    // Writes a shell script and returns its path, to be used as an engine command. The file is
    // closed before it is used because a program still open for writing cannot be executed, and it
    // needs the owner's execute bit to start at all.
    QString Engine(const QString& name, const QString& body) {
        const QString path = Dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(("#!/bin/sh\n" + body).toUtf8());
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        return path;
    }

  private slots:
    // A UCCI engine: asked "ucci" after the probe, timed in ms, its bare
    // scores and a0-i9 squares read as a UCI engine's.
    void ReadsAUcciEngine() {
        auto game = Start();
        const xq::ComputerFrame frame = xq::MakeComputerFrame(*game, xq::Red);
        // Unlike EngineName this adds nothing to the rank, as UCCI squares count from zero like
        // the game's own. Only the turn of the frame is applied.
        const auto name = [&](const char* iccs) {
            const xq::BoardMove m = Named(iccs);
            return xq::MoveName(frame.ToShown(m.From), frame.ToShown(m.To));
        };
        const std::string cannon = name("h2e2"), reply = name("h9g7");
        FakeEngine device;
        // "uci" has no case and gets silence, so the analyser has to go on to "ucci" by itself
        // before anything else can happen.
        device.Script = [&](const std::string& line) -> std::vector<std::string> {
            if (line == "ucci")
                return {"id name Eye", "option usemillisec type check default false", "ucciok"};
            if (line == "isready") return {"readyok"};
            if (line.rfind("go", 0) == 0)
                return {"info depth 3 score 15 pv " + cannon + " " + reply, "bestmove " + cannon};
            return {};
        };
        xq::UciAnalyser analyser(device, EventLoopPoster(), 2000);
        std::vector<xq::AnalysisUpdate> updates;
        analyser.Analyse(*game, xq::Red, 2, 700,
                         [&](const xq::AnalysisUpdate& u) { updates.push_back(u); });
        Spin([&] { return !updates.empty() && updates.back().Final; }, 5000);
        // The engine offers usemillisec, so it is switched on and the 700 ms can be sent as 700.
        QCOMPARE(device.Count("setoption usemillisec true"), 1);
        QCOMPARE(device.Count("go time 700 movestogo 1"), 1);
        // Count matches the start of a heard line, so 0 rules out the option with any value. Two
        // lines were asked for, but this engine does not offer MultiPV and one line is all that
        // comes back.
        QCOMPARE(device.Count("setoption name MultiPV"), 0);
        QVERIFY(!updates.empty());
        const xq::AnalysisUpdate& u = updates.back();
        QVERIFY(u.Final);
        QCOMPARE(u.Lines.size(), 1u);
        QCOMPARE(u.Lines[0].Depth, 3);
        // The score stands without "cp" and is still read as 15. Red is to move, so its sign
        // stays.
        QCOMPARE(u.Lines[0].ScoreRed, 15);
        QCOMPARE(u.Lines[0].Line.size(), 2u);
        QVERIFY(u.Lines[0].Line[0] == Named("h2e2"));
        QVERIFY(u.Lines[0].Line[1] == Named("h9g7"));
        QVERIFY(!analyser.StandingIn());
    }

    // Red to move: the frame is turned, so the engine's squares are not the
    // game's; its score is the side to move's, which is Red's.
    void ReadsTheLinesIntoTheShownGame() {
        auto game = Start();
        const std::string cannon = EngineName(*game, xq::Red, "h2e2");
        const std::string horse = EngineName(*game, xq::Red, "h0g2");
        const std::string reply = EngineName(*game, xq::Red, "h9g7");
        FakeEngine device;
        // Five info lines make two updates. Depth 1 is complete with its second rank and gives the
        // first; the lowerbound line is only a bound and is passed over; depth 2 is complete with
        // the mate line and gives the second.
        device.Script = Analysing(
            {"info depth 1 multipv 1 score cp 30 nodes 100 nps 1000 time 10 pv " + cannon,
             "info depth 1 multipv 2 score cp 20 nodes 100 nps 1000 time 10 pv " + horse,
             "info depth 2 seldepth 3 multipv 1 score cp 25 lowerbound nodes 200 pv " + cannon,
             "info depth 2 multipv 1 score cp 24 nodes 300 nps 3000 time 20 pv " + cannon + " " +
                 reply,
             "info depth 2 multipv 2 score mate -2 nodes 300 nps 3000 time 20 pv " + horse},
            {"bestmove " + cannon});
        xq::UciAnalyser analyser(device, EventLoopPoster(), 5000);
        std::vector<xq::AnalysisUpdate> updates;
        // A time of 0 means no limit and becomes "go infinite", so no final update is due until
        // the engine is stopped.
        analyser.Analyse(*game, xq::Red, 2, 0,
                         [&](const xq::AnalysisUpdate& u) { updates.push_back(u); });
        Spin([&] { return updates.size() >= 2; }, 5000);
        QCOMPARE(device.Count("setoption name MultiPV value 2"), 1);
        QCOMPARE(device.Count("go infinite"), 1);
        QCOMPARE(updates.size(), 2u);
        const xq::AnalysisUpdate& u = updates[1];
        QCOMPARE(u.Lines.size(), 2u);
        QCOMPARE(u.Lines[0].Rank, 1);
        QCOMPARE(u.Lines[0].Depth, 2);
        // 24 is the exact score of depth 2; 25 would mean the lowerbound line had been taken.
        QCOMPARE(u.Lines[0].ScoreRed, 24);
        QCOMPARE(u.Lines[0].Line.size(), 2u);
        QVERIFY(u.Lines[0].Line[0] == Named("h2e2"));
        QVERIFY(u.Lines[0].Line[1] == Named("h9g7"));
        QVERIFY(u.Lines[1].Line[0] == Named("h0g2"));
        // A negative count means the side to move gets mated. That side is Red, so -2 is kept as
        // it is.
        QCOMPARE(u.Lines[1].MateIn, -2);
        QCOMPARE(u.Nodes, 300u);
        QCOMPARE(u.NodesPerSecond, 3000);
        QVERIFY(!u.Final);
        QVERIFY(u.Note.empty());
        // Stopped: the bestmove that follows is not an update.
        analyser.Stop();
        QCOMPARE(device.Count("stop"), 1);
        // The condition never holds, so Spin runs for its full 100 ms and gives the bestmove sent
        // in answer to "stop" time to arrive.
        Spin([] { return false; }, 100);
        QCOMPARE(updates.size(), 2u);
    }

    // Black to move: the scores turn to Red's side; a timed analysis ends
    // with a final update at the engine's bestmove.
    void ATimedAnalysisEndsWithTheEnginesMove() {
        auto game = Start();
        const int from = xq::ParseSquareName("h2"), to = xq::ParseSquareName("e2");
        // The history entry is pushed while the board still shows the position before the move.
        // After both calls it is Black's turn, which is the side given to EngineName and Analyse
        // below.
        game->PushHistory(from, to, -1);
        game->MovePiece(from, to);
        const std::string horse = EngineName(*game, xq::Black, "h9g7");
        FakeEngine device;
        device.Script = Analysing(
            {"info depth 5 multipv 1 score cp 40 nodes 9 pv " + horse, "bestmove " + horse}, {});
        xq::UciAnalyser analyser(device, EventLoopPoster(), 5000);
        std::vector<xq::AnalysisUpdate> updates;
        analyser.Analyse(*game, xq::Black, 1, 300,
                         [&](const xq::AnalysisUpdate& u) { updates.push_back(u); });
        Spin([&] { return !updates.empty() && updates.back().Final; }, 5000);
        QCOMPARE(device.Count("go movetime 300"), 1);
        // One line was asked for, so the single info line completes depth 5 and gives an update;
        // the bestmove gives the second, final one with the same lines.
        QCOMPARE(updates.size(), 2u);
        QVERIFY(updates.back().Final);
        // The engine says 40 for Black, the side to move, which is -40 from Red's side.
        QCOMPARE(updates.back().Lines.at(0).ScoreRed, -40);
        QVERIFY(updates.back().Lines.at(0).Line.at(0) == Named("h9g7"));
    }

    // A timed search that stops inside an iteration still ends with the lines
    // asked: the ranks it did not reach again come from the iteration before.
    void StoppedInsideAnIterationEndsWithEveryLine() {
        auto game = Start();
        const std::string cannon = EngineName(*game, xq::Red, "h2e2");
        const std::string horse = EngineName(*game, xq::Red, "h0g2");
        const std::string pawn = EngineName(*game, xq::Red, "c3c4");
        FakeEngine device;
        // Depth 1 ranks cannon, horse, pawn. Depth 2 gets no further than rank 1, now the horse,
        // before the bestmove ends the search.
        device.Script = Analysing(
            {"info depth 1 multipv 1 score cp 30 nodes 100 pv " + cannon,
             "info depth 1 multipv 2 score cp 20 nodes 100 pv " + horse,
             "info depth 1 multipv 3 score cp 10 nodes 100 pv " + pawn,
             "info depth 2 multipv 1 score cp 25 nodes 300 pv " + horse,
             "bestmove " + horse},
            {});
        xq::UciAnalyser analyser(device, EventLoopPoster(), 5000);
        std::vector<xq::AnalysisUpdate> updates;
        analyser.Analyse(*game, xq::Red, 3, 300,
                         [&](const xq::AnalysisUpdate& u) { updates.push_back(u); });
        Spin([&] { return !updates.empty() && updates.back().Final; }, 5000);
        QVERIFY(!updates.empty() && updates.back().Final);
        const auto& lines = updates.back().Lines;
        QCOMPARE(lines.size(), 3u);
        QVERIFY(lines[0].Line[0] == Named("h0g2"));
        QCOMPARE(lines[0].Depth, 2);
        // The remaining places are filled from depth 1 in its order, leaving out the horse because
        // it already leads. The cannon thus moves from rank 1 to rank 2 and the pawn stays third.
        QVERIFY(lines[1].Line[0] == Named("h2e2"));
        QVERIFY(lines[2].Line[0] == Named("c3c4"));
        QCOMPARE(lines[2].Rank, 3);
    }

    // Whatever way the engine fails, "中级" analyses, and every update says why.
    void StandsInWhenTheEngineCannotServe_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("note");
        // An empty command and a path with no program share one note, that no engine was found.
        // The two scripts below do start and then fail, so they get the other note, that the
        // engine went wrong.
        QTest::newRow("none configured") << QString() << QString::fromUtf8("未找到高级引擎");
        QTest::newRow("missing") << Dir.filePath("no-such-engine")
                                 << QString::fromUtf8("未找到高级引擎");
        // Takes the first line it is sent and exits without answering, so the failure comes during
        // the greeting.
        QTest::newRow("dies") << Engine("dies", "read -r line\nexit 3\n")
                              << QString::fromUtf8("高级引擎出错");
        // Reads everything and answers nothing. It never ends by itself, so only the analyser's
        // time limit can reveal it.
        QTest::newRow("silent") << Engine("silent", "while read -r line; do :; done\n")
                                << QString::fromUtf8("高级引擎出错");
    }
    void StandsInWhenTheEngineCannotServe() {
        QFETCH(QString, command);
        QFETCH(QString, note);
        xq::UciAnalyser analyser(command.toStdString(), EventLoopPoster(), 300);
        auto game = Start();
        std::vector<xq::AnalysisUpdate> updates;
        analyser.Analyse(*game, xq::Red, 2, 200,
                         [&](const xq::AnalysisUpdate& u) { updates.push_back(u); });
        Spin([&] { return !updates.empty() && updates.back().Final; }, 20000);
        QVERIFY(!updates.empty());
        QVERIFY(updates.back().Final);
        QVERIFY(analyser.StandingIn());
        for (const xq::AnalysisUpdate& u : updates) {
            // Only the start is compared, so the note may go on with more after these words.
            QVERIFY(QString::fromStdString(u.Note).startsWith(note));
            QVERIFY(!u.Lines.empty());
            QVERIFY(game->IsLegalMove(u.Lines[0].Line[0].From, u.Lines[0].Line[0].To, xq::Red));
        }
        QCOMPARE(updates.back().Lines.size(), 2u);
    }

    void TheSettingsChooseTheAnalyser() {
        xq::Settings settings;
        settings.ComputerLevel = xq::MiddleLevel;
        // The temporary owner lives until the end of the full expression, long enough for the cast
        // pointer to be tested but not to be kept.
        QVERIFY(dynamic_cast<xq::BuiltInAnalyser*>(
            xq::MakeAnalyser(settings, EventLoopPoster()).get()));
        settings.ComputerLevel = xq::TopLevel;
        settings.UciEngine = Dir.filePath("no-such-engine").toStdString();
        const auto top = xq::MakeAnalyser(settings, EventLoopPoster());
        const auto* uci = dynamic_cast<xq::UciAnalyser*>(top.get());
        QVERIFY(uci);
        // No analysis has been started yet: a program that is not there is noticed when the
        // analyser is made, so the caller can ask at once.
        QVERIFY(uci->StandingIn());
    }

    // The real engine, when it is installed: three distinct legal lines.
    void AnalysesWithFairyStockfish() {
        const std::string command(xq::DefaultUciEngine);
        // Skipped, not failed, on a machine without the engine, as its presence depends on the
        // system.
        if (!xq::UciThinker::Installed(command)) QSKIP("fairy-stockfish is not installed");
        xq::UciAnalyser analyser(command, EventLoopPoster(), 20000);
        auto game = Start();
        std::vector<xq::AnalysisUpdate> updates;
        analyser.Analyse(*game, xq::Red, 3, 500,
                         [&](const xq::AnalysisUpdate& u) { updates.push_back(u); });
        Spin([&] { return !updates.empty() && updates.back().Final; }, 30000);
        QVERIFY(!updates.empty() && updates.back().Final);
        QVERIFY(!analyser.StandingIn());
        const auto& lines = updates.back().Lines;
        QCOMPARE(lines.size(), 3u);
        for (std::size_t k = 0; k < 3; ++k) {
            // Legality is judged for Red on the shown board, so this also checks that the real
            // engine's squares were turned back correctly.
            QVERIFY(game->IsLegalMove(lines[k].Line[0].From, lines[k].Line[0].To, xq::Red));
            if (k > 0) QVERIFY(!(lines[k].Line[0] == lines[k - 1].Line[0]));
        }
    }
};

// No window is needed, but the updates need an event loop, which the core application of this main
// provides.
QTEST_GUILESS_MAIN(UciAnalyserTest)
#include "uci_analyser_test.moc"
