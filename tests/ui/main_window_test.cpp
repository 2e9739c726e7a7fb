// The real window, driven by real mouse events on the offscreen platform.
#include "begin_dialog.h"
#include "board_view.h"
#include "bytes.h"
#include "chat_view.h"
#include "flow/texts.h"
#include "gradient_label.h"
#include "instant_engine.h"
#include "local_address.h"
#include "main_window.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>

#include <QApplication>
#include <QClipboard>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using xq::ui::InstantEngine;

namespace {

// The centre of a square in board-widget pixels.
QPoint Centre(int square) {
    return {1 + (square % 9) * 54 + 27, 1 + (square / 9) * 53 + 25 + 26};
}

xq::ui::GradientLabel* LabelCaptioned(QWidget& window, const QString& caption) {
    for (auto* label : window.findChildren<xq::ui::GradientLabel*>())
        if (label->Text() == caption) return label;
    return nullptr;
}

// A window with the default settings, shown on the screen.
struct ShownWindow {
    InstantEngine Engine;
    xq::ui::MainWindow Window{xq::Settings{}, xq::Environment{"box", "", false, {}}, Engine};
    ShownWindow() { Window.show(); }
};

// Chooses "同机对战" in the real mode dialog as soon as it opens.
void ChooseSameMachineWhenAsked() {
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<xq::ui::TBeginForm*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->TJRadio->setChecked(true);
        dialog->accept();
    });
}

// Opens the board's right-click menu over a square; act runs on the menu
// while it is shown and closes it.
void WithBoardMenu(xq::ui::BoardView& board, int square, std::function<void(QMenu&)> act) {
    QTest::mousePress(&board, Qt::RightButton, {}, Centre(square));
    QTest::mouseRelease(&board, Qt::RightButton, {}, Centre(square));
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        shown = true;
        act(*menu);
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, Centre(square),
                            board.mapToGlobal(Centre(square)));
    QApplication::sendEvent(&board, &event);
    QVERIFY(shown);
}

