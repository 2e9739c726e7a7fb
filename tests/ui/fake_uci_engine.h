#pragma once
// What the tests of the outside engine share: a poster onto the event loop,
// an engine on the other end of a device, and a loop that runs until a
// condition holds or its time is up.
#include "engine/thinker.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QIODevice>
#include <QMetaObject>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace xq::testing {

// Runs a task on this thread's event loop, as the program's poster does.
inline xq::Poster EventLoopPoster() {
    return [](std::function<void()> task) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task),
                                  Qt::QueuedConnection);
    };
}

// An engine on the other end of a device: each line the client writes goes to
// the script, whose lines come back later through the event loop.
class FakeEngine : public QIODevice {
  public:
    std::function<std::vector<std::string>(const std::string&)> Script;
    std::vector<std::string> Heard;

    FakeEngine() { open(QIODevice::ReadWrite | QIODevice::Unbuffered); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return Out.size() + QIODevice::bytesAvailable(); }
    bool canReadLine() const override { return Out.contains('\n') || QIODevice::canReadLine(); }
    void Say(const std::string& text) {
        Out += QByteArray::fromStdString(text);
        QTimer::singleShot(0, this, [this] { emit readyRead(); });
    }
    // The engine ends: after what it said so far, its output closes, as a
    // process's does when it exits.
    void Hangup() {
        QTimer::singleShot(0, this, [this] { emit readChannelFinished(); });
    }
    int Count(const std::string& prefix) const {
        return static_cast<int>(std::count_if(Heard.begin(), Heard.end(), [&](const auto& line) {
            return line.rfind(prefix, 0) == 0;
        }));
    }

  protected:
    qint64 readData(char* data, qint64 max) override {
        const qint64 n = std::min<qint64>(max, Out.size());
        std::copy_n(Out.constData(), n, data);
        Out.remove(0, n);
        return n;
    }
    qint64 writeData(const char* data, qint64 size) override {
        In.append(data, size);
        for (qsizetype end; (end = In.indexOf('\n')) >= 0;) {
            const std::string line = In.left(end).toStdString();
            In.remove(0, end + 1);
            Heard.push_back(line);
            if (Script)
                for (const std::string& reply : Script(line)) Say(reply + "\n");
        }
        return size;
    }

  private:
    QByteArray In, Out;
};

// Runs the event loop, sleeping while there is nothing to do, until `done` or `ms` passed.
template <class Done> void Spin(Done done, int ms) {
    QDeadlineTimer deadline(ms);
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || deadline.hasExpired()) loop.quit();
    });
    poll.start(5);
    if (!done()) loop.exec();
}

} // namespace xq::testing
