#pragma once
// The tray icon: shown while the window is hidden in the tray, with the menu
// "最大化" / "退出", restoring at a double click, and blinking (cycling
// through its pictures once a second) while the player is to move.
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace xq::ui {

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

} // namespace xq::ui
