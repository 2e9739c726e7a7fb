/*
 * Builds the help page's path, where english outranks big5; whether the file exists is not
 * checked.
 */
#include "help_file.h"

namespace xq::ui {

QString HelpFile(const QString& programDir, bool big5, bool english) {
    if (english) return programDir + QStringLiteral("/help/chess_en.html");
    return programDir +
           (big5 ? QStringLiteral("/help/chess_tw.html") : QStringLiteral("/help/chess.html"));
}

} // namespace xq::ui
