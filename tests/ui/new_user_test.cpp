// What a new user meets in the window: the help window, the arrow keys in the
// research room wherever the focus is, the chat box and the mode dialog.
#include "begin_dialog.h"
#include "board_view.h"
#include "bytes.h"
#include "chat_view.h"
#include "flow/texts.h"
#include "gradient_label.h"
#include "help_file.h"
#include "help_window.h"
#include "instant_engine.h"
#include "main_window.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>

namespace {

using xq::ui::InstantEngine;

xq::ui::GradientLabel* LabelCaptioned(QWidget& window, const QString& caption) {
    for (auto* label : window.findChildren<xq::ui::GradientLabel*>())
        if (label->Text() == caption) return label;
    return nullptr;
}

// Pixels of one colour in a picture.
int CountColour(const QImage& image, QRgb colour) {
    int n = 0;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            n += (rgb.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

// The text cursor inside the first link to href.
QTextCursor LinkTo(QTextDocument& document, const QString& href) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorHref() == href) {
                QTextCursor cursor(&document);
                cursor.setPosition(it.fragment().position() + 1);
                return cursor;
            }
    return {};
}

} // namespace

class NewUserTest : public QObject {
    Q_OBJECT
  private slots:
    // The help pages in the program's own window: the page, its pictures drawn,
    // a link followed and the way back, in both scripts.
    void HelpWindowShowsThePagePicturesAndLinks() {
        const struct {
            bool Big5;
            const char* Title;
            const char* Heading;
        } cases[] = {{false, "帮助", "走法规则"}, {true, "幫助", "走法規則"}};
        for (const auto& c : cases) {
            xq::ui::HelpWindow help(
                xq::ui::HelpFile(QCoreApplication::applicationDirPath(), c.Big5), c.Big5, nullptr);
            help.Present();
            QVERIFY(QTest::qWaitForWindowExposed(&help));
            xq::ui::HelpBrowser& browser = help.Browser();
            QVERIFY2(help.windowTitle().contains(QString::fromUtf8(c.Title)),
                     qPrintable(help.windowTitle()));
            QVERIFY(browser.toPlainText().contains(QString::fromUtf8(c.Heading)));

            // The pictures: the king's moves at its own size, and the board
            // colour of the pictures on the screen where the rules are.
            const QVariant king = browser.document()->resource(
                QTextDocument::ImageResource, QUrl(c.Big5 ? "move_king_tw.svg" : "move_king.svg"));
            QCOMPARE(king.value<QImage>().deviceIndependentSize().toSize(), QSize(376, 136));
            browser.scrollToAnchor("rules");
            QTest::qWait(50);
            const int boardPixels = CountColour(browser.viewport()->grab().toImage(), 0xE9C98D);
            QVERIFY2(boardPixels > 20000, qPrintable(QString::number(boardPixels)));

            // A link of the contents followed by a click, then back to the top.
            browser.verticalScrollBar()->setValue(0);
            QTest::qWait(20);
            const QTextCursor link = LinkTo(*browser.document(), "#keys");
            QVERIFY(!link.isNull());
            const QPoint at = browser.cursorRect(link).center();
            QTest::mouseClick(browser.viewport(), Qt::LeftButton, {}, at);
            QTRY_VERIFY(browser.verticalScrollBar()->value() > 0);
            auto* back = help.findChildren<QToolButton*>().value(0);
            QVERIFY(back && back->isEnabled());
            QCOMPARE(back->text(), xq::ui::FixedText(xq::texts::HelpBack, c.Big5));
            QTest::mouseClick(back, Qt::LeftButton);
            QTRY_COMPARE(browser.verticalScrollBar()->value(), 0);
        }
    }

