/*
 * Asks how to play before a game starts and turns the widgets' state into a ModeAnswer. The
 * constructor lays out the basic form from the request, then AddRulesChoice adds a row below and
 * AddTimeControl a column to the right, each enlarging or relying on the size left by the step
 * before. ShowWay enables the parts that suit the chosen way of play. The clock boxes work as a
 * loop: ChosenControl reads them into a TimeControl and ShowControl writes one back, so an edit is
 * corrected as soon as it is made. Answer reads the widgets when called and stores nothing.
 */
#include "begin_dialog.h"

#include "bytes.h"
#include "command_line.h"
#include "flow/texts.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <array>

namespace xq::ui {

TBeginForm::TBeginForm(const ModeRequest& request, QWidget* owner)
    : QDialog(owner), Big5(request.Big5) {
    setWindowTitle(FixedText(texts::Title, Big5));
    setFixedSize(362, 237);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);

    // Positions are relative to the given parent, so those in a group box count from its corner.
    // There is no layout manager, hence adjustSize to make room for the text.
    auto radio = [&](std::string_view text, QWidget* parent, int x, int y) {
        auto* r = new QRadioButton(FixedText(text, Big5), parent);
        r->move(x, y);
        r->adjustSize();
        return r;
    };
    auto* ways = new QButtonGroup(this);
    WLRadio = radio(texts::ModeNetwork, this, 6, 8);
    RJRadio = radio(texts::ModeComputer, this, 128, 8);
    TJRadio = radio(texts::ModeSameMachine, this, 243, 8);
    for (auto* r : {WLRadio, RJRadio, TJRadio}) ways->addButton(r);
    WLRadio->setChecked(true);

    auto* group1 = RoleGroup = new QGroupBox(FixedText(texts::ModeRoleGroup, Big5), this);
    group1->setGeometry(4, 37, 114, 117);
    auto* roles = new QButtonGroup(this);
    ServerButton = radio(texts::ModeServer, group1, 10, 24);
    ClientButton = radio(texts::ModeClient, group1, 10, 52);
    WatcherButton = radio(texts::ModeWatcher, group1, 10, 80);
    for (auto* r : {ServerButton, ClientButton, WatcherButton}) roles->addButton(r);
    ServerButton->setChecked(true);
    // Only a host chooses the rules of a network game.
    connect(roles, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool on) {
        // A change of choice sends two signals, one for the button going off and one for the
        // button going on; acting on the second is enough.
        if (on) ShowWay();
    });

    auto* group3 = LevelGroup = new QGroupBox(FixedText(texts::ModeLevelGroup, Big5), this);
    group3->setGeometry(134, 37, 94, 117);
    auto* levels = new QButtonGroup(this);
    RadioButton1 = radio(texts::LevelNames[0], group3, 10, 24);
    RadioButton2 = radio(texts::LevelNames[1], group3, 10, 52);
    RadioButton3 = radio(texts::LevelNames[2], group3, 10, 80);
    const std::array<QRadioButton*, 3> levelButtons{RadioButton1, RadioButton2, RadioButton3};
    for (std::size_t i = 0; i < levelButtons.size(); ++i) {
        levels->addButton(levelButtons[i]);
        levelButtons[i]->setEnabled(request.LevelAvailable[i]);
    }
    // A level that cannot be played says why; "高级" needs its engine.
    if (!request.LevelAvailable[2])
        RadioButton3->setToolTip(FixedText(texts::TopLevelMissing, Big5));
    // The range tests must come first, as they keep Level - 1 inside LevelAvailable. A saved level
    // 3 whose engine is missing falls back to 1, and so does a level of 0 or 7.
    const int level =
        request.Level >= 1 && request.Level <= 3 && request.LevelAvailable[request.Level - 1]
            ? request.Level
            : 1;
    levelButtons[level - 1]->setChecked(true);

    auto* group2 = new QGroupBox(FixedText(texts::ModeNoteGroup, Big5), this);
    group2->setGeometry(242, 37, 112, 117);
    auto* sm = Note = new QLabel(group2);
    sm->setGeometry(8, 22, 95, 85);
    sm->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    sm->setWordWrap(true);
    // The note and the groups follow the way of play chosen.
    connect(ways, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool on) {
        if (on) ShowWay();
    });
    // The network button was checked before the signal was connected, so the first state has to be
    // applied by hand. ShowWay uses both groups and the note, which must exist by now.
    ShowWay();

    auto* label1 = new QLabel(FixedText(texts::ModeNameLabel, Big5), this);
    label1->move(34, 170);
    label1->setStyleSheet("color: #800000; font-weight: bold;");
    label1->adjustSize();
    // The login name, so that two users of one machine differ; the machine's
    // name where there is none.
    const QString login = QString::fromStdString(LoginName());
    NameEdit = new QLineEdit(login.isEmpty() ? Unicode(request.ComputerName, Big5) : login, this);
    NameEdit->setGeometry(136, 165, 141, 24);
    // Set after the text, this also cuts a longer name: "administrator" becomes "administ".
    NameEdit->setMaxLength(8);
    NameEdit->setStyleSheet("color: #008000; font-weight: bold;");

    auto* ok = new QPushButton(FixedText(texts::Ok, Big5), this);
    ok->setGeometry(50, 201, 75, 27);
    auto* cancel = new QPushButton(FixedText(texts::Cancel, Big5), this);
    cancel->setGeometry(237, 201, 75, 27);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    ok->setDefault(true);
    // The order matters: the rules row moves the OK and Cancel buttons, so they must exist
    // already. After both calls the form is 362 + 176 + 8 = 546 wide and 237 + 28 = 265 high.
    AddRulesChoice(request.AsianRules);
    AddTimeControl(request.Control);
    // The time control's column stands right of the rest, which keeps its place.
    setFixedSize(width() + ClockPreset->parentWidget()->width() + 8, height());
}

