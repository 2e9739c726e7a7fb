// The review window driven by real events on the offscreen platform, with an
// analyser that answers through the event loop as an engine would.
#include "board_view.h"
#include "bytes.h"
#include "command_line.h"
#include "engine/built_in_analyser.h"
#include "flow/texts.h"
#include "instant_engine.h"
#include "main_window.h"
#include "records/pgn.h"
#include "review/move_judgement.h"
#include "review_board.h"
#include "review_chart.h"
#include "review_window.h"
#include "text/big5.h"
#include "timed_analyser.h"
#include "translation.h"
#include "window_options.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <cstdlib>

using xq::ui::ReviewWindow;
using xq::ui::TimedAnalyser;

namespace {

// A legal game of `plies` plies from the start, the same every time (the
// first of a few fixed choices of moves that lasts that long).
xq::GameRecord PlayedRecord(int plies) {
    // Declared outside the loop so that, if none of the 40 seeds lasts long enough, the last and
    // shorter attempt is still returned. Callers that depend on the length check it themselves.
    xq::GameRecord record;
    for (int seed = 0; seed < 40; ++seed) {
        record = xq::GameRecord{};
        auto game = std::make_unique<xq::Game>();
        // Only the Position part of the game is overwritten, so the history is cleared and the
        // kings are looked up again to match the new board.
        static_cast<xq::Position&>(*game) = record.Start;
        game->ClearHistory();
        game->FindKings();
        xq::i16 side = xq::Red;
        for (int i = 0; i < plies; ++i) {
            const auto moves = xq::ui::LegalMoves(*game, side);
            if (moves.empty()) break;
            // The index depends only on the ply, the seed and the number of legal moves, with no
            // random source. With seed 0, ply 0 takes index 5 and ply 1 index 16, each modulo the
            // move count, which the break above keeps from being zero.
            const xq::BoardMove m =
                moves[static_cast<std::size_t>((i * (11 + seed) + 5) % moves.size())];
            // Only the two squares are filled in; comments, marks and variations stay at their
            // defaults, so what a test later finds there came from the window.
            xq::RecordMove& kept = record.Main.Moves.emplace_back();
            kept.From = m.From;
            kept.To = m.To;
            game->PushHistory(m.From, m.To, -1);
            game->MovePiece(m.From, m.To);
            // The kings are looked up again after each move, before LegalMoves is asked for the
            // other side.
            game->FindKings();
            side = side == xq::Red ? xq::Black : xq::Red;
        }
        if (static_cast<int>(record.Main.Moves.size()) == plies) break;
    }
    return record;
}

// The window with an analyser the test keeps hold of.
struct Shown {
    // A borrowed pointer, null until the factory has made a scripted analyser. It stays null
    // without an engine or with the built-in one, and must not be used once the window is gone.
    TimedAnalyser* Engine = nullptr;
    // Shared with the analyser, so the count can still be read after the window and its analyser
    // are destroyed.
    std::shared_ptr<int> Stops = std::make_shared<int>(0);
    // Becomes null by itself when the window is deleted, which is how a test sees that closing
    // really removed it.
    QPointer<ReviewWindow> Window;
    // realIfAsked has an effect only together with withEngine and the environment variable set to
    // "builtin". The scripted factory captures this object, so a Shown has to stay where it was
    // made for as long as its window may call the factory.
    explicit Shown(xq::GameRecord record, bool withEngine = true, bool realIfAsked = false) {
        const bool big5 = xq::Big5DisplayFor(xq::SystemLanguageId());
        // Left empty when no engine is wanted, and the window then has no analyser to ask.
        xq::ui::AnalyserFactory factory;
        // QARVEL_REVIEW_ENGINE=builtin: the program's own "中级" analyses instead of
        // the scripted one, for screenshots and timings as a player sees them.
        const char* real = std::getenv("QARVEL_REVIEW_ENGINE");
        if (withEngine && realIfAsked && real && std::string_view(real) == "builtin")
            factory = []() -> std::unique_ptr<xq::Analyser> {
                // The analyser hands its results over as tasks. Queued on the application object,
                // they run in the main thread from the event loop, never in the middle of the call
                // that posted them.
                return std::make_unique<xq::BuiltInAnalyser>([](std::function<void()> task) {
                    QMetaObject::invokeMethod(qApp, std::move(task), Qt::QueuedConnection);
                });
            };
        else if (withEngine)
            factory = [this]() -> std::unique_ptr<xq::Analyser> {
                auto engine = std::make_unique<TimedAnalyser>();
                // The plain pointer has to be taken before the return gives ownership to the
                // window.
                Engine = engine.get();
                engine->StopTally = Stops;
                return engine;
            };
        Window = new ReviewWindow(std::move(record), big5, factory);
        Window->show();
    }
    // Deleting directly sends no close event, so an unsaved game cannot open a question box that
    // nobody answers. If the window has already gone the pointer is null and the delete does
    // nothing.
    ~Shown() {
        delete Window.data(); // still there: gone without questions
    }
};

// The point is in the coordinates of the list's viewport, so the click has to be sent to
// viewport() and not to the list itself.
QPoint RowPoint(QListWidget* list, int row) {
    return list->visualItemRect(list->item(row)).center();
}

// Counts main-line moves only: rows of a variation have a depth above 0 and are passed over,
// whatever their mark.
int MarkedMoves(const xq::ReviewTree& tree) {
    int n = 0;
    for (const auto& row : tree.Rows())
        if (row.Depth == 0 && (tree.MarkOf(row.Spot) == xq::Mistake || tree.MarkOf(row.Spot) == xq::Blunder))
            ++n;
    return n;
}

// Does nothing unless the variable names a directory. Pending events are handled first so that the
// picture shows the latest state. A failed save marks the test as failed, but QVERIFY returns only
// from this helper and the caller goes on.
void Shoot(QWidget* window, const char* name) {
    const char* dir = std::getenv("QARVEL_REVIEW_SHOTS");
    if (!dir) return;
    QApplication::processEvents();
    QVERIFY(window->grab().save(QString::fromUtf8(dir) + "/" + name));
}

} // namespace