    // F1 and the frame's "?" open the help window, with no web browser.
    void F1AndTheQuestionMarkOpenTheHelpWindow() {
        InstantEngine engine;
        xq::ui::MainWindow window(xq::Settings{}, xq::Environment{"box", "", false, {}}, engine);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.findChild<xq::ui::HelpWindow*>() == nullptr);
        QTest::keyClick(&window, Qt::Key_F1);
        auto* help = window.findChild<xq::ui::HelpWindow*>();
        QVERIFY(help);
        QTRY_VERIFY(help->isVisible());
        QVERIFY(help->Browser().toPlainText().contains(QString::fromUtf8("走法规则")));
        help->close();
        QToolButton* question = nullptr;
        for (auto* b : window.findChildren<QToolButton*>())
            if (b->toolTip() == QString::fromUtf8("帮助")) question = b;
        QVERIFY(question);
        QTest::mouseClick(question, Qt::LeftButton);
        QTRY_VERIFY(help->isVisible());
        QCOMPARE(window.findChildren<xq::ui::HelpWindow*>().size(), 1);
        window.Form().FormClose();
    }

    // Up and Down step the record whatever has the focus: after a choice
    // button was pressed, and with the chat pane focused.
    void ArrowKeysStepTheRecordWhereverTheFocusIs() {
        InstantEngine engine;
        xq::ui::MainWindow window(xq::Settings{}, xq::Environment{"box", "", false, {}}, engine);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::mouseClick(LabelCaptioned(window, QString::fromUtf8("研究室")), Qt::LeftButton, {},
                          QPoint(5, 5));
        QTest::mouseClick(LabelCaptioned(window, QString::fromUtf8("选书")), Qt::LeftButton, {},
                          QPoint(5, 5));
        auto* menu = window.findChild<QMenu*>();
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        menu->findChild<QAction*>("Book1")->trigger();
        menu->close();
        auto* list = window.findChild<QListWidget*>();
        const auto found = list->findItems(QString::fromUtf8("4) 双车胁士(一)"), Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        const QRect row = list->visualItemRect(found[0]);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QVERIFY(window.Form().State().BookMode());

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(window.Form().Board().PlyCount, 1);
        QPushButton* choice = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((choice = window.findChild<QPushButton*>("btn1")) != nullptr,
                                 3000);
        QTest::mouseClick(choice, Qt::LeftButton);
        QCOMPARE(window.Form().Board().PlyCount, 2);
        // The keys go where the user's keys go: to the focused widget, or the
        // window when the list that had the focus was disabled.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &window, Qt::Key_Down);
        QCOMPARE(window.Form().Board().PlyCount, 0);

        auto* chat = window.findChild<xq::ui::ChatView*>();
        QVERIFY(chat);
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        chat->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(chat));
        QTest::keyClick(chat, Qt::Key_Up);
        QCOMPARE(window.Form().Board().PlyCount, 1);
        QTRY_VERIFY_WITH_TIMEOUT((choice = window.findChild<QPushButton*>("btn1")) != nullptr,
                                 3000);
        QTest::mouseClick(choice, Qt::LeftButton);
        QCOMPARE(window.Form().Board().PlyCount, 2);
        chat->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(chat));
        QTest::keyClick(chat, Qt::Key_Down);
        QCOMPARE(window.Form().Board().PlyCount, 0);
        // The same with the board focused.
        window.Board().setFocusPolicy(Qt::ClickFocus);
        window.Board().setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&window.Board()));
        QTest::keyClick(&window.Board(), Qt::Key_Up);
        QCOMPARE(window.Form().Board().PlyCount, 1);
        window.Form().FormClose();
    }

    // The chat box says where its limit is, and a phrase from its list leaves
    // the box once it is sent.
    void ChatBoxLimitAndPhrases() {
        for (const bool big5 : {false, true}) {
            InstantEngine engine;
            xq::ui::MainWindow window(xq::Settings{}, xq::Environment{"box", "", big5, {}}, engine);
            window.show();
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            auto* combo = window.findChild<QComboBox*>();
            QVERIFY(combo && combo->isEditable());
            QLineEdit* edit = combo->lineEdit();
            edit->setFocus();
            QTest::keyClicks(edit, QString(99, 'a'));
            QVERIFY(!QToolTip::isVisible() ||
                    QToolTip::text() != xq::ui::FixedText(xq::texts::TalkTooLong, big5));
            QTest::keyClick(edit, Qt::Key_B);
            QCOMPARE(edit->text().size(), 100);
            QTRY_VERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), xq::ui::FixedText(xq::texts::TalkTooLong, big5));
            QToolTip::hideText();
            QTRY_VERIFY(!QToolTip::isVisible());
            QTest::keyClick(edit, Qt::Key_C); // refused: the box is full, and says so again
            QCOMPARE(edit->text().size(), 100);
            QTRY_VERIFY(QToolTip::isVisible());
            edit->clear();

            combo->setCurrentIndex(1);
            QCOMPARE(combo->currentText(), xq::ui::FixedText(xq::texts::TalkPhrases[1], big5));
            emit combo->activated(1);
            QVERIFY2(combo->currentText().isEmpty(), qPrintable(combo->currentText()));
            window.Form().FormClose();
        }
    }

    // "说明" describes the way of play chosen, and only the group that applies
    // to it can be used.
    void ModeDialogFollowsTheWayOfPlay() {
        for (const bool big5 : {false, true}) {
            xq::ModeRequest request{"box", big5};
            request.LevelAvailable = {true, true, true};
            xq::ui::TBeginForm dialog(request, nullptr);
            QGroupBox *roles = nullptr, *levels = nullptr, *notes = nullptr;
            for (auto* box : dialog.findChildren<QGroupBox*>()) {
                if (box->title() == xq::ui::FixedText(xq::texts::ModeRoleGroup, big5)) roles = box;
                if (box->title() == xq::ui::FixedText(xq::texts::ModeLevelGroup, big5))
                    levels = box;
                if (box->title() == xq::ui::FixedText(xq::texts::ModeNoteGroup, big5)) notes = box;
            }
            QVERIFY(roles && levels && notes);
            auto* note = notes->findChild<QLabel*>();
            QVERIFY(note);
            const struct {
                QRadioButton* Way;
                bool Roles, Levels;
                std::string_view Note;
            } ways[] = {
                {dialog.RJRadio, false, true, xq::texts::ModeNoteComputer},
                {dialog.TJRadio, false, false, xq::texts::ModeNote},
                {dialog.WLRadio, true, false, xq::texts::ModeNoteNetwork},
            };
            QVERIFY(dialog.WLRadio->isChecked());
            QCOMPARE(note->text(), xq::ui::FixedText(xq::texts::ModeNoteNetwork, big5));
            for (const auto& w : ways) {
                w.Way->setChecked(true);
                QCOMPARE(roles->isEnabled(), w.Roles);
                QCOMPARE(levels->isEnabled(), w.Levels);
                QCOMPARE(dialog.ServerButton->isEnabled(), w.Roles);
                QCOMPARE(dialog.RadioButton2->isEnabled(), w.Levels);
                QCOMPARE(note->text(), xq::ui::FixedText(w.Note, big5));
            }
        }
        // A level that cannot be played stays disabled when its group is enabled.
        xq::ModeRequest partial{"box", false};
        partial.LevelAvailable = {true, true, false};
        xq::ui::TBeginForm dialog(partial, nullptr);
        dialog.RJRadio->setChecked(true);
        QVERIFY(dialog.RadioButton2->isEnabled());
        QVERIFY(!dialog.RadioButton3->isEnabled());
    }
};

QTEST_MAIN(NewUserTest)
#include "new_user_test.moc"