// Opens a gap of one row between the name and the buttons: the buttons move from 201 to 229 and
// the rules go in at 193. The closing ShowWay gives the new combo its enabled state, since earlier
// calls came before it existed.
void TBeginForm::AddRulesChoice(bool asian) {
    constexpr int Row = 28;
    setFixedSize(width(), height() + Row);
    // Limited to direct children, so a push button placed inside a group box would stay where it
    // is.
    for (auto* b : findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly))
        b->move(b->x(), b->y() + Row);
    auto* label = new QLabel(FixedText(texts::RulesLabel, Big5), this);
    label->move(34, 170 + Row);
    label->setStyleSheet("color: #800000; font-weight: bold;");
    label->adjustSize();
    RulesCombo = new QComboBox(this);
    RulesCombo->addItem(FixedText(texts::ProgramRules, Big5));
    RulesCombo->addItem(FixedText(texts::AsianRules, Big5));
    RulesCombo->setGeometry(136, 165 + Row, 141, 24);
    RulesCombo->setCurrentIndex(asian ? 1 : 0);
    ShowWay();
}

namespace {

// The presets club and online players know.
const std::array<TimeControl, 7> ClockPresets{{
    {},
    {TimeKind::Increment, 10 * 60, 5, 0, 0},
    {TimeKind::Increment, 15 * 60, 10, 0, 0},
    {TimeKind::Increment, 5 * 60, 3, 0, 0},
    {TimeKind::ByoYomi, 20 * 60, 0, 30, 1},
    {TimeKind::ByoYomi, 30 * 60, 0, 60, 1},
    {TimeKind::ByoYomi, 10 * 60, 0, 30, 3},
}};

} // namespace

// Entries are added in the order of ClockPresets with the custom one last, so an index in the
// combo is also an index in the array, and the array's size is the custom entry.
void TBeginForm::AddTimeControl(const TimeControl& chosen) {
    auto* group = new QGroupBox(FixedText(texts::ClockGroup, Big5), this);
    group->setGeometry(362, 8, 176, 181);
    ClockPreset = new QComboBox(group);
    ClockPreset->setGeometry(8, 24, 160, 26);
    for (const TimeControl& preset : ClockPresets)
        ClockPreset->addItem(FixedText(TimeControlWords(preset), Big5));
    ClockPreset->addItem(FixedText(texts::ClockCustom, Big5));
    ClockKind = new QComboBox(group);
    ClockKind->setGeometry(8, 58, 160, 26);
    // The position in this list is cast to TimeKind and back, so the names must stand in the order
    // of the enum's values.
    for (std::string_view kind : texts::ClockKinds) ClockKind->addItem(FixedText(kind, Big5));
    auto spin = [&](int x, int y, int low, int high, std::string_view unit) {
        auto* box = new QSpinBox(group);
        box->setGeometry(x, y, 78, 26);
        box->setRange(low, high);
        box->setSuffix(FixedText(unit, Big5));
        return box;
    };
    ClockMinutes = spin(8, 92, 0, MaxBaseSeconds / 60, texts::ClockMinutes);
    ClockSeconds = spin(90, 92, 0, MaxPeriodSeconds, texts::ClockSeconds);
    ClockPeriods = spin(8, 126, 1, MaxPeriods, texts::ClockPeriods);
    // The minutes box holds whole minutes, so a base time such as 630 seconds cannot be shown
    // exactly; it is replaced by the default control, as an invalid one is.
    ShowControl(IsValid(chosen) && chosen.BaseSeconds % 60 == 0 ? chosen : TimeControl{});
    // The activated signal comes from the user's choice and not from setCurrentIndex, so
    // ShowControl can set this combo without calling itself again. Choosing the custom entry
    // leaves the boxes as they are.
    connect(ClockPreset, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < static_cast<int>(ClockPresets.size()))
            ShowControl(ClockPresets[static_cast<std::size_t>(index)]);
    });
    connect(ClockKind, &QComboBox::activated, this, [this](int) { ControlEdited(); });
    for (QSpinBox* box : {ClockMinutes, ClockSeconds, ClockPeriods})
        connect(box, &QSpinBox::valueChanged, this, [this](int) { ControlEdited(); });
}

