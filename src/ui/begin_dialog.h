#pragma once
// The mode dialog: how the next game is played, in which role, under which name.
#include "flow/ports.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QSpinBox;
class QRadioButton;
class QLineEdit;

namespace xq::ui {

class TBeginForm : public QDialog {
    Q_OBJECT
  public:
    TBeginForm(const ModeRequest& request, QWidget* owner);
    ModeAnswer Answer() const;

    QRadioButton *WLRadio, *RJRadio, *TJRadio;
    QRadioButton *ServerButton, *ClientButton, *WatcherButton;
    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3; // "初级", "中级", "高级"
    QLineEdit* NameEdit;
    // The time control: a preset, or the kind and its numbers.
    QComboBox *ClockPreset, *ClockKind;
    QSpinBox *ClockMinutes, *ClockSeconds, *ClockPeriods;
    QComboBox* RulesCombo = nullptr; // "本程序规则" or "亚洲棋规", for games at this machine

  protected:
    void showEvent(QShowEvent*) override;

  private:
    // The note under "说明" and the groups that apply to the way of play chosen.
    void ShowWay();
    // The time control's group below the name, showing `chosen`.
    void AddTimeControl(const TimeControl& chosen);
    TimeControl ChosenControl() const;
    // The numbers that apply to the kind chosen; the preset that matches them.
    void ShowControl(const TimeControl& control);
    void ControlEdited();
    // The rules row under the name, for games against the computer and at one machine.
    void AddRulesChoice(bool asian);

    bool Big5;
    QGroupBox* RoleGroup;
    QGroupBox* LevelGroup;
    QLabel* Note;
};

} // namespace xq::ui
