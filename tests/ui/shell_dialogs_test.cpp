// The settings dialog's rules and the dialogs' captions on a Big5 display,
// with the real widgets on the offscreen platform.
#include "about_view.h"
#include "begin_dialog.h"
#include "bytes.h"
#include "help_file.h"
#include "instant_engine.h"
#include "main_window.h"
#include "qt_ports.h"
#include "set_form.h"
#include "shown_texts.h"
#include "text/settings_file.h"
#include "translation.h"
#include "tray_icon.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

using xq::ui::InstantEngine;

#include <vector>

using xq::SettingsChoice;
using xq::ui::TChessSetForm;

namespace {

// Colours are plain ints with red in the low byte: 255 is 0x0000FF here, and the label's style
// sheet is expected to spell it "#ff0000".
constexpr int Red = 255;

// Compares the sounds, hints, colour and rule choices only. The engine's program, threads and
// table size are left out, so a test that cares about those has to compare them itself.
bool Same(const SettingsChoice& a, const SettingsChoice& b) {
    return a.MoveSound == b.MoveSound && a.BackgroundMusic == b.BackgroundMusic &&
           a.ShowHints == b.ShowHints && a.BoardBackground == b.BoardBackground &&
           a.ComputerJudgesDraw == b.ComputerJudgesDraw && a.AsianRules == b.AsianRules;
}

// Runs the dialog with the given values, doing the steps while it is shown.
struct Session {
    // Read when the picker is called, not when it is made, so a test may change it after the form
    // is built. An empty value stands for a picker that was cancelled.
    std::optional<int> Picked = Red; // what the colour picker answers
    std::vector<int> Previewed;      // colours shown on the board, in order

    // The dialog's Run returns only once the dialog is closed, so the steps are queued first and
    // start from its event loop. They must end by pressing OK or Cancel, or Run does not come
    // back. The steps are copied into the timer's lambda, and the form is the timer's context, so
    // nothing fires on a form already destroyed. The display is always the simplified one here; a
    // Big5 run has to be scheduled by hand.
    std::optional<SettingsChoice> Run(TChessSetForm& form, const SettingsChoice& values,
                                      std::function<void(TChessSetForm&)> steps) {
        QTimer::singleShot(0, &form, [&form, steps] { steps(form); });
        return form.Run(values, false, [this](int colour) { Previewed.push_back(colour); });
    }
    // The function returned keeps a pointer to this Session, so the Session must outlive the form.
    // The tests declare it before the form, which gives that order of destruction.
    TChessSetForm::ColourPicker Picker() {
        return [this](int, QWidget*) { return Picked; };
    }
};

void ClickColour(TChessSetForm& f) {
    QTest::mouseClick(f.ColorLabel, Qt::LeftButton, {}, QPoint(3, 3));
}

} // namespace

// QtTest runs the private slots one by one in the order declared. They build their own widgets, so
// the state they could pass on is the application's, such as an installed translator.
class ShellDialogsTest : public QObject {
    Q_OBJECT
  private slots:
    // Cancel answers nothing; putting the board's colour back is the form's rule
    // (tests/flow), and the dialog leaves the previewed colours to it.
    void CancelAnswersNothingAfterPreviews() {
        struct Case {
            const char* Name;
            std::optional<int> Picked;
            bool Defaults;
        };
        // The middle case cancels the picker, so its preview has to come from the defaults button
        // alone. In the last one red is previewed first and the default colour after it.
        const Case cases[] = {{"picked colour", Red, false},
                              {"default colour", std::nullopt, true},
                              {"both", Red, true}};
        // The green given here must not come back as a preview: were the dialog to restore it on
        // Cancel, the last colour previewed would be 0x00FF00 and the comparison below would fail.
        const SettingsChoice current{false, true, false, 0x00FF00};
        for (const Case& c : cases) {
            Session s;
            s.Picked = c.Picked;
            TChessSetForm form(nullptr, s.Picker());
            const auto result = s.Run(form, current, [&](TChessSetForm& f) {
                ClickColour(f);
                if (c.Defaults) QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
                QVERIFY(s.Previewed.size() >= 1);
                QTest::mouseClick(f.Button2, Qt::LeftButton);
            });
            QVERIFY2(!result, c.Name);
            QVERIFY2(!s.Previewed.empty(), c.Name);
            QCOMPARE(s.Previewed.back(),
                     c.Defaults ? TChessSetForm::DefaultColour : c.Picked.value_or(0x00FF00));
        }
    }

