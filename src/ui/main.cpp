// Program entry: the main window with its settings, the machine's name and
// address, and the computer opponent.
#include "main_window.h"
#include "text/big5.h"

#include <QApplication>
#include <QHostAddress>
#include <QHostInfo>
#include <QSysInfo>

#include <functional>

namespace {

// Until the engine is wired in: the preparation ends at once and no move is found.
class NoEngine : public xq::Thinker {
  public:
    void Prepare(std::function<void()> done) override { done(); }
    void Start(const xq::Game&, bool, std::function<void(xq::ComputerMove)> done) override {
        done({});
    }
    void Stop() override {}
};

std::string FirstIpv4(const QString& host) {
    const QHostInfo info = QHostInfo::fromName(host);
    for (const QHostAddress& a : info.addresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol) return a.toString().toStdString();
    return {};
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString host = QSysInfo::machineHostName();
    xq::Environment environment{
        host.left(100).toStdString(), FirstIpv4(host), xq::Big5DisplayFor(xq::SystemLanguageId()),
        QCoreApplication::applicationDirPath().toStdString() + "/chess.ini"};
    NoEngine engine;
    xq::ui::MainWindow window(xq::Settings{}, environment, engine);
    window.show();
    return app.exec();
}
