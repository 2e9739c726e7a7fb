/*
 * Decides whether the window speaks English, loads that translation and looks up single texts in
 * it.
 */
#include "translation.h"

#include <QCoreApplication>
#include <QTranslator>

#include <string_view>

namespace xq::ui {

bool EnglishWanted(Language choice, const char* lcAll, const char* lcMessages, const char* lang) {
    if (choice != Language::System) return choice == Language::English;
    std::string_view locale;
    // An empty variable counts as unset, so LC_ALL="" with LANG=en_US.UTF-8 takes the latter and
    // gives true; zh_TW gives false.
    for (const char* value : {lcAll, lcMessages, lang})
        if (value && *value) {
            locale = value;
            break;
        }
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C."))
        return false;
    return !locale.starts_with("zh");
}

bool LoadEnglish(QTranslator& translator) {
    return translator.load(QStringLiteral(":/translations/qarvel_en.qm"));
}

QString Translated(const QString& text) {
    // Nothing to look up for texts without Chinese (names, numbers, clocks).
    bool chinese = false;
    for (QChar c : text)
        if (c.unicode() >= 0x2E80) {
            // One such character is enough: mixed texts are looked up whole.
            chinese = true;
            break;
        }
    if (!chinese) return text;
    const QByteArray source = text.toUtf8();
    return QCoreApplication::translate(TextsContext, source.constData());
}

} // namespace xq::ui
