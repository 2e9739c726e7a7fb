#include "help_file.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace xq::ui {

QString HelpFile(const QString& programDir, bool big5) {
    return programDir +
           (big5 ? QStringLiteral("/help/chess_tw.html") : QStringLiteral("/help/chess.html"));
}

bool OpenHelp(bool big5) {
    const QString file = HelpFile(QCoreApplication::applicationDirPath(), big5);
    if (!QFileInfo(file).isFile()) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

} // namespace xq::ui
