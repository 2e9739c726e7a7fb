// The settings dialog's rules and the dialogs' captions on a Big5 display,
// with the real widgets on the offscreen platform.
#include "about_view.h"
#include "begin_dialog.h"
#include "bytes.h"
#include "help_file.h"
#include "set_form.h"
#include "shown_texts.h"
#include "tray_icon.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

#include <vector>

using xq::ui::SetFormValues;
using xq::ui::TChessSetForm;

namespace {

constexpr int Red = 255;

// Runs the dialog with the given values, doing the steps while it is shown.
struct Session {
    std::optional<int> Picked = Red; // what the colour picker answers
    std::vector<int> Previewed;      // colours shown on the board, in order

    std::optional<SetFormValues> Run(TChessSetForm& form, const SetFormValues& values,
                                     std::function<void(TChessSetForm&)> steps) {
        QTimer::singleShot(0, &form, [&form, steps] { steps(form); });
        return form.Run(values, false, [this](int colour) { Previewed.push_back(colour); });
    }
    TChessSetForm::ColourPicker Picker() {
        return [this](int, QWidget*) { return Picked; };
    }
};

void ClickColour(TChessSetForm& f) {
    QTest::mouseClick(f.ColorLabel, Qt::LeftButton, {}, QPoint(3, 3));
}

} // namespace

class ShellDialogsTest : public QObject {
    Q_OBJECT
  private slots:
    void CancelUndoesAPreviewedColour() {
        struct Case {
            const char* Name;
            std::optional<int> Picked;
            bool Defaults;
        };
        const Case cases[] = {{"picked colour", Red, false},
                              {"default colour", std::nullopt, true},
                              {"both", Red, true}};
        const SetFormValues current{false, true, false, 0x00FF00};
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
            QCOMPARE(s.Previewed.back(), current.BoardBackground);
        }
    }

    void PickedColourIsPreviewedAndConfirmed() {
        Session s;
        TChessSetForm form(nullptr, s.Picker());
        const auto result = s.Run(form, SetFormValues{}, [](TChessSetForm& f) {
            ClickColour(f);
            QTest::mouseClick(f.Button1, Qt::LeftButton);
        });
        QVERIFY(result);
        QCOMPARE(result->BoardBackground, Red);
        QCOMPARE(s.Previewed, std::vector<int>{Red});
        QVERIFY(form.ColorLabel->styleSheet().contains("#ff0000"));

        // A cancelled picker keeps the colour being edited.
        Session cancelled;
        cancelled.Picked = std::nullopt;
        TChessSetForm again(nullptr, cancelled.Picker());
        const auto kept = cancelled.Run(again, SetFormValues{}, [](TChessSetForm& f) {
            ClickColour(f);
            QTest::mouseClick(f.Button1, Qt::LeftButton);
        });
        QVERIFY(kept);
        QCOMPARE(kept->BoardBackground, TChessSetForm::DefaultColour);
    }

    void DefaultsLeaveTheMusicBoxAlone() {
        for (bool music : {false, true}) {
            Session s;
            TChessSetForm form(nullptr, s.Picker());
            const auto result =
                s.Run(form, SetFormValues{false, music, false, Red}, [](TChessSetForm& f) {
                    QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
                    QTest::mouseClick(f.Button1, Qt::LeftButton);
                });
            QVERIFY(result);
            QCOMPARE(*result, (SetFormValues{true, music, true, TChessSetForm::DefaultColour}));
            QCOMPARE(s.Previewed, std::vector<int>{TChessSetForm::DefaultColour});
        }
    }

    void BoxesAreTakenOnOkOnly() {
        Session s;
        TChessSetForm form(nullptr, s.Picker());
        const SetFormValues current{true, false, true, Red};
        auto toggle = [](TChessSetForm& f) {
            for (QCheckBox* b : {f.SoundCheckBox, f.BSoundCheckBox, f.HintCheckBox})
                QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
        };
        const auto ok = s.Run(form, current, [&](TChessSetForm& f) {
            toggle(f);
            QTest::mouseClick(f.Button1, Qt::LeftButton);
        });
        QVERIFY(ok);
        QCOMPARE(*ok, (SetFormValues{false, true, false, Red}));
        // The same dialog again starts from the caller's values, not the last ones.
        const auto again = s.Run(form, current, [](TChessSetForm& f) {
            QVERIFY(f.SoundCheckBox->isChecked());
            QVERIFY(!f.BSoundCheckBox->isChecked());
            QTest::mouseClick(f.Button1, Qt::LeftButton);
        });
        QCOMPARE(*again, current);
        QVERIFY(s.Previewed.empty());
    }

    void DialogCaptionsReadInBig5() {
        // The settings dialog converts at its first showing.
        TChessSetForm gbk(nullptr, {});
        TChessSetForm big5(nullptr, {});
        const QStringList before = ShownTexts(big5);
        QTimer::singleShot(0, &big5, [&big5] { big5.reject(); });
        big5.Run(SetFormValues{}, true, {});
        CompareBig5(ShownTexts(gbk), ShownTexts(big5));
        QVERIFY(before != ShownTexts(big5));
        QCOMPARE(big5.windowTitle(), QString::fromUtf8("設置"));

        // The mode dialog is built anew for every use, in its display's code page.
        xq::ui::TBeginForm modeGbk(xq::ModeRequest{"box", false}, nullptr);
        xq::ui::TBeginForm modeBig5(xq::ModeRequest{"box", true}, nullptr);
        CompareBig5(ShownTexts(modeGbk), ShownTexts(modeBig5));
        QCOMPARE(modeBig5.TJRadio->text(), QString::fromUtf8("同機對戰"));
    }

    void AboutPageScrollsAndOpensItsLinks() {
        std::vector<QUrl> opened;
        xq::ui::AboutView view(
            false, [&](const QUrl& url) { opened.push_back(url); }, nullptr);
        QVERIFY(view.ScrollRange() > 0);
        int steps = 0;
        while (view.ScrollPosition() < view.ScrollRange() && steps < 10000) {
            const int before = view.ScrollPosition();
            view.Step();
            QCOMPARE(view.ScrollPosition(), before + 1);
            ++steps;
        }
        QCOMPARE(steps, view.ScrollRange());
        view.Step();
        QCOMPARE(view.ScrollPosition(), 0); // from the bottom back to the top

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
        QTRY_COMPARE_WITH_TIMEOUT(tray.Picture(), 1, 2500);
        tray.SetCycling(false);
        QVERIFY(!tray.Cycling());
        QCOMPARE(tray.Picture(), 0);

        const auto actions = tray.Menu()->actions();
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions[0]->text(), QString::fromUtf8("最大化"));
        QCOMPARE(actions[1]->text(), QString::fromUtf8("退出"));
        actions[0]->trigger();
        actions[1]->trigger();
        QCOMPARE(restored, 1);
        QCOMPARE(quit, 1);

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
            for (const auto& m : picture.globalMatch(html)) {
                QVERIFY2(QFileInfo(QFileInfo(file).dir().filePath(m.captured(1))).isFile(),
                         qPrintable(m.captured(1)));
                ++pictures;
            }
            QCOMPARE(pictures, 8);
            QVERIFY(html.contains(big5 ? QString::fromUtf8("走法規則")
                                       : QString::fromUtf8("走法规则")));
        }
    }

  private:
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

QTEST_MAIN(ShellDialogsTest)
#include "shell_dialogs_test.moc"
