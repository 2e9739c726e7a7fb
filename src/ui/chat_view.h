#pragma once
// Shows the chat pane's items: text runs in their styles, bullets, line breaks.
#include "flow/chat_pane.h"

#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

#include <functional>
#include <vector>

namespace xq::ui {

class ChatCanvas;

class ChatView : public QScrollArea {
    Q_OBJECT
  public:
    // choose runs when a choice button of the pane is clicked, with its number.
    ChatView(const ChatPane& pane, bool big5, QWidget* parent,
             std::function<void(int)> choose = {});
    void Sync();
    // The window's size over its design size: the pane's items are laid out at
    // the design's size (the lines wrap where they always did) and drawn larger.
    void SetScale(double scale);

  private:
    void PlaceButtons();

    ChatCanvas* Canvas;
    std::function<void(int)> Choose;
    std::vector<QPointer<QPushButton>> Buttons;
    bool Big5;
    double Zoom = 1;
    int ShownRevision = -1;
    int ShownClears = -1;
    std::size_t ShownItems = 0;
    const ChatPane& Pane;
};

} // namespace xq::ui
