/*
 * Draws the tray's two pictures and runs the tray icon with its menu. A one-second timer swaps the
 * pictures while cycling is on, and the menu and double clicks reach the owner through callbacks
 * that may be left empty. TrayAttention forwards the flow's calls to the icon and lights the
 * window's own icon with the same pictures.
 */
#include "tray_icon.h"

#include "art.h"
#include "bytes.h"
#include "flow/texts.h"

#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>
#include <QWidget>

namespace xq::ui {

// The icon alternates between the two while the player is to move.
QIcon TrayPicture(int index) {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (index == 1) {
        QRadialGradient glow(16, 16, 16);
        glow.setColorAt(0, QColor(255, 230, 80, 255));
        // Alpha 0 at the rim lets the glow fade out instead of ending in a hard edge.
        glow.setColorAt(1, QColor(255, 140, 0, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(0, 0, 32, 32);
    }
    // Both sizes are centred in 32 pixels: (32 - 26) / 2 = 3 and (32 - 28) / 2 = 2. The smaller
    // piece leaves room for the glow around it.
    p.drawPixmap(index == 1 ? 3 : 2, index == 1 ? 3 : 2, AppIcon(index == 1 ? 26 : 28));
    return QIcon(pm);
}

namespace {

// Menu pictures: a window for "最大化", a cross for "退出".
QIcon MenuPicture(bool exit) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (exit) {
        p.setPen(QPen(QColor(0xB0, 0x10, 0x10), 2.5));
        p.drawLine(4, 4, 12, 12);
        p.drawLine(12, 4, 4, 12);
    } else {
        p.setPen(QPen(QColor(0x20, 0x40, 0x90), 1.5));
        p.drawRect(2, 3, 12, 10);
        p.fillRect(2, 3, 12, 3, QColor(0x20, 0x40, 0x90));
    }
    return QIcon(pm);
}

} // namespace

TrayIcon::TrayIcon(const QString& tip, bool big5, QObject* parent)
    : QObject(parent), TrayMenu(std::make_unique<QMenu>()), Icon(new QSystemTrayIcon(this)) {
    QAction* restore = TrayMenu->addAction(MenuPicture(false), FixedText(texts::TrayRestore, big5));
    QAction* quit = TrayMenu->addAction(MenuPicture(true), FixedText(texts::TrayQuit, big5));
    connect(restore, &QAction::triggered, this, [this] {
        if (OnRestore) OnRestore();
    });
    connect(quit, &QAction::triggered, this, [this] {
        if (OnQuit) OnQuit();
    });
    // The tray icon does not take ownership of the menu, which is why TrayMenu holds it.
    Icon->setContextMenu(TrayMenu.get());
    Icon->setToolTip(tip);
    connect(Icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::DoubleClick && OnRestore) OnRestore();
    });
    Blink.setInterval(1000);
    // 1 - Current swaps 0 and 1.
    connect(&Blink, &QTimer::timeout, this, [this] { ShowPicture(1 - Current); });
    ShowPicture(0);
}

TrayIcon::~TrayIcon() = default;

bool TrayIcon::Available() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::ShowPicture(int index) {
    Current = index;
    Icon->setIcon(TrayPicture(index));
}

void TrayIcon::Show() {
    Icon->show();
}

void TrayIcon::Hide() {
    Icon->hide();
}

bool TrayIcon::Visible() const {
    return Icon->isVisible();
}

void TrayIcon::SetCycling(bool on) {
    // Starting a running timer would begin its second anew, so repeated calls could hold back the
    // next swap.
    if (on == Blink.isActive()) return;
    if (on) {
        Blink.start();
    } else {
        Blink.stop();
        // Cycling may stop on the lit picture, so the plain one is put back.
        ShowPicture(0);
    }
}

void TrayAttention::SetWindowIconFrame(int frame) {
    // Any frame but 1 shows the plain picture.
    Window.setWindowIcon(TrayPicture(frame == 1 ? 1 : 0));
}

} // namespace xq::ui