    void PickedColourIsPreviewedAndConfirmed() {
        Session s;
        TChessSetForm form(nullptr, s.Picker());
        const auto result = s.Run(form, SettingsChoice{}, [](TChessSetForm& f) {
            ClickColour(f);
            QTest::mouseClick(f.Button1, Qt::LeftButton);
        });
        QVERIFY(result);
        QCOMPARE(result->BoardBackground, Red);
        // Compares the whole list, so OK may not preview the colour a second time.
        QCOMPARE(s.Previewed, std::vector<int>{Red});
        QVERIFY(form.ColorLabel->styleSheet().contains("#ff0000"));

        // A cancelled picker keeps the colour being edited.
        Session cancelled;
        cancelled.Picked = std::nullopt;
        TChessSetForm again(nullptr, cancelled.Picker());
        // The starting colour differs from Red, so a leftover answer from the first picker could
        // not pass for the kept one.
        const auto kept = cancelled.Run(again, SettingsChoice{true, false, true, 0x123456, false},
                                        [](TChessSetForm& f) {
                                            ClickColour(f);
                                            QTest::mouseClick(f.Button1, Qt::LeftButton);
                                        });
        QVERIFY(kept);
        QCOMPARE(kept->BoardBackground, 0x123456);
    }

    // Sound and hints start off and the colour starts red, so the button has something to change
    // in each. The music box is tried both ways because a default that forced it on, or off, would
    // pass one of the two rounds by chance.
    void DefaultsLeaveTheMusicBoxAlone() {
        for (bool music : {false, true}) {
            Session s;
            TChessSetForm form(nullptr, s.Picker());
            const auto result =
                s.Run(form, SettingsChoice{false, music, false, Red, false}, [](TChessSetForm& f) {
                    QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
                    QTest::mouseClick(f.Button1, Qt::LeftButton);
                });
            QVERIFY(result);
            QVERIFY(Same(*result,
                         SettingsChoice{true, music, true, TChessSetForm::DefaultColour, false}));
            QCOMPARE(s.Previewed, std::vector<int>{TChessSetForm::DefaultColour});
        }
    }

    // "高级"'s engine: shown as given; "..." opens a file chooser and returns
    // at once, the chooser still open; the file chosen (quoted, as it has a
    // space), the threads and the table are taken on OK; the defaults button
    // puts back the default program and the engine's own values.
    void EngineIsChosenWithAChooserThatIsNotWaitedFor() {
        QTemporaryDir dir;
        const QString program = dir.filePath("my engine");
        QFile file(program);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        Session s;
        TChessSetForm form(nullptr, s.Picker());
        const SettingsChoice current{true, false, true, Red, false, false, "/opt/xq/eye", 0, 8};
        bool openWhileShown = false;
        const auto chosen = s.Run(form, current, [&](TChessSetForm& f) {
            QCOMPARE(f.EngineEdit->text(), QString("/opt/xq/eye"));
            // Zero threads is shown as words instead of a digit, so the text is compared and not
            // the value. The table size of 8 has no such wording and is read as a number.
            QCOMPARE(f.ThreadsSpin->text(), QString::fromUtf8("引擎默认"));
            QCOMPARE(f.HashSpin->value(), 8);
            QTest::mouseClick(f.EngineButton, Qt::LeftButton);
            QFileDialog* chooser = f.EngineChooser();
            // Noted at once after the click. Had the button waited for the chooser in a loop of
            // its own, the click would return only after the chooser had closed, and it would no
            // longer be visible here.
            openWhileShown = chooser && chooser->isVisible() && f.isVisible();
            if (chooser) {
                chooser->selectFile(program);
                // accept() is protected in QFileDialog but public in QDialog, hence the cast. The
                // call is virtual, so QFileDialog's own version still runs and takes the selected
                // file.
                static_cast<QDialog*>(chooser)->accept(); // QFileDialog hides it
            }
            f.ThreadsSpin->setValue(2);
            f.HashSpin->setValue(128);
            QTest::mouseClick(f.Button1, Qt::LeftButton);
        });
        QVERIFY(openWhileShown);
        QVERIFY(chosen);
        QCOMPARE(QString::fromStdString(chosen->Engine), '"' + program + '"');
        QCOMPARE(chosen->EngineThreads, 2);
        QCOMPARE(chosen->EngineHashMegabytes, 128);
        // Starts from the values just chosen (quoted program, 2 threads, 128 megabytes), so all
        // three have to move to reach the defaults. The expected program is read from a fresh
        // Settings, which keeps the test in step if that default changes.
        const auto defaults = s.Run(form, *chosen, [](TChessSetForm& f) {
            QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
            QTest::mouseClick(f.Button1, Qt::LeftButton);
        });
        QVERIFY(defaults);
        QCOMPARE(defaults->Engine, xq::Settings{}.UciEngine);
        QCOMPARE(defaults->EngineThreads, 0);
        QCOMPARE(defaults->EngineHashMegabytes, 0);
        // Text typed into the engine field is dropped on Cancel: Run gives no answer at all, not
        // the old values.
        const auto cancelled = s.Run(form, current, [](TChessSetForm& f) {
            f.EngineEdit->setText("/elsewhere");
            QTest::mouseClick(f.Button2, Qt::LeftButton);
        });
        QVERIFY(!cancelled);
    }

