#pragma once
// The settings dialog "设置": sound effects, music, hints, the computer's
// judgement of draws, the board colour and "高级"'s engine (its program,
// chosen with a file dialog that leaves the rest usable, threads and table).
// Built once and shown again for every use; the caller applies the result.
#include "flow/ports.h"

#include <QDialog>
#include <QRect>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace xq::ui {

class TChessSetForm : public QDialog {
    Q_OBJECT
  public:
    // The colour picker: the colour chosen, or nothing when it was cancelled.
    using ColourPicker =
        std::function<std::optional<std::int32_t>(std::int32_t current, QWidget* owner)>;
    // Shows a colour on the board at once, before the dialog is confirmed.
    using ColourPreview = std::function<void(std::int32_t colour)>;

    static constexpr std::int32_t DefaultColour = 7106614;

    TChessSetForm(QWidget* owner, ColourPicker picker);

    // Shows the dialog modally with the caller's values and Big5 choice. OK
    // gives the edited values; Cancel gives nothing (the caller puts back the
    // colour it had before any preview).
    std::optional<SettingsChoice> Run(const SettingsChoice& current, bool big5,
                                      ColourPreview preview);

    // The controls, under their names.
    QCheckBox* SoundCheckBox;
    QCheckBox* BSoundCheckBox;
    QCheckBox* HintCheckBox;
    QCheckBox* DrawCheckBox;
    QLabel* ColorLabel;
    QLabel* RulesLabel;
    QComboBox* RulesCombo; // "本程序规则" or "亚洲棋规"
    // The window's own choices: the pieces' look and the language.
    QLabel* PieceLookLabel;
    QComboBox* PieceLookCombo; // "木刻", "描边"
    QLabel* LanguageLabel;
    QComboBox* LanguageCombo; // "跟随系统", "中文", "English"
    // "高级"'s engine: its command, the file chooser, threads and table (0: the engine's own).
    QLabel* EngineLabel;
    QLineEdit* EngineEdit;
    QPushButton* EngineButton;
    QLabel* ThreadsLabel;
    QSpinBox* ThreadsSpin;
    QLabel* HashLabel;
    QSpinBox* HashSpin;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* BitBtn1;

    std::int32_t EditedColour() const { return Colour; }

    // What the window keeps for itself: shown with the next Run, and taken
    // once after a Run that ended with OK.
    struct ViewChoice {
        int PieceLook = 0;
        int Language = 0;
        bool operator==(const ViewChoice&) const = default;
    };
    void SetViewChoice(ViewChoice choice) { View = choice; }
    std::optional<ViewChoice> TakeViewAnswer() { return std::exchange(ViewAnswer, std::nullopt); }

    // The handlers, as the controls call them.
    void ColorLabelClick();
    void BitBtn1Click();
    // Opens the file chooser without waiting for it: a chosen file becomes the command.
    void EngineButtonClick();
    // The file chooser, once it was opened.
    QFileDialog* EngineChooser() const { return Chooser; }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void ApplyColour(std::int32_t colour);
    void ConvertCaptions();
    void FitFields();
    struct FieldRow {
        QLabel* Label;
        QWidget* Field;
        QRect Design;
    };
    std::vector<FieldRow> FieldRows;

    ColourPicker Picker;
    ColourPreview Preview;
    std::int32_t Colour = DefaultColour;
    bool Big5 = false;
    bool CaptionsConverted = false;
    ViewChoice View;
    std::optional<ViewChoice> ViewAnswer;
    QFileDialog* Chooser = nullptr;
};

// The system's colour picker, preset to the current colour.
std::optional<std::int32_t> PickColourWithDialog(std::int32_t current, QWidget* owner);

} // namespace xq::ui
