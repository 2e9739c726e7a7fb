#pragma once
// The review window's board: a position with its last move marked and the
// engine's best move as an arrow, scaled to whatever room the window gives it
// and painted anew for that size, so it stays sharp. Pieces are moved by
// dragging; the window decides whether a move stands.
#include "art.h"
#include "game/position.h"

#include <QPointF>
#include <QWidget>

#include <optional>
#include <vector>

namespace xq::ui {

class ReviewBoard : public QWidget {
    Q_OBJECT
  public:
    ReviewBoard(bool big5, QWidget* parent);
    void SetPosition(const Position& board, std::optional<BoardMove> last);
    void SetArrow(std::optional<BoardMove> best);
    void SetTurned(bool turned);
    bool Turned() const { return IsTurned; }
    void SetLook(PieceLook look);
    std::optional<BoardMove> Arrow() const { return Best; }
    // The centre of a square as shown, in widget pixels (for tests and drops).
    QPointF SquareCentre(int square) const;
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

  signals:
    void MoveDragged(int from, int to);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

  private:
    double Zoom() const;
    QPointF Origin() const;
    // The square under a widget point, or -1 off the board.
    int SquareAt(QPointF at) const;
    const std::vector<QPixmap>& Pictures();

    bool Big5;
    Position Board;
    std::optional<BoardMove> Last, Best;
    bool IsTurned = false;
    PieceLook Look = PieceLook::Carved;
    int Lifted = -1;
    QPointF DragAt;
    std::vector<QPixmap> Rendered;
    double RenderedDensity = 0;
    PieceLook RenderedLook = PieceLook::Carved;
};

} // namespace xq::ui