    void BoxesAreTakenOnOkOnly() {
        Session s;
        TChessSetForm form(nullptr, s.Picker());
        const SettingsChoice current{true, false, true, Red, false};
        auto toggle = [](TChessSetForm& f) {
            // mouseClick aims at the widget's centre unless told otherwise, which can lie beyond
            // the tick and caption of a wide check box and do nothing. Six pixels from the left
            // edge lands on the tick.
            for (QCheckBox* b : {f.SoundCheckBox, f.BSoundCheckBox, f.HintCheckBox})
                QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
        };
        const auto ok = s.Run(form, current, [&](TChessSetForm& f) {
            toggle(f);
            QTest::mouseClick(f.Button1, Qt::LeftButton);
        });
        QVERIFY(ok);
        // The three boxes flip from on, off, on to off, on, off, while the colour and the rules
        // stay as given.
        QVERIFY(Same(*ok, SettingsChoice{false, true, false, Red, false}));
        // The same dialog again starts from the caller's values, not the last ones.
        const auto again = s.Run(form, current, [](TChessSetForm& f) {
            QVERIFY(f.SoundCheckBox->isChecked());
            QVERIFY(!f.BSoundCheckBox->isChecked());
            QTest::mouseClick(f.Button1, Qt::LeftButton);
        });
        QVERIFY(again && Same(*again, current));
        // Covers both runs: showing the caller's colour when the dialog opens does not count as a
        // preview, and neither does pressing OK.
        QVERIFY(s.Previewed.empty());
    }

    // The rules: shown as given, taken on OK, put back to the program's own by
    // the defaults button.
    void RulesAreShownAndTaken() {
        Session s;
        TChessSetForm form(nullptr, s.Picker());
        // The last value is AsianRules, which selects entry 1 of the list; false selects entry 0,
        // the program's own rules. Later runs rely on it being true, so that choosing entry 0 or
        // pressing the defaults button is a real change.
        SettingsChoice current{true, false, true, Red, false, true};
        const auto shown = s.Run(form, current, [](TChessSetForm& f) {
            QCOMPARE(f.RulesCombo->currentIndex(), 1);
            QCOMPARE(f.RulesCombo->currentText(), QString::fromUtf8("亚洲棋规"));
            QCOMPARE(f.RulesCombo->itemText(0), QString::fromUtf8("本程序规则"));
            QTest::mouseClick(f.Button1, Qt::LeftButton);
        });
        QVERIFY(shown && shown->AsianRules);
        const auto changed = s.Run(form, current, [](TChessSetForm& f) {
            f.RulesCombo->setCurrentIndex(0);
            QTest::mouseClick(f.Button1, Qt::LeftButton);
        });
        QVERIFY(changed && !changed->AsianRules);
        const auto defaults = s.Run(form, current, [](TChessSetForm& f) {
            QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
            QTest::mouseClick(f.Button1, Qt::LeftButton);
        });
        QVERIFY(defaults && !defaults->AsianRules);
        // The form last ended on the program's rules, but the runs before it also began with true;
        // this one checks that false is shown as entry 0 and comes back unchanged.
        current.AsianRules = false;
        const auto off = s.Run(form, current, [](TChessSetForm& f) {
            QCOMPARE(f.RulesCombo->currentIndex(), 0);
            QTest::mouseClick(f.Button1, Qt::LeftButton);
        });
        QVERIFY(off && !off->AsianRules);
        // On a traditional-Chinese system the choices read in Big5.
        TChessSetForm big5(nullptr, s.Picker());
        const auto traditional = [&](TChessSetForm& f) {
            QCOMPARE(f.RulesLabel->text(), QString::fromUtf8("棋規"));
            QCOMPARE(f.RulesCombo->itemText(0), QString::fromUtf8("本程序規則"));
            QCOMPARE(f.RulesCombo->itemText(1), QString::fromUtf8("亞洲棋規"));
            QCOMPARE(f.RulesCombo->currentIndex(), 1);
            QTest::mouseClick(f.Button2, Qt::LeftButton);
        };
        // Scheduled by hand because Session::Run fixes the display to simplified Chinese. The
        // steps end with Cancel, and the answer is not used.
        QTimer::singleShot(0, &big5, [&big5, traditional] { traditional(big5); });
        big5.Run(SettingsChoice{true, false, true, Red, false, true}, true, [](int) {});
    }

