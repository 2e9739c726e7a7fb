#pragma once
// The tray icon: shown while the window is hidden in the tray, with the menu
// "最大化" / "退出", restoring at a double click, and blinking (cycling
// through its pictures once a second) while the player is to move.
#include "flow/ports.h"

#include <QIcon>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace xq::ui {

// The tray's pictures, 32 x 32: 0 the red king, 1 the same piece lit up.
QIcon TrayPicture(int index);

class TrayIcon : public QObject {
    Q_OBJECT
  public:
    TrayIcon(const QString& tip, bool big5, QObject* parent = nullptr);
    ~TrayIcon() override;

    // Whether the desktop has a tray; without one, minimising just minimises.
    static bool Available();

    void Show();
    void Hide();
    bool Visible() const;
    void SetCycling(bool on);
    bool Cycling() const { return Blink.isActive(); }
    // The picture shown now, 0 or 1.
    int Picture() const { return Current; }

    // Double click and "最大化", and "退出".
    std::function<void()> OnRestore;
    std::function<void()> OnQuit;

    QMenu* Menu() const { return TrayMenu.get(); }

  private:
    void ShowPicture(int index);

    std::unique_ptr<QMenu> TrayMenu;
    QSystemTrayIcon* Icon;
    QTimer Blink;
    int Current = 0;
};

// The form's way of calling the player: the tray icon blinks, the window's
// own icon lights up.
class TrayAttention : public Attention {
  public:
    TrayAttention(TrayIcon& tray, QWidget& window) : Tray(tray), Window(window) {}
    void SetTrayBlinking(bool on) override { Tray.SetCycling(on); }
    void SetWindowIconFrame(int frame) override;

  private:
    TrayIcon& Tray;
    QWidget& Window;
};

} // namespace xq::ui
