// The window for today's screens: turned, resized, and moved by keyboard,
// driven by real events on the offscreen platform.
#include "art.h"
#include "board_view.h"
#include "bytes.h"
#include "flow/board_geometry.h"
#include "flow/texts.h"
#include "gradient_label.h"
#include "instant_engine.h"
#include "main_window.h"
#include "move_list.h"
#include "qt_ports.h"
#include "set_form.h"
#include "translation.h"
#include "chat_view.h"
#include "window_options.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTranslator>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <fstream>
#include <sstream>

using xq::ui::InstantEngine;

namespace {

// The centre of the cell where a square shows, in board-widget pixels, at a scale.
QPoint Centre(int square, bool turned = false, double scale = 1) {
    const int shown = xq::ShownSquare(square, turned);
    const QPointF design(1 + (shown % 9) * 54 + 27, 1 + (shown / 9) * 53 + 25 + 26);
    return (design * scale).toPoint();
}

struct ShownWindow {
    InstantEngine Engine;
    xq::ui::MainWindow Window;
    explicit ShownWindow(std::filesystem::path settings = {})
        : Window(xq::Settings{}, xq::Environment{"box", "", false, std::move(settings)}, Engine) {
        Window.show();
    }
};

// A game at one machine, the mode chosen in the real dialog.
void StartSameMachine(xq::ui::MainWindow& window) {
    QTimer::singleShot(0, [] {
        auto* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        for (auto* radio : dialog->findChildren<QAbstractButton*>())
            if (radio->text() == xq::ui::FixedText(xq::texts::ModeSameMachine, false))
                radio->setChecked(true);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    window.Form().NewLabelClick();
    window.Form().NewLabelClick();
    QVERIFY(window.Form().State().GameOn());
}

void Drag(xq::ui::BoardView& board, QPoint from, QPoint to) {
    QTest::mousePress(&board, Qt::LeftButton, {}, from);
    QTest::mouseMove(&board, (from + to) / 2);
    QTest::mouseMove(&board, to);
    QTest::mouseRelease(&board, Qt::LeftButton, {}, to);
}

// Opens the board's menu and triggers the action of the given name.
void TriggerBoardMenu(xq::ui::BoardView& board, const QString& name) {
    bool found = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (QAction* action : menu->actions())
            if (action->objectName() == name) {
                found = true;
                action->trigger();
            }
        menu->close();
    });
    const QPoint at = Centre(40);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, board.mapToGlobal(at));
    QApplication::sendEvent(&board, &event);
    QVERIFY(found);
}

bool HasChinese(const QString& text) {
    for (QChar c : text)
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) return true;
    return false;
}

std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

} // namespace

class WindowViewTest : public QObject {
    Q_OBJECT
  private slots:
    // A name too long for the panel is drawn smaller or on two lines, inside
    // the panel, and given whole in the tooltip; a short one stays as it is.
    void LongCaptionStaysInsideItsPanel() {
        QWidget panel;
        panel.resize(265, 257);
        xq::ui::GradientLabel label(QString(), xq::ui::SongFont(11, true), false, &panel);
        label.move(141, 110);
        label.KeepInsideParent();
        panel.show();
        const QString longName = QStringLiteral("Computer(intermediate)");
        const int natural = QFontMetrics(label.font()).horizontalAdvance(longName) + 6;
        QVERIFY2(natural > 265 - 141, "the caption must be too long for the test to mean anything");
        label.SetText(longName);
        QVERIFY2(label.geometry().right() < panel.width(), qPrintable(QString::number(label.width())));
        QVERIFY2(label.toolTip().contains(longName), qPrintable(label.toolTip()));
        QVERIFY(label.height() < 110);
        // A name from a peer is shown as it is, never read as markup.
        const QString marked = QStringLiteral("<b>Computer</b>(intermediate)");
        label.SetText(marked);
        QVERIFY2(label.toolTip().contains(marked.toHtmlEscaped()) && !label.toolTip().contains("<b>"),
                 qPrintable(label.toolTip()));
        // With nowhere to break it, the longest name a peer may send is cut short.
        const QString unbroken(32, QChar(u'W'));
        label.SetText(unbroken);
        QVERIFY(label.geometry().right() < panel.width());
        QVERIFY(label.toolTip().contains(unbroken));
        label.SetText(longName);
        // A wider panel has room for it again.
        panel.resize(141 + natural + 10, 257);
        QCOMPARE(label.width(), natural);
        QVERIFY(label.toolTip().isEmpty());
        panel.resize(265, 257);
        label.SetText(QStringLiteral("root"));
        QCOMPARE(label.width(), QFontMetrics(label.font()).horizontalAdvance(QStringLiteral("root")) + 6);
        QVERIFY(label.toolTip().isEmpty());
    }

