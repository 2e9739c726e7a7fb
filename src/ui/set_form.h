#pragma once
// The settings dialog "设置": sound effects, music, hints and the board colour.
// Built once and shown again for every use; the caller applies the result.
#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace xq::ui {

// The values the dialog edits; the colour is a Windows colour value.
struct SetFormValues {
    bool MoveSound = true;
    bool BackgroundMusic = false;
    bool ShowHints = true;
    int BoardBackground = 7106614;
    bool operator==(const SetFormValues&) const = default;
};

class TChessSetForm : public QDialog {
    Q_OBJECT
  public:
    // The colour picker: the colour chosen, or nothing when it was cancelled.
    using ColourPicker = std::function<std::optional<int>(int current, QWidget* owner)>;
    // Shows a colour on the board at once, before the dialog is confirmed.
    using ColourPreview = std::function<void(int colour)>;

    static constexpr int DefaultColour = 7106614;

    TChessSetForm(QWidget* owner, ColourPicker picker);

    // Shows the dialog modally with the caller's values and Big5 choice. OK
    // gives the edited values; Cancel gives nothing, after the preview has been
    // given back the colour the dialog started with.
    std::optional<SetFormValues> Run(const SetFormValues& current, bool big5,
                                     ColourPreview preview);

    // The controls, under their names.
    QCheckBox* SoundCheckBox;
    QCheckBox* BSoundCheckBox;
    QCheckBox* HintCheckBox;
    QLabel* ColorLabel;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* BitBtn1;

    int EditedColour() const { return Colour; }

    // The handlers, as the controls call them.
    void ColorLabelClick();
    void BitBtn1Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void ApplyColour(int colour);
    void ConvertCaptions();

    ColourPicker Picker;
    ColourPreview Preview;
    int Colour = DefaultColour;
    bool Big5 = false;
    bool CaptionsConverted = false;
};

// The system's colour picker, preset to the current colour.
std::optional<int> PickColourWithDialog(int current, QWidget* owner);

} // namespace xq::ui
