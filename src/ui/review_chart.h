#pragma once
// The game's scores as a graph under the move list: one point a ply, Red's
// advantage upwards in pawns; a click goes to the ply under it.
#include <QChartView>

#include <optional>
#include <vector>

class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace xq::ui {

class ReviewChart : public QChartView {
    Q_OBJECT
  public:
    explicit ReviewChart(QWidget* parent);
    // Scores by ply (index 0 the start), comparable ones from Red's side;
    // the current ply is marked.
    void SetScores(const std::vector<std::optional<int>>& scores, int currentPly);
    int Points() const;
    // The widget point of a ply on the graph's axis (for tests).
    QPoint PlyPoint(int ply) const;

  signals:
    void PlyClicked(int ply);

  protected:
    void mousePressEvent(QMouseEvent*) override;

  private:
    QLineSeries* Line;
    QScatterSeries* Current;
    QValueAxis* Plies;
    QValueAxis* Pawns;
    int LastPly = 0;
};

} // namespace xq::ui