    void DialogCaptionsReadInBig5() {
        // The settings dialog converts at its first showing.
        TChessSetForm gbk(nullptr, {});
        TChessSetForm big5(nullptr, {});
        // Taken before the first showing, while the captions are still unconverted. The later
        // comparison with this list shows that it was Run that changed them, not the constructor.
        const QStringList before = ShownTexts(big5);
        QTimer::singleShot(0, &big5, [&big5] { big5.reject(); });
        // No preview function is needed, since the queued reject closes the dialog before any
        // colour is touched. The other form is never run, so it keeps the simplified captions to
        // compare with.
        big5.Run(SettingsChoice{}, true, {});
        CompareBig5(ShownTexts(gbk), ShownTexts(big5));
        QVERIFY(before != ShownTexts(big5));
        QCOMPARE(big5.windowTitle(), QString::fromUtf8("設置"));

        // The mode dialog is built anew for every use, in its display's code page.
        xq::ui::TBeginForm modeGbk(xq::ModeRequest{"box", false}, nullptr);
        // The second field of the request picks the script. Both dialogs are compared without
        // being shown, so their captions must be right as soon as they are built.
        xq::ui::TBeginForm modeBig5(xq::ModeRequest{"box", true}, nullptr);
        CompareBig5(ShownTexts(modeGbk), ShownTexts(modeBig5));
        QCOMPARE(modeBig5.TJRadio->text(), QString::fromUtf8("同機對戰"));
    }

    // Longer English captions push their fields right; no field covers its
    // caption, none runs into the next control, and in Chinese they stay put.
    void NoFieldCoversItsCaption() {
        QTranslator english;
        QVERIFY(xq::ui::LoadEnglish(english));
        // Chinese goes first, before the translator is installed. The form is built inside the
        // loop so that its captions and layout come from the language in force in that round.
        for (const bool inEnglish : {false, true}) {
            if (inEnglish) QVERIFY(QCoreApplication::installTranslator(&english));
            TChessSetForm form(nullptr, {});
            const std::pair<QLabel*, QWidget*> rows[] = {{form.RulesLabel, form.RulesCombo},
                                                         {form.PieceLookLabel, form.PieceLookCombo},
                                                         {form.LanguageLabel, form.LanguageCombo},
                                                         {form.EngineLabel, form.EngineEdit},
                                                         {form.ThreadsLabel, form.ThreadsSpin},
                                                         {form.HashLabel, form.HashSpin}};
            // right() is the last pixel column a widget covers, x + width - 1, so a strict "less
            // than" means no shared column: a label at 10 that is 80 wide ends at 89, and a field
            // starting at 90 passes.
            for (const auto& [label, field] : rows)
                QVERIFY2(label->geometry().right() < field->geometry().left(),
                         qPrintable(label->text()));
            QVERIFY(form.EngineEdit->geometry().right() < form.EngineButton->geometry().left());
            // Checks both directions at once: the engine field must lie beyond 90 in English and
            // must not in Chinese, so a shift applied to both languages fails too.
            QCOMPARE(form.EngineEdit->x() > 90, inEnglish);
            // The translator is application-wide, so it is taken out again before later tests look
            // for Chinese captions; it also lives only as long as this method.
            if (inEnglish) QCoreApplication::removeTranslator(&english);
        }
    }

