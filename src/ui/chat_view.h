#pragma once
// Shows the chat pane's items: text runs in their styles, bullets, line breaks.
#include "flow/chat_pane.h"

#include <QScrollArea>

namespace xq::ui {

class ChatCanvas;

class ChatView : public QScrollArea {
    Q_OBJECT
  public:
    ChatView(const ChatPane& pane, bool big5, QWidget* parent);
    void Sync();

  private:
    ChatCanvas* Canvas;
    int ShownRevision = -1;
    std::size_t ShownItems = 0;
    const ChatPane& Pane;
};

} // namespace xq::ui