void TBeginForm::ShowControl(const TimeControl& c) {
    // Without the blockers the first setValue would call ControlEdited, which would read the boxes
    // while some still held old values and write that mixture back.
    const QSignalBlocker b1(ClockKind), b2(ClockMinutes), b3(ClockSeconds), b4(ClockPeriods);
    ClockKind->setCurrentIndex(static_cast<int>(c.Kind));
    // With the clock off, the boxes are disabled but keep their numbers, so switching a kind back
    // on starts from the previous ones.
    if (c.On()) {
        ClockMinutes->setValue(c.BaseSeconds / 60);
        // One box serves both kinds: the seconds added per move for Increment, the length of a
        // period for ByoYomi.
        ClockSeconds->setValue(c.Kind == TimeKind::Increment ? c.IncrementSeconds
                                                             : c.PeriodSeconds);
        ClockPeriods->setValue(std::max(1, c.Periods));
    }
    ClockMinutes->setEnabled(c.On());
    ClockSeconds->setEnabled(c.On());
    ClockPeriods->setEnabled(c.Kind == TimeKind::ByoYomi);
    const auto preset = std::find(ClockPresets.begin(), ClockPresets.end(), c);
    // A control equal to a preset selects it, even when typed by hand: 15 minutes with 10 seconds
    // of increment selects index 2. When none matches, find returns the end, whose index 7 is the
    // custom entry.
    ClockPreset->setCurrentIndex(static_cast<int>(preset - ClockPresets.begin()));
}

// Reading and writing back shows the user the corrected values. In ByoYomi, a seconds box set to 0
// reads as 1 and then displays 1.
void TBeginForm::ControlEdited() {
    ShowControl(ChosenControl());
}

// Fields that the chosen kind does not use stay at their defaults. Increment needs at least one
// minute of base time, while ByoYomi may start with none but needs a period of at least one
// second. A result that fails IsValid becomes the default control.
TimeControl TBeginForm::ChosenControl() const {
    TimeControl c;
    c.Kind = static_cast<TimeKind>(ClockKind->currentIndex());
    if (c.Kind == TimeKind::Increment) {
        c.BaseSeconds = std::max(1, ClockMinutes->value()) * 60;
        c.IncrementSeconds = ClockSeconds->value();
    } else if (c.Kind == TimeKind::ByoYomi) {
        c.BaseSeconds = ClockMinutes->value() * 60;
        c.PeriodSeconds = std::max(1, ClockSeconds->value());
        c.Periods = ClockPeriods->value();
    }
    return IsValid(c) ? c : TimeControl{};
}

// Disabling a group leaves its checked button as it was, so the choice is still there when the
// user returns to that way of play. RulesCombo is tested because the constructor calls this before
// the combo is made, which relies on the pointer starting as null.
void TBeginForm::ShowWay() {
    const bool network = WLRadio->isChecked();
    const bool computer = RJRadio->isChecked();
    RoleGroup->setEnabled(network);
    LevelGroup->setEnabled(computer);
    // A host proposes its rules to the peer; a challenger or watcher takes the host's.
    if (RulesCombo) RulesCombo->setEnabled(!network || ServerButton->isChecked());
    Note->setText(FixedText(network    ? texts::ModeNoteNetwork
                            : computer ? texts::ModeNoteComputer
                                       : texts::ModeNote,
                            Big5));
}

void TBeginForm::showEvent(QShowEvent* e) {
    // Opens from its centre outwards in 50 ms.
    const QRect end = geometry();
    // A new animation is made for each showing and deletes itself when done. Its end is the
    // geometry read above, before the animation has changed it.
    auto* grow = new QPropertyAnimation(this, "geometry", this);
    grow->setDuration(50);
    grow->setStartValue(QRect(end.center(), QSize(1, 1)));
    grow->setEndValue(end);
    grow->start(QAbstractAnimation::DeleteWhenStopped);
    QDialog::showEvent(e);
}

// Disabled groups are read as well, so the caller must look at Play first: a game on the same
// machine still carries a Role and a Level. Where no tested button is checked, the last branch
// applies: Network, Server and level 1.
ModeAnswer TBeginForm::Answer() const {
    ModeAnswer a;
    a.Play = RJRadio->isChecked()   ? PlayChoice::Computer
             : TJRadio->isChecked() ? PlayChoice::SameMachine
                                    : PlayChoice::Network;
    a.Role = ClientButton->isChecked()    ? NetChoice::Client
             : WatcherButton->isChecked() ? NetChoice::Watcher
                                          : NetChoice::Server;
    a.Name = Bytes(NameEdit->text(), Big5);
    a.Level = RadioButton3->isChecked() ? 3 : RadioButton2->isChecked() ? 2 : 1;
    a.AsianRules = RulesCombo && RulesCombo->currentIndex() == 1;
    a.Control = ChosenControl();
    return a;
}

} // namespace xq::ui