QStringList Captions(const QMenu& menu) {
    QStringList out;
    for (const QAction* action : menu.actions())
        if (!action->isSeparator()) out << action->text();
    return out;
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void DragAPieceOnTheBoard() {
        ShownWindow shown;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.Window));
        xq::ui::MainWindow& window = shown.Window;

        ChooseSameMachineWhenAsked();
        auto* newLabel = LabelCaptioned(window, QString::fromUtf8("新局"));
        QVERIFY(newLabel);
        QTest::mouseClick(newLabel, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(window.Form().State().Mode, xq::PlayMode::SameMachine);
        QCOMPARE(newLabel->Text(), QString::fromUtf8("开战"));
        QTest::mouseClick(newLabel, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(window.Form().State().GameOn());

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

    void OtherButtonsDuringADragChangeNothing() {
        ShownWindow shown;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.Window));
        xq::ui::MainWindow& window = shown.Window;
        ChooseSameMachineWhenAsked();
        window.Form().NewLabelClick();
        window.Form().NewLabelClick();
        QVERIFY(window.Form().State().GameOn());

        xq::ui::BoardView& board = window.Board();
        QTest::mousePress(&board, Qt::LeftButton, {}, Centre(70));
        QTest::mouseMove(&board, Centre(65));
        // The right button goes down and up over the other cannon mid-drag.
        QTest::mousePress(&board, Qt::RightButton, {}, Centre(64));
        QTest::mouseRelease(&board, Qt::RightButton, {}, Centre(64));
        QVERIFY(window.Form().State().DragActive);
        QTest::mouseMove(&board, Centre(67));
        QTest::mouseRelease(&board, Qt::LeftButton, {}, Centre(67));
        QCOMPARE(window.Form().Board().BoardKind[67], xq::Cannon);
        QVERIFY(window.Form().Board().IsEmpty(70));
        QCOMPARE(window.Form().Board().BoardKind[64], xq::Cannon);
        window.Form().FormClose();
    }

    void FixedTextsReadRightInBig5() {
        // Simplified-only characters come through the Big5 table, not as "?".
        struct Case {
            std::string_view Utf8;
            const char* Big5Shown;
        };
        const Case cases[] = {{xq::texts::ModeServer, "擺擂(紅方)"},
                              {xq::texts::Title, "Qarvel中國象棋 V1.25版"},
                              {xq::texts::RecordFilter, "中國象棋文件(*.cnc)"},
                              {xq::texts::ModeNameLabel, "尊姓大名？"}};
        for (const Case& c : cases) {
            QCOMPARE(xq::ui::FixedText(c.Utf8, true), QString::fromUtf8(c.Big5Shown));
            QCOMPARE(xq::ui::FixedText(c.Utf8, false),
                     QString::fromUtf8(c.Utf8.data(), static_cast<int>(c.Utf8.size())));
        }
        // Every caption of the mode dialog, as it shows on a traditional-Chinese system.
        xq::ui::TBeginForm dialog(xq::ModeRequest{"box", true}, nullptr);
        QCOMPARE(dialog.windowTitle(), QString::fromUtf8("Qarvel中國象棋 V1.25版"));
        QCOMPARE(dialog.ServerButton->text(), QString::fromUtf8("擺擂(紅方)"));
        QCOMPARE(dialog.ClientButton->text(), QString::fromUtf8("攻擂(黑方)"));
        QCOMPARE(dialog.TJRadio->text(), QString::fromUtf8("同機對戰"));
        QStringList groups;
        for (auto* box : dialog.findChildren<QGroupBox*>()) groups << box->title();
        QCOMPARE(groups, QStringList({QString::fromUtf8("做為何方?"), QString::fromUtf8("智能"),
                                      QString::fromUtf8("說明"), QString::fromUtf8("時限")}));
        QCOMPARE(dialog.ClockPreset->itemText(4), QString::fromUtf8("20分後讀秒30秒"));
    }

    // The time control: the one chosen last is shown, a preset fills the
    // numbers, edited numbers make a control of their own.
    void ModeDialogTimeControl() {
        xq::ModeRequest request{"box", false};
        request.Control = {xq::TimeKind::ByoYomi, 1200, 0, 30, 1};
        xq::ui::TBeginForm dialog(request, nullptr);
        QCOMPARE(dialog.ClockPreset->currentText(), QString::fromUtf8("20分后读秒30秒"));
        QVERIFY(dialog.Answer().Control == request.Control);
        QVERIFY(dialog.ClockPeriods->isEnabled());
        dialog.ClockPreset->setCurrentIndex(1);
        emit dialog.ClockPreset->activated(1);
        QVERIFY(dialog.Answer().Control ==
                (xq::TimeControl{xq::TimeKind::Increment, 600, 5, 0, 0}));
        QVERIFY(!dialog.ClockPeriods->isEnabled()); // no periods with an increment
        dialog.ClockSeconds->setValue(7);
        QVERIFY(dialog.Answer().Control ==
                (xq::TimeControl{xq::TimeKind::Increment, 600, 7, 0, 0}));
        QCOMPARE(dialog.ClockPreset->currentText(), QString::fromUtf8("自定义"));
        dialog.ClockKind->setCurrentIndex(0);
        emit dialog.ClockKind->activated(0);
        QVERIFY(!dialog.Answer().Control->On());
        QVERIFY(!dialog.ClockMinutes->isEnabled());
        QCOMPARE(dialog.ClockPreset->currentIndex(), 0);
        QVERIFY(dialog.width() > 362); // a column of its own
    }

    // The level group: the levels the computer can play are enabled, the one
    // chosen last is checked, and "高级" without its engine says why.
    void ModeDialogLevels() {
        xq::ModeRequest request{"box", false};
        request.Level = 2;
        request.LevelAvailable = {true, true, false};
        xq::ui::TBeginForm dialog(request, nullptr);
        dialog.RJRadio->setChecked(true); // the levels apply to play against the computer
        QVERIFY(dialog.RadioButton1->isEnabled());
        QVERIFY(dialog.RadioButton2->isEnabled());
        QVERIFY(!dialog.RadioButton3->isEnabled());
        QVERIFY(dialog.RadioButton2->isChecked());
        QVERIFY(dialog.RadioButton3->toolTip().contains("fairy-stockfish"));
        QCOMPARE(dialog.Answer().Level, 2);
        dialog.RadioButton1->setChecked(true);
        QCOMPARE(dialog.Answer().Level, 1);

        request.LevelAvailable = {true, true, true};
        request.Level = 3;
        xq::ui::TBeginForm all(request, nullptr);
        all.RJRadio->setChecked(true);
        QVERIFY(all.RadioButton3->isEnabled());
        QVERIFY(all.RadioButton3->toolTip().isEmpty());
        QCOMPARE(all.Answer().Level, 3);
    }

    // The rules row: the rules of the last game chosen, for the computer and
    // one machine only (a peer knows the program's own rule alone).
    void ModeDialogRules() {
        for (const bool asian : {false, true}) {
            xq::ModeRequest request{"box", false};
            request.AsianRules = asian;
            xq::ui::TBeginForm dialog(request, nullptr);
            QVERIFY(dialog.RulesCombo);
            QCOMPARE(dialog.RulesCombo->currentIndex(), asian ? 1 : 0);
            QCOMPARE(dialog.RulesCombo->itemText(1), QString::fromUtf8("亚洲棋规"));
            // The network is chosen at first: a host proposes its rules, a
            // challenger or a watcher takes the host's.
            QVERIFY(dialog.RulesCombo->isEnabled());
            dialog.ClientButton->setChecked(true);
            QVERIFY(!dialog.RulesCombo->isEnabled());
            dialog.WatcherButton->setChecked(true);
            QVERIFY(!dialog.RulesCombo->isEnabled());
            dialog.ServerButton->setChecked(true);
            QVERIFY(dialog.RulesCombo->isEnabled());
            QCOMPARE(dialog.Answer().AsianRules, asian);
            dialog.RJRadio->setChecked(true);
            QVERIFY(dialog.RulesCombo->isEnabled());
            QCOMPARE(dialog.Answer().AsianRules, asian);
            dialog.TJRadio->setChecked(true);
            QVERIFY(dialog.RulesCombo->isEnabled());
            dialog.RulesCombo->setCurrentIndex(asian ? 0 : 1);
            QCOMPARE(dialog.Answer().AsianRules, !asian);
            // The row sits above the buttons, inside the dialog.
            for (auto* b : dialog.findChildren<QPushButton*>())
                QVERIFY(b->geometry().top() > dialog.RulesCombo->geometry().bottom());
            QVERIFY(dialog.rect().contains(dialog.RulesCombo->geometry()));
        }
        xq::ui::TBeginForm big5(xq::ModeRequest{"box", true}, nullptr);
        QCOMPARE(big5.RulesCombo->itemText(0), QString::fromUtf8("本程序規則"));
    }

    void ReachableAddressSkipsLoopbackAndDownInterfaces() {
        using xq::ui::InterfaceAddress;
        struct Case {
            std::vector<InterfaceAddress> Interfaces;
            std::string Expected;
        };
        const Case cases[] = {
            {{}, ""},
            {{{true, true, "127.0.0.1"}}, ""},
            {{{true, false, "127.0.1.1"}}, ""}, // the host-name alias some systems give
            {{{true, true, "127.0.0.1"}, {false, false, "10.1.2.3"}, {true, false, "192.168.5.7"}},
             "192.168.5.7"},
            {{{true, false, ""}, {true, false, "172.16.0.4"}, {true, false, "10.0.0.9"}},
             "172.16.0.4"},
        };
        for (const Case& c : cases) QCOMPARE(xq::ui::ReachableAddress(c.Interfaces), c.Expected);
    }

    void ChatViewFollowsARefillOfEqualLength() {
        // Sixty lines, then the same sixty items on one line: the view must lay out anew.
        xq::ChatPane pane;
        auto fill = [&](bool newLines) {
            pane.Clear();
            for (int i = 0; i < 60; ++i) pane.AddText("x", xq::ChatStyle::Body, newLines);
        };
        fill(true);
        xq::ui::ChatView view(pane, false, nullptr);
        view.resize(265, 257);
        view.Sync();
        const int tall = view.widget()->height();
        QVERIFY(tall > 600);
        fill(false);
        view.Sync();
        QVERIFY2(view.widget()->height() < tall / 2, "the canvas kept the old layout");
    }

    void StudyRecord4WithTheChoiceButtons() {
        ShownWindow shown;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.Window));
        xq::ui::MainWindow& window = shown.Window;
        auto* study = LabelCaptioned(window, QString::fromUtf8("研究室"));
        QVERIFY(study);
        QTest::mouseClick(study, Qt::LeftButton, {}, QPoint(5, 5));

        auto* choose = LabelCaptioned(window, QString::fromUtf8("选书"));
        QVERIFY(choose);
        QTest::mouseClick(choose, Qt::LeftButton, {}, QPoint(5, 5));
        auto* menu = window.findChild<QMenu*>();
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        QAction* book1 = menu->findChild<QAction*>("Book1");
        QVERIFY(book1);
        QCOMPARE(book1->text(), QString::fromUtf8("中国象棋基本杀法"));
        book1->trigger();
        menu->close();
        QVERIFY(book1->isChecked());

        auto* list = window.findChild<QListWidget*>();
        QVERIFY(list);
        const auto found = list->findItems(QString::fromUtf8("4) 双车胁士(一)"), Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        const QRect row = list->visualItemRect(found[0]);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QVERIFY(window.Form().State().BookMode());

        // Up: 车四平五; a second later the three Black choices come as buttons.
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(window.Form().Board().PlyCount, 1);
        QPushButton* second = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((second = window.findChild<QPushButton*>("btn1")) != nullptr,
                                 3000);
        QCOMPARE(second->text(), QString::fromUtf8("炮5退3"));
        QCOMPARE(second->size(), QSize(80, 25));
        QTest::mouseClick(second, Qt::LeftButton);
        QCOMPARE(window.Form().Board().PlyCount, 2);
        QTRY_VERIFY(window.findChild<QPushButton*>("btn1") == nullptr);

        // Down takes back the reply and the Red move.
        QTest::keyClick(&window, Qt::Key_Down);
        QCOMPARE(window.Form().Board().PlyCount, 0);
        window.Form().FormClose();
    }

    void BoardMenusArrangeAndSetUp() {
        ShownWindow shown;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.Window));
        xq::ui::MainWindow& window = shown.Window;
        ChooseSameMachineWhenAsked();
        auto* newLabel = LabelCaptioned(window, QString::fromUtf8("新局"));
        QVERIFY(newLabel);
        QTest::mouseClick(newLabel, Qt::LeftButton, {}, QPoint(5, 5));
        xq::ui::BoardView& board = window.Board();

        // Over the bottom chariot: every arrangement, the hint, the copies and the
        // tally, "让掉" usable, "保存" and "提示" (no game yet) not.
        WithBoardMenu(board, 81, [](QMenu& menu) {
            QCOMPARE(Captions(menu),
                     QString::fromUtf8("保存 交换棋子 续盘 让掉 重来让子 摆局 提示 复制局面(FEN) "
                                       "复制棋谱(PGN) 战况 翻转棋盘 着法列表 复盘")
                         .split(' '));
            QVERIFY(!menu.actions()[0]->isEnabled());
            QVERIFY(!menu.actions()[6]->isEnabled());
            QVERIFY(menu.actions()[3]->isEnabled());
            QVERIFY(!menu.actions()[4]->isEnabled());
            menu.actions()[3]->trigger();
        });
        QVERIFY(window.Form().Board().IsEmpty(81));
        QVERIFY(
            (window.Form().State().Handicap == std::vector<xq::HandicapPiece>{{81, xq::Chariot}}));

        WithBoardMenu(board, 40, [](QMenu& menu) {
            QVERIFY2(!menu.actions()[3]->isEnabled(), "nothing to give on an empty square");
            menu.actions()[5]->trigger(); // 摆局
        });
        QVERIFY(window.Form().State().SetupMode());

        // The editor's menu: six pieces, red first, then "读入" and the clipboard.
        WithBoardMenu(board, 40, [](QMenu& menu) {
            QCOMPARE(Captions(menu), QString::fromUtf8("车 马 炮 相 士 兵 读入 复制局面(FEN) "
                                                       "粘贴局面(FEN) 翻转棋盘 着法列表 复盘")
                                         .split(' '));
            QMenu* chariots = menu.actions()[0]->menu();
            QVERIFY(chariots);
            QCOMPARE(chariots->actions().size(), 2);
            QVERIFY(!chariots->actions()[0]->icon().isNull());
            chariots->actions()[0]->trigger();
        });
        QCOMPARE(window.Form().Board().BoardKind[40], xq::Chariot);
        QCOMPARE(window.Form().Board().BoardColor[40], xq::Red);
        WithBoardMenu(board, 13, [](QMenu& menu) {
            menu.actions()[4]->menu()->actions()[1]->trigger(); // a black advisor
        });
        QCOMPARE(window.Form().Board().BoardKind[13], xq::Advisor);
        QCOMPARE(window.Form().Board().BoardColor[13], xq::Black);

        // A position pasted from the system clipboard, and copied back to it.
        const QString fen = "3k5/9/9/9/9/9/9/9/R8/5K3 w - - 0 1";
        QGuiApplication::clipboard()->setText(fen + "\n");
        WithBoardMenu(board, 40, [](QMenu& menu) { menu.actions()[9]->trigger(); }); // paste
        QCOMPARE(window.Form().Board().BoardKind[72], xq::Chariot);
        QVERIFY(window.Form().Board().IsEmpty(40));
        QGuiApplication::clipboard()->clear();
        WithBoardMenu(board, 40, [](QMenu& menu) { menu.actions()[8]->trigger(); }); // copy
        QCOMPARE(QGuiApplication::clipboard()->text(), fen);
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
