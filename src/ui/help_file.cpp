#include "help_file.h"

namespace xq::ui {

QString HelpFile(const QString& programDir, bool big5) {
    return programDir +
           (big5 ? QStringLiteral("/help/chess_tw.html") : QStringLiteral("/help/chess.html"));
}

} // namespace xq::ui
