#pragma once
// Draws the board and the pieces of a position.
#include "game/position.h"

#include <QWidget>

namespace xq {

class BoardWidget : public QWidget {
    Q_OBJECT
  public:
    explicit BoardWidget(QWidget* parent = nullptr);
    void SetPosition(const Position& position);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Position Shown;
};

} // namespace xq