    // Turned, a press finds the piece shown under it: Red's cannon is at the
    // top of the picture and moves where it is dropped.
    void TurnedBoardMovesThePieceShown() {
        ShownWindow shown;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.Window));
        xq::ui::MainWindow& window = shown.Window;
        StartSameMachine(window);
        xq::ui::BoardView& board = window.Board();
        TriggerBoardMenu(board, "TurnBoard");
        QVERIFY(board.Turned());
        // Where Red's cannon shows now, Black's horse stood on the upright board.
        Drag(board, Centre(70, true), Centre(67, true));
        QCOMPARE(window.Form().Board().BoardKind[67], xq::Cannon);
        QVERIFY(window.Form().Board().IsEmpty(70));
        QCOMPARE(window.Form().Board().BoardKind[19], xq::Cannon); // Black's, untouched
        // F2 turns it back, and the upright points hold again.
        QTest::keyClick(&window, Qt::Key_F2);
        QVERIFY(!board.Turned());
        Drag(board, Centre(7), Centre(24));
        QCOMPARE(window.Form().Board().BoardKind[24], xq::Horse);
        QCOMPARE(window.Form().Board().PlyCount, 2);
        window.Form().FormClose();
    }

    // The whole window grows with its size: the board, its pieces and the
    // labels keep their places in proportion, and drags land where they show.
    void ResizedWindowScalesAndMoves() {
        ShownWindow shown;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.Window));
        xq::ui::MainWindow& window = shown.Window;
        QCOMPARE(window.size(), QSize(807, 674));
        QCOMPARE(window.Scale(), 1.0);
        StartSameMachine(window);
        xq::ui::BoardView& board = window.Board();
        const QSize designBoard = board.size();
        xq::ui::GradientLabel* draw = nullptr;
        for (auto* label : window.findChildren<xq::ui::GradientLabel*>())
            if (label->Text() == QString::fromUtf8("和棋")) draw = label;
        QVERIFY(draw);
        const QRect designDraw(draw->mapTo(&window, QPoint()), draw->size());

        struct Step {
            QSize Size;
            double Scale;
            QPoint Origin;
            int From, To, Kind;
        };
        const Step steps[] = {
            {{1211, 1011}, 1.5, {0, 0}, 70, 67, xq::Cannon}, // 1.5 x
            {{2400, 1348}, 2.0, {393, 0}, 7, 24, xq::Horse}, // wider than the design
        };
        for (const Step& step : steps) {
            window.resize(step.Size);
            QCOMPARE(window.Scale(), step.Scale);
            QCOMPARE(window.ContentOrigin(), step.Origin);
            QCOMPARE(board.size(), (QSizeF(designBoard) * step.Scale).toSize());
            QCOMPARE(board.pos(), step.Origin + (QPointF(16, 66) * step.Scale).toPoint());
            // The label sits where the design puts it, its text as much larger.
            const QPoint at = draw->mapTo(&window, QPoint());
            QVERIFY(std::abs(at.x() - (step.Origin.x() + designDraw.x() * step.Scale)) <= 2);
            QVERIFY(std::abs(at.y() - (step.Origin.y() + designDraw.y() * step.Scale)) <= 2);
            QVERIFY(draw->width() >= designDraw.width() * step.Scale * 0.85);
            Drag(board, Centre(step.From, false, step.Scale), Centre(step.To, false, step.Scale));
            QCOMPARE(window.Form().Board().BoardKind[step.To], step.Kind);
            QVERIFY(window.Form().Board().IsEmpty(step.From));
        }
        QCOMPARE(window.Form().Board().PlyCount, 2);
        // Back at the design size, the design's places.
        window.resize(807, 674);
        QCOMPARE(board.size(), designBoard);
        QCOMPARE(QRect(draw->mapTo(&window, QPoint()), draw->size()), designDraw);
        window.Form().FormClose();
    }

    // The size the user gave the window comes back at the next start.
    void SizeIsKeptInTheSettingsFile() {
        QTemporaryDir dir;
        const std::filesystem::path ini = dir.filePath("chess.ini").toStdString();
        {
            ShownWindow shown(ini);
            QVERIFY(QTest::qWaitForWindowExposed(&shown.Window));
            shown.Window.resize(1000, 900);
            shown.Window.close();
        }
        const std::string text = FileText(ini);
        QVERIFY2(text.find("[Window]\r\nWidth=1000\r\nHeight=900\r\n") != std::string::npos,
                 text.c_str());
        QVERIFY(text.find("[Setting]") != std::string::npos); // the form's own keys stay
        ShownWindow again(ini);
        QVERIFY(QTest::qWaitForWindowExposed(&again.Window));
        QCOMPARE(again.Window.size(), QSize(1000, 900));
        QCOMPARE(xq::ui::ReadWindowOptions(ini).Width, 1000);
        again.Window.Form().FormClose();
    }

    // Arrows move a visible cursor, Enter lifts and puts down; turned, the
    // arrows still go the way they point on the screen.
    void ArrowsAndEnterMoveAPiece() {
        ShownWindow shown;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.Window));
        xq::ui::MainWindow& window = shown.Window;
        StartSameMachine(window);
        xq::ui::BoardView& board = window.Board();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        board.setFocus();
        QVERIFY(board.hasFocus());
        const QImage before = board.grab().toImage();
        QTest::keyClick(&board, Qt::Key_Up); // the first arrow shows the cursor on the king
        QCOMPARE(board.CursorSquare(), 85);
        QVERIFY2(board.grab().toImage() != before, "the cursor is drawn");
        for (auto key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right})
            QTest::keyClick(&board, key);
        QCOMPARE(board.CursorSquare(), 70);
        QTest::keyClick(&board, Qt::Key_Return);
        QVERIFY(board.KeyLifted());
        for (int i = 0; i < 3; ++i) QTest::keyClick(&board, Qt::Key_Left);
        QTest::keyClick(&board, Qt::Key_Return);
        QCOMPARE(window.Form().Board().BoardKind[67], xq::Cannon);
        QVERIFY(!board.KeyLifted());

        // Black's turn, the board turned: Up goes towards Red, on the screen's top.
        QTest::keyClick(&window, Qt::Key_F2);
        board.setFocus();
        QCOMPARE(board.CursorSquare(), 67);
        // 67 shows at 22; the horse on 7 shows at 82, on the screen's bottom row.
        for (int i = 0; i < 8; ++i) QTest::keyClick(&board, Qt::Key_Down);
        QCOMPARE(board.CursorSquare(), 4);     // clamped on the screen's bottom row
        QTest::keyClick(&board, Qt::Key_Left); // the screen's left is the position's right
        QTest::keyClick(&board, Qt::Key_Left);
        QTest::keyClick(&board, Qt::Key_Left);
        QCOMPARE(board.CursorSquare(), 7);
        QTest::keyClick(&board, Qt::Key_Return);
        QTest::keyClick(&board, Qt::Key_Up);
        QTest::keyClick(&board, Qt::Key_Up);
        QTest::keyClick(&board, Qt::Key_Left);
        QCOMPARE(board.CursorSquare(), 26);
        // Esc puts the horse back instead.
        QTest::keyClick(&board, Qt::Key_Escape);
        QVERIFY(!board.KeyLifted());
        QCOMPARE(window.Form().Board().BoardKind[7], xq::Horse);
        QVERIFY(window.isVisible()); // the board took Esc, the window did not minimise
        window.Form().FormClose();
    }

    // A move written in the chat box is played; the box is emptied.
    void MoveTypedInTheChatBox() {
        ShownWindow shown;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.Window));
        xq::ui::MainWindow& window = shown.Window;
        StartSameMachine(window);
        auto* combo = window.findChild<QComboBox*>();
        QVERIFY(combo);
        QLineEdit* edit = combo->lineEdit();
        edit->setFocus();
        QTest::keyClicks(edit, "/h2e2");
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(window.Form().Board().BoardKind[67], xq::Cannon);
        QVERIFY(edit->text().isEmpty());
        edit->insert(QString::fromUtf8("/马8进7")); // as an input method gives it
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(window.Form().Board().BoardKind[24], xq::Horse);
        window.Form().FormClose();
    }

    // The settings dialog carries the pieces' look and the language: OK applies
    // the look at once and keeps both in chess.ini; Cancel changes nothing.
    void PieceLookAndLanguageFromTheSettings() {
        QTemporaryDir dir;
        const std::filesystem::path ini = dir.filePath("chess.ini").toStdString();
        ShownWindow shown(ini);
        QVERIFY(QTest::qWaitForWindowExposed(&shown.Window));
        xq::ui::MainWindow& window = shown.Window;
        xq::ui::GradientLabel* settings = nullptr;
        for (auto* label : window.findChildren<xq::ui::GradientLabel*>())
            if (label->Text() == QString::fromUtf8("设置")) settings = label;
        QVERIFY(settings);
        StartSameMachine(window); // pieces on the board
        const QImage carved = window.Board().grab().toImage();
        for (bool ok : {false, true}) {
            QTimer::singleShot(0, [ok] {
                auto* dialog =
                    qobject_cast<xq::ui::TChessSetForm*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                QCOMPARE(dialog->PieceLookCombo->currentIndex(), 0);
                dialog->PieceLookCombo->setCurrentIndex(1);
                dialog->LanguageCombo->setCurrentIndex(2);
                (ok ? dialog->Button1 : dialog->Button2)->click();
            });
            QTest::mouseClick(settings, Qt::LeftButton, {}, QPoint(5, 5));
            QCOMPARE(window.Board().Look(),
                     ok ? xq::ui::PieceLook::Outlined : xq::ui::PieceLook::Carved);
        }
        QVERIFY(window.Board().grab().toImage() != carved);
        window.close();
        const xq::ui::WindowOptions kept = xq::ui::ReadWindowOptions(ini);
        QCOMPARE(kept.PieceLook, 1);
        QVERIFY(kept.Texts == xq::ui::Language::English);
    }

    // In English the lines the program makes of a fixed text and a name or a
    // number read in English too, moves read in WXF, and at four times the
    // design the scroll bars grow with the window.
    void EnglishWindowComposedLinesMovesAndControls() {
        QTranslator english;
        QVERIFY(xq::ui::LoadEnglish(english));
        QVERIFY(QCoreApplication::installTranslator(&english));
        InstantEngine engine;
        xq::Environment environment{"box", "192.0.2.2", false, {}};
        environment.Moves = xq::Notation::Wxf;
        xq::ui::MainWindow window(xq::Settings{}, std::move(environment), engine);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* chat = window.findChild<xq::ui::ChatView*>();
        QVERIFY(chat);
        const int designBar = chat->verticalScrollBar()->width();
        StartSameMachine(window);
        window.Form().TalkComboKeyDown(xq::ui::Bytes(QString::fromUtf8("/炮二平五"), false));
        window.Form().TalkComboKeyDown(xq::ui::Bytes(QStringLiteral("/h9g7"), false));
        window.Sync();
        for (auto* label : window.findChildren<QLabel*>())
            if (label->isVisible())
                QVERIFY2(!HasChinese(label->text()), qPrintable(label->text()));
        for (auto* label : window.findChildren<xq::ui::GradientLabel*>()) {
            if (!label->isVisible()) continue;
            QVERIFY2(!HasChinese(label->Text()), qPrintable(label->Text()));
            // Captions longer than the Chinese ones still end inside their panel.
            QVERIFY2(label->geometry().right() < label->parentWidget()->width(),
                     qPrintable(label->Text()));
        }
        QString pane;
        for (const xq::ChatItem& item : window.Form().Chat().Items())
            if (item.What == xq::ChatItem::Type::Text) pane += xq::ui::Unicode(item.Bytes, false) + '\n';
        QVERIFY2(!pane.isEmpty() && !HasChinese(pane), qPrintable(pane));
        TriggerBoardMenu(window.Board(), "MoveList");
        xq::ui::MoveListWindow* list = window.MoveList();
        QVERIFY(list && list->List->count() == 1);
        QVERIFY2(list->List->item(0)->text().contains(QStringLiteral("C2.5")) &&
                     list->List->item(0)->text().contains(QStringLiteral("H8+7")),
                 qPrintable(list->List->item(0)->text()));
        window.resize(3840, 2160);
        QVERIFY(window.Scale() > 3);
        QTRY_VERIFY2(chat->verticalScrollBar()->width() >= designBar * 2,
                     qPrintable(QString::number(chat->verticalScrollBar()->width())));
        window.resize(807, 674);
        QTRY_COMPARE(chat->verticalScrollBar()->width(), designBar);
        window.Form().FormClose();
        QCoreApplication::removeTranslator(&english);
    }

    // The game's moves in Chinese notation, from the board's menu.
    void MoveListShowsTheGame() {
        ShownWindow shown;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.Window));
        xq::ui::MainWindow& window = shown.Window;
        StartSameMachine(window);
        window.Form().TalkComboKeyDown(xq::ui::Bytes(QString::fromUtf8("/炮二平五"), false));
        window.Form().TalkComboKeyDown(xq::ui::Bytes(QString::fromUtf8("/马8进7"), false));
        window.Form().TalkComboKeyDown(xq::ui::Bytes(QString::fromUtf8("/马二进三"), false));
        TriggerBoardMenu(window.Board(), "MoveList");
        xq::ui::MoveListWindow* list = window.MoveList();
        QVERIFY(list && list->isVisible());
        QCOMPARE(list->List->count(), 2);
        QVERIFY2(list->List->item(0)->text().contains(QString::fromUtf8("炮二平五")) &&
                     list->List->item(0)->text().contains(QString::fromUtf8("马8进7")),
                 qPrintable(list->List->item(0)->text()));
        QVERIFY(list->List->item(1)->text().contains(QString::fromUtf8("马二进三")));
        window.Form().FormClose();
    }
};

QTEST_MAIN(WindowViewTest)
#include "window_view_test.moc"
