// English beside Chinese: every text of the catalogue has its English, the
// window shows it once the translation is installed, and the language follows
// the choice or the locale.
#include "bytes.h"
#include "flow/chat_pane.h"
#include "qt_ports.h"
#include "flow/texts.h"
#include "translation.h"

#include <QCoreApplication>
#include <QFile>
#include <QTranslator>
#include <QtTest>

#include <string>
#include <vector>

namespace {

// The texts of texts.h as the compiler sees them: comments dropped, adjacent
// literals joined, escapes read.
std::vector<std::string> CatalogueTexts() {
    QFile file(QStringLiteral(QARVEL_TEXTS_H));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const std::string text = file.readAll().toStdString();
    std::vector<std::string> out;
    std::string current;
    bool open = false; // a literal run is being joined
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
            continue;
        }
        if (c == '"') {
            std::string literal;
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\' && i + 1 < text.size()) {
                    ++i;
                    literal += text[i] == 'n' ? '\n' : text[i];
                } else {
                    literal += text[i];
                }
            }
            current += literal;
            open = true;
            continue;
        }
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r') continue;
        if (open) out.push_back(current);
        current.clear();
        open = false;
    }
    return out;
}

} // namespace

class TranslationTest : public QObject {
    Q_OBJECT
  private slots:
    void EveryTextHasItsEnglish() {
        QTranslator english;
        QVERIFY(xq::ui::LoadEnglish(english));
        const std::vector<std::string> texts = CatalogueTexts();
        // The catalogue is read whole: texts of either end of the file are there.
        QVERIFY(texts.size() > 250);
        QVERIFY(std::find(texts.begin(), texts.end(), std::string(xq::texts::Title)) !=
                texts.end());
        QVERIFY(std::find(texts.begin(), texts.end(), std::string(xq::texts::TypedMoveRefused)) !=
                texts.end());
        QStringList missing;
        for (const std::string& text : texts)
            if (english.translate(xq::ui::TextsContext, text.c_str()).isEmpty())
                missing << QString::fromStdString(text);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(" | "))));
    }

    // The pieces and a few words as English players know them.
    void PieceNamesAndWords() {
        QTranslator english;
        QVERIFY(xq::ui::LoadEnglish(english));
        struct Case {
            std::string_view Source;
            const char* English;
        };
        const Case cases[] = {
            {xq::texts::SetupPieceMenus[0], "Chariot"}, {xq::texts::SetupPieceMenus[1], "Horse"},
            {xq::texts::SetupPieceMenus[2], "Cannon"},  {xq::texts::SetupPieceMenus[3], "Elephant"},
            {xq::texts::SetupPieceMenus[4], "Advisor"}, {xq::texts::SetupPieceMenus[5], "Soldier"},
            {xq::texts::BlackPieceNames[0], "Soldier"}, {xq::texts::Resign, "Resign"},
            {xq::texts::TurnBoardMenu, "Turn board"},
        };
        for (const Case& c : cases)
            QCOMPARE(english.translate(xq::ui::TextsContext, std::string(c.Source).c_str()),
                     QString::fromUtf8(c.English));
    }

    // Installed, the window's one way from bytes to text gives English; without
    // it, the Chinese source, and the Big5 display path as before.
    void ShownTextsFollowTheTranslation() {
        const QString chinese = xq::ui::FixedText(xq::texts::NewGame, false);
        QCOMPARE(chinese, QString::fromUtf8("新局"));
        QCOMPARE(xq::ui::FixedText(xq::texts::ModeServer, true), QString::fromUtf8("擺擂(紅方)"));
        QTranslator english;
        QVERIFY(xq::ui::LoadEnglish(english));
        QVERIFY(QCoreApplication::installTranslator(&english));
        QCOMPARE(xq::ui::FixedText(xq::texts::NewGame, false), QStringLiteral("New"));
        QCOMPARE(xq::ui::FixedText(xq::texts::RefusedExposesKing, false),
                 QStringLiteral("That move leaves your general in check."));
        // What people type and names stay as they are.
        QCOMPARE(xq::ui::Unicode(xq::ui::Bytes(QString::fromUtf8("你好 Bob"), false), false),
                 QString::fromUtf8("你好 Bob"));
        QCoreApplication::removeTranslator(&english);
        QCOMPARE(xq::ui::FixedText(xq::texts::NewGame, false), chinese);
    }

    // A hint long enough to take three lines is translated whole, then cut:
    // every line of it is English, in both display paths.
    void LongHintsAreTranslatedBeforeTheyAreCut() {
        QTranslator english;
        QVERIFY(xq::ui::LoadEnglish(english));
        QVERIFY(QCoreApplication::installTranslator(&english));
        const std::string_view hint = xq::texts::SameMachineTips[1];
        for (bool big5 : {false, true}) {
            const xq::ui::QtMeasure measure(big5);
            xq::ChatPane pane;
            const std::string bytes = xq::ShowText(xq::FromUtf8(hint, xq::CodePage::Gbk), big5);
            QVERIFY(pane.Add(bytes, xq::ChatKind::Hint, "Hint>:", measure));
            QString shown;
            int lines = 0;
            for (const xq::ChatItem& item : pane.Items()) {
                if (item.What != xq::ChatItem::Type::Text) continue;
                if (item.Style == xq::ChatStyle::Body) {
                    shown += xq::ui::Unicode(item.Bytes, big5);
                    ++lines;
                }
            }
            QVERIFY2(lines >= 2, qPrintable(shown));
            QCOMPARE(shown, xq::ui::FixedText(hint, big5));
            QVERIFY2(!shown.contains(QChar(0x5F00)), qPrintable(shown)); // no 开 left
        }
        QCoreApplication::removeTranslator(&english);
    }

    void LanguageByChoiceOrLocale() {
        using xq::ui::Language;
        struct Case {
            Language Choice;
            const char *All, *Messages, *Lang;
            bool English;
        };
        const Case cases[] = {
            {Language::System, nullptr, nullptr, "en_US.UTF-8", true},
            {Language::System, nullptr, nullptr, "zh_CN.UTF-8", false},
            {Language::System, nullptr, nullptr, "zh_TW.UTF-8", false},
            {Language::System, "", "de_DE.UTF-8", "zh_CN.UTF-8", true},
            {Language::System, "zh_HK.UTF-8", nullptr, "en_GB.UTF-8", false},
            {Language::System, nullptr, nullptr, "C", false},
            {Language::System, nullptr, nullptr, "C.UTF-8", false},
            {Language::System, nullptr, nullptr, nullptr, false},
            {Language::English, nullptr, nullptr, "zh_CN.UTF-8", true},
            {Language::Chinese, nullptr, nullptr, "en_US.UTF-8", false},
        };
        for (const Case& c : cases)
            QCOMPARE(xq::ui::EnglishWanted(c.Choice, c.All, c.Messages, c.Lang), c.English);
    }
};

QTEST_MAIN(TranslationTest)
#include "translation_test.moc"