    void AboutPageScrollsAndOpensItsLinks() {
        std::vector<QUrl> opened;
        xq::ui::AboutView view(
            false, [&](const QUrl& url) { opened.push_back(url); }, nullptr);
        // With nothing to scroll, the loop below would end at once and prove nothing.
        QVERIFY(view.ScrollRange() > 0);
        int steps = 0;
        // The bound of 10000 ends the loop if the range is never reached. With a range of 3 the
        // positions go 0, 1, 2, 3 in three steps, so the count equals the range only if the page
        // starts at the top.
        while (view.ScrollPosition() < view.ScrollRange() && steps < 10000) {
            const int before = view.ScrollPosition();
            view.Step();
            QCOMPARE(view.ScrollPosition(), before + 1);
            ++steps;
        }
        QCOMPARE(steps, view.ScrollRange());
        view.Step();
        QCOMPARE(view.ScrollPosition(), 0); // from the bottom back to the top

        // The signal is fired by name through the meta-object, which spares finding where the link
        // is drawn inside the rich text. The checks on opened[0] and opened[1] rest on the order
        // in which findChildren returns the labels: home page first, then mail.
        for (auto* label : view.findChildren<QLabel*>())
            if (label->text().contains("<a "))
                QMetaObject::invokeMethod(label, "linkActivated", Q_ARG(QString, QString()));
        QCOMPARE(opened.size(), std::size_t{2});
        QCOMPARE(opened[0], xq::ui::HomePageUrl());
        QCOMPARE(opened[1].scheme(), QString("mailto"));
        QVERIFY(opened[0].isValid() && opened[1].isValid());

        // Every line, the title and the labels read in Big5 too; the bullets are
        // pictures, not characters the code pages lack.
        xq::ui::AboutView big5(
            true, [](const QUrl&) {}, nullptr);
        CompareBig5(ShownTexts(view), ShownTexts(big5));
        for (const xq::ui::AboutLine& line : xq::ui::AboutLines()) {
            const QString gbk = xq::ui::FixedText(line.Text, false);
            QVERIFY2(xq::ui::ReadsInBig5(xq::ui::FixedText(line.Text, true), gbk), qPrintable(gbk));
            // The check takes any question mark, so an about line that really asks something would
            // fail it as well.
            QVERIFY(!gbk.contains('?'));
        }
    }

    void TrayBlinksAndAnswersItsMenu() {
        xq::ui::TrayIcon tray("tip", false);
        int restored = 0, quit = 0;
        tray.OnRestore = [&] { ++restored; };
        tray.OnQuit = [&] { ++quit; };
        QCOMPARE(tray.Picture(), 0);
        tray.SetCycling(true);
        QVERIFY(tray.Cycling());
        // Waits up to 2.5 seconds for the blink to reach the second picture. Stopping must then
        // return to picture 0 at once, whichever one was showing, hence the plain comparison after
        // it.
        QTRY_COMPARE_WITH_TIMEOUT(tray.Picture(), 1, 2500);
        tray.SetCycling(false);
        QVERIFY(!tray.Cycling());
        QCOMPARE(tray.Picture(), 0);

        const auto actions = tray.Menu()->actions();
        // The order counts: entry 0 restores and entry 1 quits, and the window test below also
        // triggers entry 0 by its index.
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions[0]->text(), QString::fromUtf8("最大化"));
        QCOMPARE(actions[1]->text(), QString::fromUtf8("退出"));
        actions[0]->trigger();
        actions[1]->trigger();
        QCOMPARE(restored, 1);
        QCOMPARE(quit, 1);

