// The computer's reply reaches the board picture with the event that brings
// it: no timer of the window has to run before the board shows the move.
#include "begin_dialog.h"
#include "board_view.h"
#include "main_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <thread>

namespace {

// The centre of a square in board-widget pixels.
QPoint Centre(int square) {
    return {1 + (square % 9) * 54 + 27, 1 + (square / 9) * 53 + 25 + 26};
}

// A computer opponent whose answer the test hands over, from a thread of its
// own as a real worker does, by posting it to the UI thread.
class PostingThinker : public xq::Thinker {
  public:
    void Prepare(std::function<void()> done) override { done(); }
    void Start(const xq::Game&, bool, xq::ThinkTicks&,
               std::function<void(xq::ComputerMove)> done) override {
        Pending = std::move(done);
    }
    void Stop() override { Pending = nullptr; }

    bool Thinking() const { return static_cast<bool>(Pending); }
    void PostAnswer(xq::ComputerMove move) {
        auto done = std::move(Pending);
        Pending = nullptr;
        std::thread worker([done, move] {
            QMetaObject::invokeMethod(
                qApp, [done, move] { done(move); }, Qt::QueuedConnection);
        });
        worker.join();
    }

  private:
    std::function<void(xq::ComputerMove)> Pending;
};

// Notes the form's board revision each time the board picture is painted:
// the picture paints the form's position as it is at that moment.
class PaintWatch : public QObject {
  public:
    PaintWatch(xq::ui::MainWindow& window, const QElapsedTimer& clock)
        : Window(window), Clock(clock) {
        window.Board().installEventFilter(this);
    }
    int PaintedRevision = -1;
    qint64 PaintedAfterNs = -1;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &Window.Board() && event->type() == QEvent::Paint) {
            PaintedRevision = Window.Form().BoardRevision();
            if (Clock.isValid()) PaintedAfterNs = Clock.nsecsElapsed();
        }
        return false;
    }

  private:
    xq::ui::MainWindow& Window;
    const QElapsedTimer& Clock;
};

} // namespace

class BoardRefreshTest : public QObject {
    Q_OBJECT
  private slots:
    void TheComputersReplyIsPaintedWithoutATimer() {
        PostingThinker thinker;
        xq::ui::MainWindow window(xq::Settings{}, xq::Environment{"box", "", false, {}}, thinker);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        xq::TChessForm& form = window.Form();

        // "新局", "人机对战" in the mode dialog, then "开战": the human is Red, below.
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<xq::ui::TBeginForm*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->RJRadio->setChecked(true);
            dialog->accept();
        });
        form.NewLabelClick();
        QCOMPARE(form.State().Mode, xq::PlayMode::Computer);
        form.NewLabelClick();
        QVERIFY(form.State().GameOn());

        QElapsedTimer clock;
        PaintWatch watch(window, clock);

        // The human's cannon to the centre; the computer starts thinking.
        xq::ui::BoardView& board = window.Board();
        QTest::mousePress(&board, Qt::LeftButton, {}, Centre(70));
        QTest::mouseMove(&board, Centre(68));
        QTest::mouseMove(&board, Centre(67));
        QTest::mouseRelease(&board, Qt::LeftButton, {}, Centre(67));
        QCOMPARE(form.Board().BoardKind[67], xq::Cannon);
        QVERIFY(thinker.Thinking());
        // Whatever the drop asked to repaint is painted now, so that only the
        // reply is left to show.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(watch.PaintedRevision, form.BoardRevision());
        const int beforeReply = form.BoardRevision();

        // The reply: the horse from its corner. Only posted events are delivered
        // from here on; processEvents could fire the window's timers as well.
        clock.start();
        thinker.PostAnswer({1, 20, false});
        QCoreApplication::sendPostedEvents(); // the reply itself
        QCOMPARE(form.Board().BoardKind[20], xq::Horse);
        QVERIFY(form.Board().IsEmpty(1));
        QVERIFY(form.BoardRevision() != beforeReply);
        QCoreApplication::sendPostedEvents(); // the repaint the reply asked for

        QCOMPARE(watch.PaintedRevision, form.BoardRevision());
        qInfo("computer's reply painted %.3f ms after it was posted",
              static_cast<double>(watch.PaintedAfterNs) / 1e6);
        form.FormClose();
    }
};

QTEST_MAIN(BoardRefreshTest)
#include "board_refresh_test.moc"
