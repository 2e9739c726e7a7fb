#include "set_form.h"

#include "art.h"
#include "bytes.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace xq::ui {

namespace {

int ToWindowsColor(const QColor& c) {
    return c.red() | c.green() << 8 | c.blue() << 16;
}

// The captions, written once; converted for a Big5 display at the first showing.
constexpr const char* Title = "设置";
constexpr const char* SoundCaption = "走棋声音提示(F12)";
constexpr const char* MusicCaption = "背景音效";
constexpr const char* HintCaption = "信息提示";
constexpr const char* ColourCaption = "棋盘颜色...";
constexpr const char* OkCaption = "确定";
constexpr const char* CancelCaption = "取消";
constexpr const char* DefaultsCaption = "默认值";

} // namespace

TChessSetForm::TChessSetForm(QWidget* owner, ColourPicker picker)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Picker(std::move(picker)) {
    setFixedSize(265, 194);
    const QFont font = SongFont(9);
    auto box = [&](int x, int y) {
        auto* b = new QCheckBox(this);
        b->setFont(font);
        b->move(x, y);
        return b;
    };
    SoundCheckBox = box(15, 20);
    BSoundCheckBox = box(15, 47);
    HintCheckBox = box(15, 72);
    ColorLabel = new QLabel(this);
    ColorLabel->setFont(SongFont(9, true));
    ColorLabel->move(142, 64);
    ColorLabel->setCursor(Qt::PointingHandCursor);
    ColorLabel->installEventFilter(this);
    auto button = [&](int x, int y) {
        auto* b = new QPushButton(this);
        b->setFont(font);
        b->setGeometry(x, y, 75, 25);
        return b;
    };
    Button1 = button(14, 120);
    Button2 = button(93, 120);
    BitBtn1 = button(174, 120);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    // Simplified captions until a Big5 display asks for its own at first showing.
    ConvertCaptions();
}

void TChessSetForm::ConvertCaptions() {
    setWindowTitle(FixedText(Title, Big5));
    SoundCheckBox->setText(FixedText(SoundCaption, Big5));
    BSoundCheckBox->setText(FixedText(MusicCaption, Big5));
    HintCheckBox->setText(FixedText(HintCaption, Big5));
    ColorLabel->setText(FixedText(ColourCaption, Big5));
    Button1->setText(FixedText(OkCaption, Big5));
    Button2->setText(FixedText(CancelCaption, Big5));
    BitBtn1->setText(FixedText(DefaultsCaption, Big5));
    for (QWidget* w : {static_cast<QWidget*>(SoundCheckBox), static_cast<QWidget*>(BSoundCheckBox),
                       static_cast<QWidget*>(HintCheckBox), static_cast<QWidget*>(ColorLabel)})
        w->adjustSize();
}

std::optional<SetFormValues> TChessSetForm::Run(const SetFormValues& current, bool big5,
                                                ColourPreview preview) {
    Preview = std::move(preview);
    if (big5 && !CaptionsConverted) {
        Big5 = true;
        ConvertCaptions();
        CaptionsConverted = true;
    }
    SoundCheckBox->setChecked(current.MoveSound);
    BSoundCheckBox->setChecked(current.BackgroundMusic);
    HintCheckBox->setChecked(current.ShowHints);
    const int start = current.BoardBackground;
    Colour = start;
    // The label shows the colour being edited; nothing is previewed yet.
    ColorLabel->setStyleSheet(QStringLiteral("color: %1;").arg(FromWindowsColor(Colour).name()));
    const bool ok = exec() == QDialog::Accepted;
    std::optional<SetFormValues> result;
    if (ok)
        result = SetFormValues{SoundCheckBox->isChecked(), BSoundCheckBox->isChecked(),
                               HintCheckBox->isChecked(), Colour};
    else if (Colour != start && Preview)
        Preview(start); // the board goes back to the colour it had
    Preview = nullptr;
    return result;
}

void TChessSetForm::ApplyColour(int colour) {
    Colour = colour;
    ColorLabel->setStyleSheet(QStringLiteral("color: %1;").arg(FromWindowsColor(colour).name()));
    if (Preview) Preview(colour);
}

void TChessSetForm::ColorLabelClick() {
    // A cancelled picker keeps the colour being edited.
    const std::optional<int> chosen = Picker ? Picker(Colour, this) : std::nullopt;
    ApplyColour(chosen.value_or(Colour));
}

void TChessSetForm::BitBtn1Click() {
    ApplyColour(DefaultColour);
    SoundCheckBox->setChecked(true);
    HintCheckBox->setChecked(true);
    // The music box keeps its state.
}

bool TChessSetForm::eventFilter(QObject* watched, QEvent* e) {
    if (watched == ColorLabel && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        ColorLabelClick();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

std::optional<int> PickColourWithDialog(int current, QWidget* owner) {
    const QColor chosen = QColorDialog::getColor(FromWindowsColor(current), owner);
    if (!chosen.isValid()) return std::nullopt;
    return ToWindowsColor(chosen);
}

} // namespace xq::ui
