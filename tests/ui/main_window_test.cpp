// The real window, driven by real mouse events on the offscreen platform.
#include "begin_dialog.h"
#include "board_view.h"
#include "gradient_label.h"
#include "main_window.h"

#include <QApplication>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

namespace {

class InstantEngine : public xq::Thinker {
  public:
    void Prepare(std::function<void()> done) override { done(); }
    void Start(const xq::Game&, bool, xq::ThinkTicks&,
               std::function<void(xq::ComputerMove)> done) override {
        done({});
    }
    void Stop() override {}
};

// The centre of a square in board-widget pixels.
QPoint Centre(int square) {
    return {1 + (square % 9) * 54 + 27, 1 + (square / 9) * 53 + 25 + 26};
}

xq::ui::GradientLabel* LabelCaptioned(QWidget& window, const QString& caption) {
    for (auto* label : window.findChildren<xq::ui::GradientLabel*>())
        if (label->Text() == caption) return label;
    return nullptr;
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void DragAPieceOnTheBoard() {
        InstantEngine engine;
        xq::ui::MainWindow window(xq::Settings{}, xq::Environment{"box", "", false, {}}, engine);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Choose "同机对战" in the real mode dialog.
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<xq::ui::TBeginForm*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->TJRadio->setChecked(true);
            dialog->accept();
        });
        auto* newLabel = LabelCaptioned(window, QString::fromUtf8("新局"));
        QVERIFY(newLabel);
        QTest::mouseClick(newLabel, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(window.Form().State().Mode, xq::PlayMode::SameMachine);
        QCOMPARE(newLabel->Text(), QString::fromUtf8("开战"));
        QTest::mouseClick(newLabel, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(window.Form().State().GameOn);

        xq::ui::BoardView& board = window.Board();
        QTest::mousePress(&board, Qt::LeftButton, {}, Centre(70));
        QTest::mouseMove(&board, Centre(68));
        QTest::mouseMove(&board, Centre(67));
        QCOMPARE(window.Form().LiftedSquare(), 70);
        QTest::mouseRelease(&board, Qt::LeftButton, {}, Centre(67));
        QCOMPARE(window.Form().Board().BoardKind[67], xq::Cannon);
        QVERIFY(window.Form().Board().IsEmpty(70));
        QCOMPARE(window.Form().State().MyColor, static_cast<int>(xq::Black));

        // A drop outside the board is no move, even where the point would map to a
        // legal target (left of the board, level with square 18, where the horse may go).
        const QPoint outside(-20, Centre(18).y());
        QTest::mousePress(&board, Qt::LeftButton, {}, Centre(1));
        QTest::mouseMove(&board, outside);
        QTest::mouseRelease(&board, Qt::LeftButton, {}, outside);
        QCOMPARE(window.Form().Board().BoardKind[1], xq::Horse);
        QCOMPARE(window.Form().Board().PlyCount, 1);
        window.Form().FormClose();
    }

    void MoveTheWindowByItsBackground() {
        InstantEngine engine;
        xq::ui::MainWindow window(xq::Settings{}, xq::Environment{"box", "", false, {}}, engine);
        window.move(10, 10);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint before = window.pos();
        // Pressed on the title bar, then on the background between the board and the pages.
        for (const QPoint at : {QPoint(300, 20), QPoint(510, 370)}) {
            const QPoint start = window.pos();
            QTest::mousePress(&window, Qt::LeftButton, {}, at);
            QTest::mouseMove(&window, at + QPoint(30, 20));
            QTest::mouseRelease(&window, Qt::LeftButton, {}, at + QPoint(30, 20));
            QCOMPARE(window.pos(), start + QPoint(30, 20));
        }
        QCOMPARE(window.pos(), before + QPoint(60, 40));
        window.Form().FormClose();
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
