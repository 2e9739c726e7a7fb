// "提示" in the window: the label asks "中级" (a real one, on its worker), the
// move is drawn as an arrow on the board and said in the chat pane, and the
// arrow goes after two seconds. QARVEL_SHOTS=DIR saves the window as a
// player sees it, in Chinese, in Big5 and in English.
#include "begin_dialog.h"
#include "board_view.h"
#include "engine/built_in_analyser.h"
#include "fake_uci_engine.h"
#include "gradient_label.h"
#include "instant_engine.h"
#include "main_window.h"
#include "translation.h"

#include <QApplication>
#include <QRadioButton>
#include <QTranslator>
#include <QtTest>

namespace {

using xq::testing::EventLoopPoster;
using xq::testing::Spin;

// The centre of a square in board-widget pixels.
QPoint Centre(int square) {
    return {1 + (square % 9) * 54 + 27, 1 + (square / 9) * 53 + 25 + 26};
}

// Pixels where green clearly outweighs red and blue: the arrow (the board
// and the pieces are browns, reds and blacks).
int GreenPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += c.green() > c.red() + 40 && c.green() > c.blue() + 40;
        }
    return n;
}

bool ChatSays(const xq::TChessForm& form, const std::string& utf8) {
    const std::string bytes = form.ShowText(utf8);
    for (const xq::ChatItem& item : form.Chat().Items())
        if (item.Bytes.find(bytes) != std::string::npos) return true;
    return false;
}

} // namespace

class TiShiViewTest : public QObject {
    Q_OBJECT
  private slots:
    void TheHintIsDrawnSaidAndGone_data() {
        QTest::addColumn<bool>("big5");
        QTest::addColumn<bool>("english");
        QTest::newRow("gbk") << false << false;
        QTest::newRow("big5") << true << false;
        QTest::newRow("english") << false << true;
    }
    void TheHintIsDrawnSaidAndGone() {
        QFETCH(bool, big5);
        QFETCH(bool, english);
        QTranslator translator;
        if (english) {
            QVERIFY(xq::ui::LoadEnglish(translator));
            QApplication::installTranslator(&translator);
        }
        xq::ui::InstantEngine engine;
        xq::BuiltInAnalyser hinter(EventLoopPoster());
        xq::ui::MainWindow window(xq::Settings{}, xq::Environment{"box", "", big5, {}}, engine,
                                  &hinter);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        xq::TChessForm& form = window.Form();
        auto* label = window.findChild<xq::ui::GradientLabel*>("TiShiLabel");
        QVERIFY(label);
        QVERIFY(!label->isEnabled());

        // "新局", "人机对战" in the mode dialog, then "开战": the human is Red, below.
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<xq::ui::TBeginForm*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->RJRadio->setChecked(true);
            dialog->accept();
        });
        form.NewLabelClick();
        form.NewLabelClick();
        window.Sync();
        QVERIFY(form.State().GameOn());
        QVERIFY(label->isVisible());
        QVERIFY(label->isEnabled());

        const int greenBefore = GreenPixels(window.Board().grab().toImage());
        QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
        QVERIFY(!label->isEnabled());
        Spin([&] { return form.TiShiShown().IsMove(); }, 30000);
        const xq::BoardMove hint = form.TiShiShown();
        QVERIFY(hint.IsMove());
        QVERIFY(form.Board().IsLegalMove(hint.From, hint.To, xq::Red));
        QVERIFY(label->isEnabled());
        QVERIFY(ChatSays(form, "建议走: "));
        // The arrow: green between the two squares, none before.
        const QImage board = window.Board().grab().toImage();
        QVERIFY(GreenPixels(board) > greenBefore + 300);
        const QPoint middle = (Centre(hint.From) + Centre(hint.To)) / 2;
        const QColor atMiddle = board.pixelColor(middle);
        QVERIFY2(atMiddle.green() > atMiddle.red(), qPrintable(atMiddle.name()));
        if (const QByteArray dir = qgetenv("QARVEL_SHOTS"); !dir.isEmpty())
            window.grab().save(QString::fromUtf8(dir) + "/tishi_" + QTest::currentDataTag() +
                               ".png");
        // Two seconds of the main timer, then the board is bare again.
        Spin([&] { return !form.TiShiShown().IsMove(); }, 10000);
        QVERIFY(!form.TiShiShown().IsMove());
        QCoreApplication::sendPostedEvents();
        QTest::qWait(50);
        QVERIFY(GreenPixels(window.Board().grab().toImage()) <= greenBefore);
        form.FormClose();
        if (english) QApplication::removeTranslator(&translator);
    }
};

QTEST_MAIN(TiShiViewTest)
#include "tishi_view_test.moc"
