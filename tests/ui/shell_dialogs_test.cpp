// The settings dialog's rules and the dialogs' captions on a Big5 display,
// with the real widgets on the offscreen platform.
#include "begin_dialog.h"
#include "set_form.h"
#include "shown_texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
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
