/*
 * Draws scores against plies as a line with a dot on the current ply, and turns a left click into
 * the nearest ply number. SetScores replaces both series and fits the ply axis, leaving its last
 * ply in LastPly, which mousePressEvent uses to bound clicks. The chart keeps no scores beyond the
 * plotted points.
 */
#include "review_chart.h"

#include "review/move_judgement.h"

#include <QChart>
#include <QLineSeries>
#include <QMouseEvent>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace xq::ui {

namespace {
// The graph shows up to this many pawns either way; mates stand at its edge.
constexpr double Reach = 8;

// Hundredths of a pawn become pawns, held within Reach: 250 is shown as 2.5, and 3000 as 8.
double Shown(int comparable) {
    return std::clamp(comparable / 100.0, -Reach, Reach);
}
} // namespace

ReviewChart::ReviewChart(QWidget* parent)
    // Given its chart at once: a chart set later leaves the first one unowned.
    : QChartView(new QChart, parent), Line(new QLineSeries), Current(new QScatterSeries),
      Plies(new QValueAxis), Pawns(new QValueAxis) {
    QChart* chart = this->chart();
    chart->legend()->hide();
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->setBackgroundRoundness(0);
    chart->addSeries(Line);
    chart->addSeries(Current);
    Line->setPen(QPen(QColor(0xC0, 0x20, 0x20), 2));
    Current->setMarkerSize(9);
    Current->setColor(QColor(0x10, 0x70, 0xE0));
    Plies->setLabelFormat("%d");
    Plies->setRange(0, 1);
    Pawns->setRange(-Reach, Reach);
    // Five ticks from -8 to 8 fall on -8, -4, 0, 4 and 8.
    Pawns->setTickCount(5);
    Pawns->setLabelFormat("%+.0f");
    chart->addAxis(Plies, Qt::AlignBottom);
    chart->addAxis(Pawns, Qt::AlignLeft);
    // Both the series and the axes must already belong to the chart before they can be attached to
    // each other.
    for (auto* series : {static_cast<QXYSeries*>(Line), static_cast<QXYSeries*>(Current)}) {
        series->attachAxis(Plies);
        series->attachAxis(Pawns);
    }
    setRenderHint(QPainter::Antialiasing);
    setMinimumHeight(110);
}

void ReviewChart::SetScores(const std::vector<std::optional<int>>& scores, int currentPly) {
    QList<QPointF> points;
    // A ply without a score gets no point, so the line runs straight between its scored
    // neighbours.
    for (std::size_t i = 0; i < scores.size(); ++i)
        if (scores[i]) points.append(QPointF(double(i), Shown(*scores[i])));
    Line->replace(points);
    // At least 1, so that the axis keeps some width when there is only the start, or no score at
    // all.
    LastPly = std::max<int>(1, static_cast<int>(scores.size()) - 1);
    Plies->setRange(0, LastPly);
    // One tick a ply up to 10 plies, then 11 ticks: 5 plies give 6 ticks, and 40 plies give one
    // every 4.
    Plies->setTickCount(std::min(LastPly, 10) + 1);
    QList<QPointF> here;
    // No dot for a ply outside the list, such as -1, or for one without a score.
    if (currentPly >= 0 && static_cast<std::size_t>(currentPly) < scores.size() && scores[currentPly])
        here.append(QPointF(currentPly, Shown(*scores[static_cast<std::size_t>(currentPly)])));
    Current->replace(here);
}

int ReviewChart::Points() const { return static_cast<int>(Line->count()); }

QPoint ReviewChart::PlyPoint(int ply) const {
    const QPointF inScene = chart()->mapToPosition(QPointF(ply, 0), Line);
    return mapFromScene(inScene);
}

void ReviewChart::mousePressEvent(QMouseEvent* e) {
    const QPointF value = chart()->mapToValue(mapToScene(e->position().toPoint()), Line);
    // Only the horizontal place counts, rounded to the nearest ply: 3.4 goes to 3 and 3.6 to 4.
    const int ply = static_cast<int>(std::lround(value.x()));
    if (e->button() == Qt::LeftButton && ply >= 0 && ply <= LastPly) emit PlyClicked(ply);
    QChartView::mousePressEvent(e);
}

} // namespace xq::ui
