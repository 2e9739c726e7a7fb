#pragma once
// The window's own style at its zoom: scroll bars and the combo box's arrow
// grow with the window, so that on a large screen they stay as easy to hit as
// at the design size. At zoom 1 everything measures as the base style says.
#include <QProxyStyle>

namespace xq::ui {

class ZoomStyle : public QProxyStyle {
  public:
    ZoomStyle();
    void SetZoom(double zoom) { Zoom = zoom; }
    double ZoomNow() const { return Zoom; }

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                         SubControl part, const QWidget* widget) const override;

  private:
    double Zoom = 1;
};

} // namespace xq::ui
