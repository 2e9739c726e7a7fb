// Program entry: the main window with its settings, the machine's name and
// address, and the computer opponent.
#include "bytes.h"
#include "command_line.h"
#include "engine/built_in_analyser.h"
#include "engine/level_thinker.h"
#include "local_address.h"
#include "main_window.h"
#include "text/big5.h"
#include "text/settings_file.h"
#include "translation.h"
#include "uci_analyser.h"
#include "uci_thinker.h"
#include "window_options.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QMetaObject>
#include <QSysInfo>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <functional>

int main(int argc, char** argv) {
    // Read before Qt takes its own options out: it would take "--name" as its "-name".
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Usage and mistakes are answered before Qt looks for a display, so that
    // they work on a console too.
    const xq::ui::LaunchOptions options = xq::ui::ParseCommandLine(args);
    if (options.Help || !options.Error.empty()) {
        std::FILE* out = options.Help ? stdout : stderr;
        if (!options.Error.empty()) std::fprintf(out, "qarvel: %s\n", options.Error.c_str());
        std::fputs(xq::ui::UsageText().c_str(), out);
        return options.Help ? 0 : 2;
    }
    QApplication app(argc, argv);
    const std::string settingsPath =
        QCoreApplication::applicationDirPath().toStdString() + "/chess.ini";
    // English by the settings' choice or the locale; Chinese stays the source,
    // and a traditional-Chinese system keeps its Big5 display.
    const bool english =
        xq::ui::EnglishWanted(xq::ui::ReadWindowOptions(settingsPath).Texts, std::getenv("LC_ALL"),
                              std::getenv("LC_MESSAGES"), std::getenv("LANG"));
    const bool big5 = !english && xq::Big5DisplayFor(xq::SystemLanguageId());
    QTranslator ourTexts;
    if (english && xq::ui::LoadEnglish(ourTexts)) QApplication::installTranslator(&ourTexts);
    // Qt's own dialogs (the file dialog's buttons and labels) in Chinese too.
    QTranslator qtTexts;
    if (!english && qtTexts.load(big5 ? "qtbase_zh_TW" : "qtbase_zh_CN",
                                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    const QString host = QSysInfo::machineHostName();
    xq::Environment environment{xq::ui::Bytes(host.left(100), big5),
                                xq::ui::ReachableAddress(xq::ui::MachineInterfaces()), big5,
                                settingsPath};
    // English players read moves in WXF ("C2.5"), as their books write them.
    if (english) environment.Moves = xq::Notation::Wxf;
    // The worker's results are played on the UI thread. "初级" and "中级" share
    // one worker; "高级" runs the program the settings name.
    const xq::Settings settings = xq::ReadSettings(environment.SettingsPath);
    xq::UciThinker topLevel(
        xq::OutsideEngine{settings.UciEngine, settings.UciThreads, settings.UciHashMegabytes});
    const xq::Poster post = [](std::function<void()> task) {
        QMetaObject::invokeMethod(qApp, std::move(task), Qt::QueuedConnection);
    };
    xq::LevelThinker engine(post, &topLevel);
    engine.BuiltIn().SetSearchResources(settings.SearchThreads, settings.HashMegabytes);
    // The hint ("提示") is one second of "中级", on a worker of its own.
    xq::BuiltInAnalyser hinter(post);
    xq::ui::MainWindow window(xq::Settings{}, environment, engine, &hinter);
    // Each review window analyses with the engine the settings choose when it
    // first asks, as "设置" left them.
    window.SetAnalysers([post, &window] { return xq::MakeAnalyser(window.Config(), post); });
    window.show();
    if (options.Role) {
        const auto toBytes = [big5](const std::string& utf8) {
            return xq::ui::Bytes(QString::fromStdString(utf8), big5);
        };
        std::optional<std::string> address;
        if (*options.Role != xq::NetChoice::Server) address = toBytes(options.Address);
        const std::string name = options.Name.empty() ? xq::ui::LoginName() : options.Name;
        window.OpenInRole({xq::PlayChoice::Network, *options.Role, toBytes(name)}, address);
    }
    if (!options.ReviewFile.empty())
        window.OpenReviewFile(QString::fromStdString(options.ReviewFile));
    return app.exec();
}
