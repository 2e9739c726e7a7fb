#include "qt_ports.h"

#include "art.h"
#include "begin_dialog.h"
#include "bytes.h"
#include "flow/texts.h"
#include "records/file_bytes.h"
#include "set_form.h"

#include <QClipboard>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace xq::ui {

QtDialogs::QtDialogs(QWidget* owner, bool big5)
    : Owner(owner), Big5(big5),
      SetForm(std::make_unique<TChessSetForm>(owner, &PickColourWithDialog)) {}

QtDialogs::~QtDialogs() = default;

void QtDialogs::Message(const std::string& text) {
    QMessageBox box(QMessageBox::Information, FixedText(texts::Title, Big5), Unicode(text, Big5),
                    QMessageBox::Ok, Owner);
    box.button(QMessageBox::Ok)->setText(FixedText(texts::Ok, Big5));
    box.exec();
}

bool QtDialogs::Question(const std::string& text) {
    QMessageBox box(QMessageBox::Question, FixedText(texts::Title, Big5), Unicode(text, Big5),
                    QMessageBox::Yes | QMessageBox::No, Owner);
    box.button(QMessageBox::Yes)->setText(FixedText(texts::Yes, Big5));
    box.button(QMessageBox::No)->setText(FixedText(texts::No, Big5));
    return box.exec() == QMessageBox::Yes;
}

bool QtDialogs::Confirm(const ConfirmRequest& request) {
    QMessageBox box(Owner);
    box.setWindowTitle(Unicode(request.Title, Big5));
    box.setText(Unicode(request.Text, Big5));
    box.setStyleSheet(
        "QLabel { color: red; font-family: 'Courier New', 'DejaVu Sans Mono', monospace; "
        "font-size: 12pt; }");
    auto* yes = box.addButton(Unicode(request.YesCaption, Big5), QMessageBox::YesRole);
    box.addButton(Unicode(request.NoCaption, Big5), QMessageBox::NoRole);
    box.move(300, 300);
    box.exec();
    return box.clickedButton() == yes;
}

std::optional<ModeAnswer> QtDialogs::ChooseMode(const ModeRequest& request) {
    TBeginForm dialog(request, Owner);
    if (Owner) dialog.move(Owner->pos() + QPoint(100, 100));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Answer();
}

std::optional<std::string> QtDialogs::SaveFileName() {
    const QString cnc = FixedText(texts::RecordFilter, Big5);
    const QString pgn = FixedText(texts::PgnFilter, Big5);
    QFileDialog dialog(Owner, QString(), QString(), cnc + ";;" + pgn);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("cnc");
    // The ending follows the kind chosen; the form writes by the ending.
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog, pgn](const QString& f) { dialog.setDefaultSuffix(f == pgn ? "pgn" : "cnc"); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

std::optional<std::string> QtDialogs::OpenFileName() {
    QFileDialog dialog(Owner, QString(), QString(),
                       FixedText(texts::AnyRecordFilter, Big5) + ";;" +
                           FixedText(texts::RecordFilter, Big5) + ";;" +
                           FixedText(texts::PgnFilter, Big5) + ";;" +
                           FixedText(texts::AllFilesFilter, Big5));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

std::optional<std::string> RecordFiles::Read(const std::string& path, std::size_t maxBytes,
                                             std::string& whyNot) {
    auto bytes = ReadFileBytes(path, maxBytes);
    if (!bytes) {
        whyNot = bytes.Error();
        return std::nullopt;
    }
    return std::move(*bytes);
}

bool RecordFiles::Write(const std::string& path, std::string_view bytes, std::string& whyNot) {
    auto written = WriteFileBytes(path, bytes);
    if (!written) whyNot = written.Error();
    return written.Ok();
}

void SystemClipboard::SetText(const std::string& utf8) {
    QGuiApplication::clipboard()->setText(
        QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

std::string SystemClipboard::Text() const {
    return QGuiApplication::clipboard()->text().toStdString();
}

std::optional<std::string> QtDialogs::InputText(const InputRequest& request) {
    QInputDialog dialog(Owner);
    dialog.setWindowTitle(Unicode(request.Title, Big5));
    dialog.setLabelText(Unicode(request.Prompt, Big5));
    dialog.setTextValue(Unicode(request.Default, Big5));
    dialog.setOkButtonText(FixedText(texts::Ok, Big5));
    dialog.setCancelButtonText(FixedText(texts::Cancel, Big5));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return Bytes(dialog.textValue(), Big5);
}

void QtDialogs::Notice(const NoticeRequest& request) {
    QMessageBox box(QMessageBox::NoIcon, Unicode(request.Title, Big5), Unicode(request.Text, Big5),
                    QMessageBox::Ok, Owner);
    box.button(QMessageBox::Ok)->setText(Unicode(request.ButtonCaption, Big5));
    box.exec();
}

std::optional<SettingsChoice> QtDialogs::EditSettings(const SettingsChoice& current,
                                                      std::function<void(std::int32_t)> preview) {
    if (Owner) SetForm->move(Owner->pos() + QPoint(140, 120));
    return SetForm->Run(current, Big5, std::move(preview));
}

void QtDialogs::PopUpBookMenu() {
    if (BookMenu) BookMenu();
}

QtMeasure::QtMeasure(bool big5) : Font(SongFont(8)), Big5(big5) {}

int QtMeasure::Width(std::string_view bytes) const {
    return QFontMetrics(Font).horizontalAdvance(Unicode(bytes, Big5));
}

std::string QtMeasure::Shown(std::string_view bytes) const {
    return Bytes(Unicode(bytes, Big5), Big5);
}

} // namespace xq::ui