        // These two captions are written alike in both scripts, so they are compared directly;
        // CompareBig5 demands at least one difference and would fail on them.
        xq::ui::TrayIcon big5("tip", true);
        const auto shown = big5.Menu()->actions();
        QCOMPARE(shown[0]->text(), QString::fromUtf8("最大化"));
        QCOMPARE(shown[1]->text(), QString::fromUtf8("退出"));
    }

    void HelpPageIsShippedBesideTheProgram() {
        for (bool big5 : {false, true}) {
            const QString file = xq::ui::HelpFile(QCoreApplication::applicationDirPath(), big5);
            QFile page(file);
            QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(file));
            const QString html = QString::fromUtf8(page.readAll());
            // Every picture the page shows is there too.
            static const QRegularExpression picture("src=\"([^\"]+)\"");
            int pictures = 0;
            // Takes the name out of each src attribute and looks for it relative to the page's own
            // folder: src="move_king.svg" gives move_king.svg beside the page.
            for (const auto& m : picture.globalMatch(html)) {
                QVERIFY2(QFileInfo(QFileInfo(file).dir().filePath(m.captured(1))).isFile(),
                         qPrintable(m.captured(1)));
                ++pictures;
            }
            // An exact count, so a pattern that matched nothing could not pass. It counts src
            // attributes, not distinct files, and has to be changed along with the pages.
            QCOMPARE(pictures, 8);
            QVERIFY(html.contains(big5 ? QString::fromUtf8("走法規則")
                                       : QString::fromUtf8("走法规则")));
        }
    }

    // The window's own wiring: F12, and "设置" opening the dialog built at start.
    void WindowTogglesSoundAndOpensTheSettings() {
        InstantEngine engine;
        // Starts on red so that the change to the default colour made in the dialog can be seen in
        // the configuration.
        xq::ui::MainWindow window(xq::Settings{.BoardBackground = Red},
                                  xq::Environment{"box", "", false, {}}, engine);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.Form().Config().MoveSound);
        QTest::keyClick(&window, Qt::Key_F12);
        QVERIFY(!window.Form().Config().MoveSound);
        QTest::keyClick(&window, Qt::Key_F12);
        QVERIFY(window.Form().Config().MoveSound);

        xq::ui::GradientLabel* setLabel = nullptr;
        for (auto* label : window.findChildren<xq::ui::GradientLabel*>())
            if (label->Text() == QString::fromUtf8("设置")) setLabel = label;
        QVERIFY(setLabel && setLabel->isEnabled());
        bool shown = false;
        // Queued before the label is clicked, because that click does not return until the modal
        // dialog has closed. The dialog is then found as the active modal widget and compared with
        // the one the port holds.
        QTimer::singleShot(0, &window, [&] {
            auto* form = qobject_cast<TChessSetForm*>(QApplication::activeModalWidget());
            QVERIFY(form);
            QCOMPARE(form, &window.DialogsPort().SettingsDialog());
            shown = true;
            QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
            // The defaults button already changes the window's configuration as a preview, before
            // OK is pressed; the same check after the dialog has closed shows that OK keeps it.
            QCOMPARE(window.Form().Config().BoardBackground, TChessSetForm::DefaultColour);
            QTest::mouseClick(form->Button1, Qt::LeftButton);
        });
        QTest::mouseClick(setLabel, Qt::LeftButton, {}, QPoint(5, 5));
        // Fails if the queued steps did not run or stopped before they had found the dialog, which
        // the checks inside them cannot report by their result.
        QVERIFY(shown);
        QCOMPARE(window.Form().Config().BoardBackground, TChessSetForm::DefaultColour);

        // Esc hides the window (in the tray, or plainly minimised where there is
        // none); the tray's "最大化" brings it back and stops the blinking.
        window.Tray().SetCycling(true);
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(window.isMinimized() || !window.isVisible());
        window.Tray().Menu()->actions()[0]->trigger();
        QVERIFY(window.isVisible() && !window.isMinimized());
        QVERIFY(!window.Tray().Visible());
        // After the restore the blinking has to agree with MyTurn, so it is compared with the
        // game's state and not simply with false.
        QCOMPARE(window.Tray().Cycling(), window.Form().State().MyTurn);
        window.Form().FormClose();
    }

    void WindowCaptionsReadInBig5() {
        InstantEngine engine;
        xq::ui::MainWindow gbk(xq::Settings{}, xq::Environment{"box", "", false, {}}, engine);
        // Two windows share one engine, declared first so that it is destroyed last. Neither
        // window is shown, so the captions must be converted during construction.
        xq::ui::MainWindow big5(xq::Settings{}, xq::Environment{"box", "", true, {}}, engine);
        CompareBig5(ShownTexts(gbk), ShownTexts(big5));
        QCOMPARE(big5.windowTitle(), QString::fromUtf8("Qarvel中國象棋 V1.25版"));
        gbk.Form().FormClose();
        big5.Form().FormClose();
    }

  private:
    // Pairs the captions by position, so both lists must come from the same kind of widget,
    // gathered in the same order. A failed size check returns from here, which keeps the indexing
    // below in range. Captions that are the same in both scripts are allowed, but not all of them
    // may be: the final check needs at least one that changed, or a display that was never
    // converted would pass. Being outside the slots section, it is not run as a test.
    static void CompareBig5(const QStringList& gbk, const QStringList& big5) {
        QCOMPARE(big5.size(), gbk.size());
        int changed = 0;
        for (qsizetype i = 0; i < big5.size(); ++i) {
            QVERIFY2(xq::ui::ReadsInBig5(big5[i], gbk[i]), qPrintable(big5[i]));
            changed += big5[i] != gbk[i];
        }
        QVERIFY(changed > 0);
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc file is included after it
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(ShellDialogsTest)
#include "shell_dialogs_test.moc"
