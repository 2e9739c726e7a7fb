#pragma once
// Every text a window shows: its title, labels, buttons, boxes, group titles
// and our gradient labels.
#include "gradient_label.h"
#include "text/codec.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace xq::ui {

inline QStringList ShownTexts(const QWidget& window) {
    QStringList texts{window.windowTitle()};
    for (auto* w : window.findChildren<QWidget*>()) {
        // Dialogs owned by the window convert their own captions when shown.
        if (w->window() != &window) continue;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(w))
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            text = button->text();
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            text = group->title();
        else if (auto* gradient = qobject_cast<GradientLabel*>(w))
            text = gradient->Text();
        if (!w->toolTip().isEmpty()) texts << w->toolTip();
        if (!text.isEmpty()) texts << text;
    }
    return texts;
}

// A text shown on a Big5 display reads correctly when every character of it
// exists in Big5 (no simplified form is left) and it lost nothing on the way
// compared with the same text on a simplified display (a lost character comes
// out as '?').
inline bool ReadsInBig5(const QString& big5Text, const QString& gbkText) {
    return big5Text.count(QLatin1Char('?')) == gbkText.count(QLatin1Char('?')) &&
           Convert(big5Text.toStdString(), CodePage::Big5, false).Ok();
}

} // namespace xq::ui
