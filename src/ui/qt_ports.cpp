#include "qt_ports.h"

#include "art.h"
#include "begin_dialog.h"
#include "bytes.h"

#include <QFileDialog>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>

namespace xq::ui {

namespace {

QString Fixed(const char* utf8, bool big5) {
    return Unicode(FromUtf8(utf8, big5 ? CodePage::Big5 : CodePage::Gbk), big5);
}

} // namespace

void QtDialogs::Message(const std::string& text) {
    QMessageBox box(QMessageBox::Information, Fixed("Qarvel中国象棋 V1.25版", Big5),
                    Unicode(text, Big5), QMessageBox::Ok, Owner);
    box.button(QMessageBox::Ok)->setText(Fixed("确定", Big5));
    box.exec();
}

bool QtDialogs::Question(const std::string& text) {
    QMessageBox box(QMessageBox::Question, Fixed("Qarvel中国象棋 V1.25版", Big5),
                    Unicode(text, Big5), QMessageBox::Yes | QMessageBox::No, Owner);
    box.button(QMessageBox::Yes)->setText(Fixed("是", Big5));
    box.button(QMessageBox::No)->setText(Fixed("否", Big5));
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
    QFileDialog dialog(Owner, QString(), QString(), Fixed("中国象棋文件(*.cnc)", Big5));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("cnc");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

QtMeasure::QtMeasure(bool big5) : Font(SongFont(8)), Big5(big5) {}

int QtMeasure::Width(std::string_view bytes) const {
    return QFontMetrics(Font).horizontalAdvance(Unicode(bytes, Big5));
}

} // namespace xq::ui
