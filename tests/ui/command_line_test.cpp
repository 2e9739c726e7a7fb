// The command-line options that open the window in a network role.
#include "command_line.h"

#include <QtTest>

using xq::NetChoice;
using xq::ui::ParseCommandLine;

// One table drives the parser: each row gives the arguments and the expected result, and a single
// loop parses and compares them. Parsing needs no window, so the test runs without a GUI.
class CommandLineTest : public QObject {
    Q_OBJECT
  private slots:
    void RolesNamesAndMistakes() {
        struct Case {
            std::vector<std::string> Args;
            std::optional<NetChoice> Role;
            std::string Address, Name;
            // Fails expects a non-empty Error; the row's other expectations are then not compared.
            bool Help, Fails;
        };
        const Case cases[] = {
            {{}, std::nullopt, "", "", false, false},
            {{"--host"}, NetChoice::Server, "", "", false, false},
            {{"--host", "--name", "擂主"}, NetChoice::Server, "", "擂主", false, false},
            {{"--join", "127.0.0.1"}, NetChoice::Client, "127.0.0.1", "", false, false},
            {{"--name", "W", "--watch", "box"}, NetChoice::Watcher, "box", "W", false, false},
            {{"--help"}, std::nullopt, "", "", true, false},
            {{"--join"}, NetChoice::Client, "", "", false, true},
            {{"--host", "--join", "a"}, NetChoice::Client, "a", "", false, true},
            {{"--name", "x"}, std::nullopt, "", "x", false, true},
            {{"--port", "1"}, std::nullopt, "", "", false, true},
            // A name is cut to 16 characters, never in the middle of one.
            {{"--join", "a", "--name", std::string(100000, 'n')},
             NetChoice::Client,
             "a",
             std::string(16, 'n'),
             false,
             false},
            {{"--host", "--name", "一二三四五六七八九十一二三四五六七八"},
             NetChoice::Server,
             "",
             "一二三四五六七八九十一二三四五六",
             false,
             false},
        };
        for (const Case& c : cases) {
            const auto got = ParseCommandLine(c.Args);
            // Only the presence of an error is checked, so its wording can change freely.
            QCOMPARE(!got.Error.empty(), c.Fails);
            // The Client and "a" expected for "--host --join a" are therefore never verified.
            if (c.Fails) continue;
            // A failed QCOMPARE returns from the slot, so later rows do not run.
            QCOMPARE(got.Role, c.Role);
            QCOMPARE(got.Address, c.Address);
            // Names compare byte for byte: eighteen three-byte characters must come back as
            // sixteen, 48 bytes.
            QCOMPARE(got.Name, c.Name);
            QCOMPARE(got.Help, c.Help);
        }
        QVERIFY(xq::ui::UsageText().find("--watch ADDRESS") != std::string::npos);
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "command_line_test.moc"
