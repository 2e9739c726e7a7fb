#pragma once
// The connecting dialog: a small borderless strip over the main window while
// this machine waits for its peer. Esc closes it; so does the form when the
// peer answers.
#include "flow/ports.h"

#include <QWidget>

#include <functional>

namespace xq::ui {

class TWaitingForm : public QWidget, public ConnectingDialog {
  public:
    TWaitingForm(QWidget* owner, bool big5);

    void Show(std::function<void(bool byUser)> closed) override;
    void Close() override { Finish(false); }
    bool IsShown() const override { return isVisible(); }
    // Runs after the dialog closed by Esc, so that the window shows the effect.
    void SetAfterClose(std::function<void()> after) { AfterClose = std::move(after); }

  protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

  private:
    void Finish(bool byUser);

    QWidget* Owner;
    bool Big5;
    QString Text;
    std::function<void(bool)> Closed;
    std::function<void()> AfterClose;
};

} // namespace xq::ui
