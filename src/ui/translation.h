#pragma once
// English beside Chinese: the program's texts are written in simplified
// Chinese and translated for display through Qt's translation system. The
// flow hands the window code-page bytes; the window decodes them and looks the
// text up (bytes.h's Unicode), so texts the flow composed from parts keep the
// parts' translations where a part is a whole item of the pane.
#include "window_options.h"

#include <QString>

class QTranslator;

namespace xq::ui {

// The context the English translation keeps the texts of texts.h under.
inline constexpr const char* TextsContext = "xq::texts";

// Whether the window speaks English: as chosen, or by the locale's language
// (LC_ALL, LC_MESSAGES, LANG, the first one set): any but Chinese and the
// plain C/POSIX locale.
bool EnglishWanted(Language choice, const char* lcAll, const char* lcMessages, const char* lang);

// Loads the compiled English translation built into the program.
bool LoadEnglish(QTranslator& translator);

// A text as the window shows it: its translation when one is installed, else itself.
QString Translated(const QString& text);

} // namespace xq::ui
