#include "set_form.h"

#include "art.h"
#include "bytes.h"
#include "flow/texts.h"
#include "text/settings_file.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

namespace xq::ui {

namespace {

std::int32_t ToWindowsColor(const QColor& c) {
    return c.red() | c.green() << 8 | c.blue() << 16;
}

} // namespace

TChessSetForm::TChessSetForm(QWidget* owner, ColourPicker picker)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Picker(std::move(picker)) {
    setFixedSize(265, 380);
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
    DrawCheckBox = box(15, 97);
    ColorLabel = new QLabel(this);
    ColorLabel->setFont(SongFont(9, true));
    ColorLabel->move(142, 64);
    ColorLabel->setCursor(Qt::PointingHandCursor);
    ColorLabel->installEventFilter(this);
    // The rules of games against the computer and at one machine.
    RulesLabel = new QLabel(this);
    RulesLabel->setFont(font);
    RulesLabel->move(17, 128);
    RulesCombo = new QComboBox(this);
    RulesCombo->setFont(font);
    RulesCombo->setGeometry(60, 123, 120, 24);
    auto row = [&](QLabel*& label, QComboBox*& combo, int y) {
        label = new QLabel(this);
        label->setFont(font);
        label->move(17, y + 5);
        combo = new QComboBox(this);
        combo->setFont(font);
        combo->setGeometry(90, y, 120, 24);
    };
    row(PieceLookLabel, PieceLookCombo, 155);
    row(LanguageLabel, LanguageCombo, 187);
    auto label = [&](int y) {
        auto* l = new QLabel(this);
        l->setFont(font);
        l->move(17, y + 5);
        return l;
    };
    EngineLabel = label(219);
    EngineEdit = new QLineEdit(this);
    EngineEdit->setFont(font);
    EngineEdit->setGeometry(90, 219, 132, 24);
    EngineEdit->setMaxLength(1000); // the longest value chess.ini keeps
    EngineButton = new QPushButton(this);
    EngineButton->setFont(font);
    EngineButton->setGeometry(224, 219, 26, 24);
    connect(EngineButton, &QPushButton::clicked, this, [this] { EngineButtonClick(); });
    auto spin = [&](int y, int max) {
        auto* b = new QSpinBox(this);
        b->setFont(font);
        b->setGeometry(90, y, 120, 24);
        b->setRange(0, max);
        return b;
    };
    ThreadsLabel = label(251);
    ThreadsSpin = spin(251, MaxUciThreads);
    HashLabel = label(283);
    HashSpin = spin(283, MaxUciHashMegabytes);
    auto button = [&](int x, int y) {
        auto* b = new QPushButton(this);
        b->setFont(font);
        b->setGeometry(x, y, 75, 25);
        return b;
    };
    Button1 = button(14, 318);
    Button2 = button(93, 318);
    BitBtn1 = button(174, 318);
    // Each field's place as designed, for captions longer than the design's.
    FieldRows = {{RulesLabel, RulesCombo, RulesCombo->geometry()},
                 {PieceLookLabel, PieceLookCombo, PieceLookCombo->geometry()},
                 {LanguageLabel, LanguageCombo, LanguageCombo->geometry()},
                 {EngineLabel, EngineEdit, EngineEdit->geometry()},
                 {ThreadsLabel, ThreadsSpin, ThreadsSpin->geometry()},
                 {HashLabel, HashSpin, HashSpin->geometry()}};
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    // Simplified captions until a Big5 display asks for its own at first showing.
    ConvertCaptions();
}

void TChessSetForm::ConvertCaptions() {
    setWindowTitle(FixedText(texts::Settings, Big5));
    SoundCheckBox->setText(FixedText(texts::SoundBox, Big5));
    BSoundCheckBox->setText(FixedText(texts::MusicBox, Big5));
    HintCheckBox->setText(FixedText(texts::HintBox, Big5));
    DrawCheckBox->setText(FixedText(texts::ComputerJudgesDrawBox, Big5));
    ColorLabel->setText(FixedText(texts::BoardColour, Big5));
    RulesLabel->setText(FixedText(texts::RulesLabel, Big5));
    const int rules = RulesCombo->currentIndex();
    RulesCombo->clear();
    RulesCombo->addItem(FixedText(texts::ProgramRules, Big5));
    RulesCombo->addItem(FixedText(texts::AsianRules, Big5));
    RulesCombo->setCurrentIndex(std::max(rules, 0));
    PieceLookLabel->setText(FixedText(texts::PieceLookLabel, Big5));
    LanguageLabel->setText(FixedText(texts::LanguageLabel, Big5));
    const int look = PieceLookCombo->currentIndex();
    PieceLookCombo->clear();
    PieceLookCombo->addItem(FixedText(texts::PieceLookCarved, Big5));
    PieceLookCombo->addItem(FixedText(texts::PieceLookOutlined, Big5));
    PieceLookCombo->setCurrentIndex(std::max(look, 0));
    const int language = LanguageCombo->currentIndex();
    LanguageCombo->clear();
    for (std::string_view name :
         {texts::LanguageAuto, texts::LanguageChinese, texts::LanguageEnglish})
        LanguageCombo->addItem(FixedText(name, Big5));
    LanguageCombo->setCurrentIndex(std::max(language, 0));
    EngineLabel->setText(FixedText(texts::EngineLabel, Big5));
    EngineEdit->setToolTip(FixedText(texts::EngineTip, Big5));
    EngineButton->setText(FixedText(texts::EngineBrowse, Big5));
    EngineButton->setToolTip(FixedText(texts::EngineChooseTitle, Big5));
    ThreadsLabel->setText(FixedText(texts::EngineThreadsLabel, Big5));
    ThreadsSpin->setSpecialValueText(FixedText(texts::EngineOwnValue, Big5));
    HashLabel->setText(FixedText(texts::EngineHashLabel, Big5));
    HashSpin->setSpecialValueText(FixedText(texts::EngineOwnValue, Big5));
    Button1->setText(FixedText(texts::Ok, Big5));
    Button2->setText(FixedText(texts::Cancel, Big5));
    BitBtn1->setText(FixedText(texts::Defaults, Big5));
    for (QWidget* w : {static_cast<QWidget*>(SoundCheckBox), static_cast<QWidget*>(BSoundCheckBox),
                       static_cast<QWidget*>(HintCheckBox), static_cast<QWidget*>(DrawCheckBox),
                       static_cast<QWidget*>(ColorLabel), static_cast<QWidget*>(RulesLabel),
                       static_cast<QWidget*>(PieceLookLabel), static_cast<QWidget*>(LanguageLabel),
                       static_cast<QWidget*>(EngineLabel), static_cast<QWidget*>(ThreadsLabel),
                       static_cast<QWidget*>(HashLabel)})
        w->adjustSize();
    FitFields();
}

// A caption wider than the room the design leaves it (in English) moves the
// fields of its column right, each keeping its right edge, so that no field
// covers its caption.
void TChessSetForm::FitFields() {
    for (const FieldRow& row : FieldRows) {
        int left = row.Design.left();
        for (const FieldRow& other : FieldRows)
            if (other.Design.left() == row.Design.left())
                left = std::max(left, other.Label->geometry().right() + 5);
        QRect place = row.Design;
        place.setLeft(std::min(left, row.Design.right() - 40));
        row.Field->setGeometry(place);
    }
}

std::optional<SettingsChoice> TChessSetForm::Run(const SettingsChoice& current, bool big5,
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
    DrawCheckBox->setChecked(current.ComputerJudgesDraw);
    RulesCombo->setCurrentIndex(current.AsianRules ? 1 : 0);
    PieceLookCombo->setCurrentIndex(std::clamp(View.PieceLook, 0, 1));
    LanguageCombo->setCurrentIndex(std::clamp(View.Language, 0, 2));
    // The command is a path and arguments, in UTF-8 as the process is started with it.
    EngineEdit->setText(QString::fromStdString(current.Engine));
    ThreadsSpin->setValue(current.EngineThreads);
    HashSpin->setValue(current.EngineHashMegabytes);
    ViewAnswer.reset();
    Colour = current.BoardBackground;
    // The label shows the colour being edited; nothing is previewed yet.
    ColorLabel->setStyleSheet(QStringLiteral("color: %1;").arg(FromWindowsColor(Colour).name()));
    const bool ok = exec() == QDialog::Accepted;
    // A chooser left open goes with the dialog.
    if (Chooser) Chooser->reject();
    std::optional<SettingsChoice> result;
    if (ok)
        result = SettingsChoice{SoundCheckBox->isChecked(),
                                BSoundCheckBox->isChecked(),
                                HintCheckBox->isChecked(),
                                Colour,
                                DrawCheckBox->isChecked(),
                                RulesCombo->currentIndex() == 1,
                                EngineEdit->text().trimmed().toStdString(),
                                ThreadsSpin->value(),
                                HashSpin->value()};
    if (ok) {
        View = {PieceLookCombo->currentIndex(), LanguageCombo->currentIndex()};
        ViewAnswer = View;
    }
    Preview = nullptr;
    return result;
}

void TChessSetForm::ApplyColour(std::int32_t colour) {
    Colour = colour;
    ColorLabel->setStyleSheet(QStringLiteral("color: %1;").arg(FromWindowsColor(colour).name()));
    if (Preview) Preview(colour);
}

void TChessSetForm::ColorLabelClick() {
    // A cancelled picker keeps the colour being edited.
    const std::optional<std::int32_t> chosen = Picker ? Picker(Colour, this) : std::nullopt;
    ApplyColour(chosen.value_or(Colour));
}

void TChessSetForm::BitBtn1Click() {
    ApplyColour(DefaultColour);
    SoundCheckBox->setChecked(true);
    HintCheckBox->setChecked(true);
    DrawCheckBox->setChecked(false);
    RulesCombo->setCurrentIndex(0);
    PieceLookCombo->setCurrentIndex(0);
    EngineEdit->setText(QString::fromStdString(Settings{}.UciEngine));
    ThreadsSpin->setValue(0);
    HashSpin->setValue(0);
    // The music box and the language keep their states.
}

void TChessSetForm::EngineButtonClick() {
    if (!Chooser) {
        Chooser = new QFileDialog(this, FixedText(texts::EngineChooseTitle, Big5));
        Chooser->setFileMode(QFileDialog::ExistingFile);
        Chooser->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::AllDirs);
        connect(Chooser, &QFileDialog::fileSelected, this, [this](const QString& file) {
            // The command is split at spaces: a path with spaces goes in quotes.
            EngineEdit->setText(file.contains(' ') ? '"' + file + '"' : file);
        });
    }
    const QStringList words = QProcess::splitCommand(EngineEdit->text());
    if (!words.isEmpty()) Chooser->selectFile(words.front());
    // Window-modal and not waited for: the event loop runs on meanwhile.
    Chooser->open();
}

bool TChessSetForm::eventFilter(QObject* watched, QEvent* e) {
    if (watched == ColorLabel && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        ColorLabelClick();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

std::optional<std::int32_t> PickColourWithDialog(std::int32_t current, QWidget* owner) {
    const QColor chosen = QColorDialog::getColor(FromWindowsColor(current), owner);
    if (!chosen.isValid()) return std::nullopt;
    return ToWindowsColor(chosen);
}

} // namespace xq::ui
