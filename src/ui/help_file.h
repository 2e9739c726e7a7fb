#pragma once
// The help page, shipped beside the program: help/chess.html, and
// help/chess_tw.html in traditional characters for a Big5 display.
#include <QString>

namespace xq::ui {

QString HelpFile(const QString& programDir, bool big5);

// Asks the desktop to open the help page; a missing page or browser gives no
// message. Returns whether the desktop took the request.
bool OpenHelp(bool big5);

} // namespace xq::ui
