#pragma once
// The help pages, shipped beside the program: help/chess.html, and
// help/chess_tw.html in traditional characters for a Big5 display, and
// help/chess_en.html in English. They are
// shown in the program's own help window (help_window.h).
#include <QString>

namespace xq::ui {

QString HelpFile(const QString& programDir, bool big5, bool english = false);

} // namespace xq::ui