// Each slot is a test of its own and builds its own windows, so no game or search is carried from
// one to the next. Questions and menus that block are answered by a timer set before the call that
// opens them.
class ReviewWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void WholeGameRunAnswersClicksMarksAndDrawsTheGraph() {
        Shown shown(PlayedRecord(120), true, true);
        ReviewWindow& w = *shown.Window;
        QCOMPARE(static_cast<int>(w.Tree().Record().Main.Moves.size()), 120);
        const char* ms = std::getenv("QARVEL_REVIEW_MS");
        // The variable is in milliseconds: 250 gives 0.25 seconds a position. Without it the run
        // uses 0.1.
        w.SetSecondsPerMove(ms ? std::atoi(ms) / 1000.0 : 0.1);
        // Read back from the box, so that the figure printed below is the one the window shows.
        const double seconds = w.Seconds->value();
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(w.WholeButton, Qt::LeftButton);
        QVERIFY(w.WholeGameRunning());
        QVERIFY(w.Progress->isVisible());
        // Clicks on the list while the run goes on are answered at once: the
        // board follows the row clicked.
        int answered = 0, row = 1;
        // Each round waits at least 10 ms while the analyser's events are handled. The limit on
        // rounds makes a run that never ends fail at the check below instead of looping forever.
        for (int round = 0; w.WholeGameRunning() && round < 200000; ++round) {
            QTest::qWait(10);
            // One round in ten clicks, about every 100 ms. The run is checked again because it may
            // have finished during the wait.
            if (round % 10 != 0 || !w.WholeGameRunning()) continue;
            // Steps through the rows as 8, 15, 22 up to 106, then 13 and on. The result lies
            // between 7 and 106, inside a list that starts with 121 rows and never on row 0, the
            // start position.
            row = row % 100 + 7;
            QTest::mouseClick(w.List->viewport(), Qt::LeftButton, {}, RowPoint(w.List, row));
            // Row 0 is the start, so list row r belongs to Rows()[r - 1]. A click counts only if
            // the run is still going and both the selection and the cursor have followed it.
            if (w.WholeGameRunning() && w.List->currentRow() == row &&
                w.Tree().Cursor() == w.Tree().Rows()[static_cast<std::size_t>(row - 1)].Spot)
                ++answered;
        }
        QVERIFY(!w.WholeGameRunning());
        qInfo("whole-game analysis of %d plies at %.2f s a position: %.1f s wall, %d clicks answered",
              120, seconds, static_cast<double>(clock.elapsed()) / 1000.0, answered);
        QVERIFY(answered >= 3);
        QVERIFY(!w.Progress->isVisible());
        // The start and the position after every move; a move keeps its score in its comment.
        QCOMPARE(w.Chart->Points(), 121);
        QVERIFY(MarkedMoves(w.Tree()) > 0);
        // A marked move carries the better move as its first variation, commented.
        bool better = false;
        // rfind with position 0 asks whether the comment begins with the text, and one such
        // variation anywhere in the main line is enough.
        for (const auto& m : w.Tree().Record().Main.Moves)
            for (const auto& line : m.Alternatives)
                better = better || line.Moves.front().Comment.rfind(std::string(xq::texts::ReviewBetterMove), 0) == 0;
        QVERIFY(better);
        // A click on the graph goes to that ply.
        QTest::mouseClick(w.Chart->viewport(), Qt::LeftButton, {}, w.Chart->PlyPoint(40));
        // An empty path means the main line and the index counts from 0, so ply 40 is move 39.
        QCOMPARE(w.Tree().Cursor(), (xq::TreeSpot{{}, 39}));
        // Live analysis on: three lines and the arrow, for the screenshots.
        QTest::mouseClick(w.AnalyseButton, Qt::LeftButton);
        // The answer comes through the event loop, so the arrow has to be waited for.
        QTRY_VERIFY(w.Board->Arrow().has_value());
        QCOMPARE(w.Lines->text().count(QStringLiteral("<br>")), 4);
        const bool big5 = xq::Big5DisplayFor(xq::SystemLanguageId());
        w.resize(1060, 700);
        Shoot(&w, big5 ? "screenshot-review-zh_TW.png" : "screenshot-review-1060.png");
        if (std::getenv("QARVEL_REVIEW_SHOTS") && !big5 &&
            xq::ui::EnglishWanted(xq::ui::Language::System, std::getenv("LC_ALL"),
                                  std::getenv("LC_MESSAGES"), std::getenv("LANG"))) {
            // The same window made in English, as the program makes it there.
            QTranslator english;
            // The translator has to be installed before the window is built for its texts to be
            // made in English, and it is removed afterwards so that later tests see the original
            // texts.
            QVERIFY(xq::ui::LoadEnglish(english));
            QApplication::installTranslator(&english);
            // A second window on a copy of the record, with an empty factory: the picture needs
            // the marks and comments already stored, not a new search.
            ReviewWindow shownInEnglish(w.Tree().Record(), false, {}, nullptr, xq::Notation::Wxf);
            shownInEnglish.GoTo({{}, 39});
            shownInEnglish.resize(1060, 700);
            shownInEnglish.show();
            Shoot(&shownInEnglish, "screenshot-review-en.png");
            QApplication::removeTranslator(&english);
            return;
        }
        if (!big5) {
            w.resize(1500, 960);
            Shoot(&w, "screenshot-review-1500.png");
        }
    }

    void LiveAnalysisFollowsTheStepsAtOnce() {
        Shown shown(PlayedRecord(10));
        ReviewWindow& w = *shown.Window;
        QTest::mouseClick(w.AnalyseButton, Qt::LeftButton);
        QVERIFY(w.AnalyseButton->isChecked());
        // Checked with no wait in between: the click itself has to ask for the position.
        QCOMPARE(shown.Engine->AskedPly, 0);
        QTRY_VERIFY(w.Board->Arrow().has_value());
        QVERIFY(w.Lines->text().contains(QStringLiteral("3. ")));
        // The arrow of the start position is showing when the first key is pressed, so a key that
        // did nothing would fail the arrow check. Home has to end at ply 0 again.
        for (int key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_End, Qt::Key_Left, Qt::Key_Home}) {
            QTest::keyClick(w.List, static_cast<Qt::Key>(key));
            // Asked for the new position with the key, before any event of the analyser.
            QCOMPARE(shown.Engine->AskedPly, w.Tree().PlyOf(w.Tree().Cursor()));
            QVERIFY(!w.Board->Arrow().has_value());
        }
        QCOMPARE(shown.Engine->AskedPly, 0);
        QTest::mouseClick(w.AnalyseButton, Qt::LeftButton);
        QVERIFY(!w.AnalyseButton->isChecked());
        QVERIFY(w.Lines->text().isEmpty());
    }

    void ADraggedMoveAddsAVariationThatCanBePromotedAndDeleted() {
        Shown shown(PlayedRecord(4));
        ReviewWindow& w = *shown.Window;
        // Index 1 is the second ply, so Red is to move and the game's own continuation is
        // Moves[2].
        w.GoTo({{}, 1});
        const xq::BoardMove next = w.Tree().Record().Main.Moves[2];
        // Red's other cannon to the centre, unless the game played just that.
        const auto moves = xq::ui::LegalMoves(*w.Tree().GameAtCursor(), xq::Red);
        // Takes the first legal move, or the last one if the game played the first. Being
        // different from the game's third ply, it has to open a variation instead of stepping
        // along the main line.
        xq::BoardMove other = moves.front();
        if (other.From == next.From && other.To == next.To) other = moves.back();
        // The squares are turned into points at the time of the drag, so the same call works
        // whichever way round the board is shown.
        auto drag = [&](int from, int to) {
            QTest::mousePress(w.Board, Qt::LeftButton, {}, w.Board->SquareCentre(from).toPoint());
            QTest::mouseMove(w.Board, w.Board->SquareCentre(to).toPoint());
            QTest::mouseRelease(w.Board, Qt::LeftButton, {}, w.Board->SquareCentre(to).toPoint());
        };
        // Turned, Red's king shows at the top, and drags find the pieces shown.
        QTest::mouseClick(w.TurnButton, Qt::LeftButton);
        QVERIFY(w.Board->Turned());
        // Squares are numbered row * 9 + column from the top: 85 is row 9, column 4, the home of
        // Red's king, at the bottom until the board is turned.
        QVERIFY(w.Board->SquareCentre(85).y() < w.Board->height() / 4);
        drag(other.From, other.To);
        // The path {2, 0} reads as variation 0 of main-line move 2, and the last 0 is the first
        // move inside it.
        QCOMPARE(w.Tree().Cursor(), (xq::TreeSpot{{{2, 0}}, 0}));
        QCOMPARE(w.List->count(), 6); // the start, four moves, the variation
        // The variation is listed right after the move it replaces: rows 1 to 3 are the first
        // three moves, row 4 the indented variation, row 5 the fourth move.
        QVERIFY(w.List->item(4)->text().startsWith(QStringLiteral("    ")));
        QCOMPARE(w.List->currentRow(), 4);
        // A move the rules refuse changes nothing and says why.
        drag(other.To, other.To < 45 ? other.To + 45 : other.To - 45);
        // The refused drag covers 45 squares, five rows on the same column, which stays within 0
        // to 89 from either half of the board. It also moves a red piece when Black is to move.
        QCOMPARE(w.List->count(), 6);
        QVERIFY(!w.Status->text().isEmpty());
        QTest::mouseClick(w.PromoteButton, Qt::LeftButton);
        QCOMPARE(w.Tree().Record().Main.Moves[2].From, other.From);
        // The cursor stays on the same move, whose address has changed because it is now in the
        // main line.
        QCOMPARE(w.Tree().Cursor(), (xq::TreeSpot{{}, 2}));
        QTest::mouseClick(w.DeleteButton, Qt::LeftButton);
        // Deleting takes the move at the cursor and what follows it: moves 0 and 1 remain.
        QCOMPARE(static_cast<int>(w.Tree().Record().Main.Moves.size()), 2);
        QVERIFY(w.windowTitle().endsWith(QStringLiteral("*")));
    }

    void CommentsMarksAndVariationsAreSavedAndReadBack() {
        QTemporaryDir dir;
        const QString path = dir.filePath("review.pgn");
        Shown shown(PlayedRecord(6));
        ReviewWindow& w = *shown.Window;
        w.GoTo({{}, 2});
        QTest::mouseClick(w.MarkButtons[3], Qt::LeftButton); // ??
        w.Comment->setPlainText(QStringLiteral("失先"));
        QVERIFY(w.SaveTo(path));
        QVERIFY(!w.Tree().Modified());
        // A second game after it: the file opens at its first.
        {
            // The inner block closes the file, and so writes it out, before the second window
            // reads it.
            QFile more(path);
            QVERIFY(more.open(QIODevice::Append));
            more.write("[Event \"two\"]\n1. h2e2 *\n");
        }
        Shown again(xq::GameRecord{});
        // Dropped on the window as a file manager drops it.
        QMimeData dragged;
        dragged.setUrls({QUrl::fromLocalFile(path)});
        const QPoint at(100, 100);
        // The events are sent straight to the window, without a real drag by the platform. The
        // enter event has to be accepted, as a drop would otherwise not be offered.
        QDragEnterEvent enter(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(again.Window, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(again.Window, &drop);
        QVERIFY(xq::SameLines(again.Window->Tree().Record().Main, w.Tree().Record().Main));
        QCOMPARE(again.Window->Tree().MarkOf({{}, 2}), xq::Blunder);
        // Move 2 is on row 3, since row 0 is the start.
        QVERIFY(again.Window->List->item(3)->text().endsWith(QStringLiteral("??")));
        // A file that is no record is refused in one line, the game kept.
        QFile junk(dir.filePath("junk.pgn"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("\x01\x02 not a game");
        junk.close();
        QVERIFY(!again.Window->OpenFile(junk.fileName()));
        // Only the first three characters are compared, which leaves the rest of the message free
        // to differ.
        QVERIFY(again.Window->Status->text().startsWith(
            xq::ui::FixedText(xq::texts::ReviewOpenFailed, false).left(3)));
        QCOMPARE(static_cast<int>(again.Window->Tree().Record().Main.Moves.size()), 6);
    }

    void ClosingAsksForUnsavedChangesAndStopsTheSearch() {
        Shown shown(PlayedRecord(8));
        ReviewWindow& w = *shown.Window;
        // A long time per position keeps the run going while the close is asked for, refused and
        // asked for again.
        w.SetSecondsPerMove(5);
        QTest::mouseClick(w.WholeButton, Qt::LeftButton);
        QVERIFY(w.WholeGameRunning());
        w.GoTo({{}, 0});
        // The mark makes the game modified, and without a change there would be nothing to ask
        // about.
        QTest::mouseClick(w.MarkButtons[0], Qt::LeftButton);
        // Has to be called before close(), which blocks in the message box. The zero timer fires
        // inside the box's own event loop, finds it as the active modal widget and presses the
        // button.
        auto answer = [](QMessageBox::StandardButton button) {
            QTimer::singleShot(0, [button] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box);
                box->button(button)->click();
            });
        };
        answer(QMessageBox::Cancel);
        QVERIFY(!w.close());
        QVERIFY(shown.Window);
        QVERIFY(w.WholeGameRunning());
        // Taken just before the second close, so that stops made earlier do not count as the one
        // expected from closing.
        const int stops = *shown.Stops;
        answer(QMessageBox::Discard);
        QVERIFY(w.close());
        // The window may be on its way out from here on, so only the shared count and the guarded
        // pointer are used, not w or the analyser.
        QVERIFY(*shown.Stops > stops); // the run's search stopped
        QTRY_VERIFY(!shown.Window);     // and the window gone
    }

    void WithoutAnEngineTheButtonSaysWhy() {
        Shown shown(PlayedRecord(2), false);
        ReviewWindow& w = *shown.Window;
        QTest::mouseClick(w.AnalyseButton, Qt::LeftButton);
        // The button must not stay pressed when no analysis has begun.
        QVERIFY(!w.AnalyseButton->isChecked());
        QCOMPARE(w.Status->text(), xq::ui::FixedText(xq::texts::ReviewNoAnalyser,
                                                     xq::Big5DisplayFor(xq::SystemLanguageId())));
        QTest::mouseClick(w.WholeButton, Qt::LeftButton);
        QVERIFY(!w.WholeGameRunning());
    }

    void TheMainWindowOpensACopyAndKeepsItsOwnGame() {
        xq::ui::InstantEngine engine;
        xq::ui::MainWindow main(xq::Settings{}, xq::Environment{"box", "", false, {}}, engine);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // A game at one machine, the mode chosen in the real dialog, and its first move.
        QTimer::singleShot(0, [] {
            // Runs in the dialog's own event loop, since the call that opens it does not return
            // until it is closed.
            auto* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            for (auto* radio : dialog->findChildren<QAbstractButton*>())
                if (radio->text() == QString::fromUtf8("同机对战")) radio->setChecked(true);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        main.Form().NewLabelClick();
        main.Form().NewLabelClick();
        QVERIFY(main.Form().State().GameOn());
        // The board's cells are 54 x 53 design pixels, one pixel inside the panel.
        auto centre = [](int square) { return QPoint(1 + (square % 9) * 54 + 27, 1 + (square / 9) * 53 + 51); };
        // Square 70 is row 7, column 7 and gives the point (406, 423); 67 is column 4 of the same
        // row, at (244, 423). The drag takes Red's cannon to the centre.
        QTest::mousePress(&main.Board(), Qt::LeftButton, {}, centre(70));
        QTest::mouseMove(&main.Board(), centre(67));
        QTest::mouseRelease(&main.Board(), Qt::LeftButton, {}, centre(67));
        QCOMPARE(main.Form().Board().PlyCount, 1);
        // Kept to show later that a move in the review leaves this board as it was.
        const std::string before = main.Form().Board().BoardToText();
        // "复盘" from the board's menu.
        QTimer::singleShot(0, [] {
            // The menu blocks the call that opens it, so this runs from its event loop. The action
            // is found by object name, which does not depend on the language shown.
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            for (QAction* action : menu->actions())
                if (action->objectName() == "Review") action->trigger();
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, centre(40), main.Board().mapToGlobal(centre(40)));
        QApplication::sendEvent(&main.Board(), &event);
        QCOMPARE(static_cast<int>(main.Reviews().size()), 1);
        ReviewWindow* review = main.Reviews().front();
        QVERIFY(review && review->isVisible());
        QCOMPARE(static_cast<int>(review->Tree().Record().Main.Moves.size()), 1);
        // After move 0 Black is to move, and as the copied game ends there, the new move lengthens
        // the main line to two instead of opening a variation.
        review->GoTo({{}, 0});
        const auto moves = xq::ui::LegalMoves(*review->Tree().GameAtCursor(), xq::Black);
        QVERIFY(!moves.empty());
        QTest::mousePress(review->Board, Qt::LeftButton, {},
                          review->Board->SquareCentre(moves.front().From).toPoint());
        QTest::mouseRelease(review->Board, Qt::LeftButton, {},
                            review->Board->SquareCentre(moves.front().To).toPoint());
        QCOMPARE(static_cast<int>(review->Tree().Record().Main.Moves.size()), 2);
        // The main window's game is its own.
        QCOMPARE(main.Form().Board().BoardToText(), before);
        QCOMPARE(main.Form().Board().PlyCount, 1);
        QVERIFY(main.Form().State().GameOn());
        // Closing the main window asks the review first; refused, both stay.
        QTimer::singleShot(0, [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            box->button(QMessageBox::Cancel)->click();
        });
        QVERIFY(!main.close());
        QVERIFY(main.Reviews().front());
        QCOMPARE(xq::ui::ParseCommandLine({"--review", "game.pgn"}).ReviewFile, "game.pgn");
        // The option needs a file name after it; without one the parser reports an error.
        QVERIFY(xq::ui::ParseCommandLine({"--review"}).Error.size() > 0);
    }
};

// Supplies main with a QApplication and runs the slots. The moc file has to be included below
// because the class with Q_OBJECT is declared in a source file, not a header.
QTEST_MAIN(ReviewWindowTest)
#include "review_window_test.moc"
