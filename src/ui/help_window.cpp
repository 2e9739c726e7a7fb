/*
 * Shows a local HTML help page in a window with back, forward and to-the-top buttons. HelpBrowser
 * steps in when the page asks for an SVG picture: it reads the file, rewrites its font shorthand
 * and renders it to an image, leaving other resources to Qt. HelpWindow ties its buttons and title
 * to the browser's signals and then loads the page.
 */
#include "help_window.h"

#include "bytes.h"
#include "flow/texts.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace xq::ui {

namespace {

// Qt's SVG renderer reads the font's parts one by one, not the "font"
// shorthand of CSS ("font:bold 20px serif"): spell it out.
QByteArray LonghandFonts(const QByteArray& svg) {
    // "font:bold 20px serif" becomes "font-weight:bold;font-size:20px;font-family:serif"; without
    // "bold" the weight is written as normal. Shorthands of another shape do not match and stay as
    // they are.
    static const QRegularExpression shorthand(
        QStringLiteral(R"(font:\s*(bold\s+)?([0-9.]+px)\s+([A-Za-z -]*[A-Za-z]))"));
    const QString text = QString::fromUtf8(svg);
    QString out;
    // Marks how far the input has been copied. The text between matches passes through unchanged,
    // and so does a picture without any match.
    qsizetype done = 0;
    for (const QRegularExpressionMatch& m : shorthand.globalMatch(text)) {
        out += text.mid(done, m.capturedStart() - done);
        out += QStringLiteral("font-weight:%1;font-size:%2;font-family:%3")
                   .arg(m.capturedLength(1) > 0 ? QStringLiteral("bold") : QStringLiteral("normal"),
                        m.captured(2), m.captured(3));
        done = m.capturedEnd();
    }
    out += text.mid(done);
    return out.toUtf8();
}

} // namespace

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    // Qt's text browser knows no SVG of its own: the pictures are drawn here,
    // at the size the picture gives, sharp on a high-density screen.
    if (type == QTextDocument::ImageResource &&
        name.path().endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        // A relative picture name is resolved against the page being shown, or the document's base
        // address while there is no valid source.
        const QUrl base = source().isValid() ? source() : document()->baseUrl();
        const QUrl url = name.isRelative() ? base.resolved(name) : name;
        QFile file(url.toLocalFile());
        // An unreadable file gives empty data, which the renderer rejects, so the request falls
        // through to Qt's own loader below.
        QSvgRenderer picture(file.open(QIODevice::ReadOnly) ? LonghandFonts(file.readAll())
                                                            : QByteArray());
        if (picture.isValid() && !picture.defaultSize().isEmpty()) {
            const qreal ratio = devicePixelRatioF();
            // Drawn in device pixels: a 300 by 200 picture at ratio 2 gets a 600 by 400 image, and
            // setting the ratio afterwards makes it take up 300 by 200 in the page again.
            QImage image(picture.defaultSize() * ratio, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            picture.render(&painter);
            // The painter must let go of the image before it is changed and returned.
            painter.end();
            image.setDevicePixelRatio(ratio);
            return image;
        }
    }
    return QTextBrowser::loadResource(type, name);
}

HelpWindow::HelpWindow(const QString& page, bool big5, QWidget* owner)
    : QWidget(owner, Qt::Window), Big5(big5) {
    setWindowTitle(FixedText(texts::HelpTitle, big5));
    resize(820, 640);
    auto button = [&](std::string_view caption) {
        auto* b = new QToolButton(this);
        b->setText(FixedText(caption, big5));
        b->setAutoRaise(true);
        return b;
    };
    Back = button(texts::HelpBack);
    Forward = button(texts::HelpForward);
    Contents = button(texts::HelpContents);
    auto* bar = new QHBoxLayout;
    bar->addWidget(Back);
    bar->addWidget(Forward);
    bar->addWidget(Contents);
    bar->addStretch();

    View = new HelpBrowser(this);
    // Links to the web go to the desktop's browser; ours stay here.
    View->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(View);

    // There is no history yet; the two "available" signals below switch these buttons from here
    // on.
    Back->setEnabled(false);
    Forward->setEnabled(false);
    connect(Back, &QToolButton::clicked, View, &QTextBrowser::backward);
    connect(Forward, &QToolButton::clicked, View, &QTextBrowser::forward);
    connect(Contents, &QToolButton::clicked, View,
            [this] { View->verticalScrollBar()->setValue(0); });
    connect(View, &QTextBrowser::backwardAvailable, Back, &QWidget::setEnabled);
    connect(View, &QTextBrowser::forwardAvailable, Forward, &QWidget::setEnabled);
    // Connected before setSource below, so that the first page's title reaches the window as well.
    connect(View, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = View->documentTitle();
        setWindowTitle(title.isEmpty() ? FixedText(texts::HelpTitle, Big5) : title);
    });

    if (QFileInfo(page).isFile()) {
        View->setSource(QUrl::fromLocalFile(QFileInfo(page).absoluteFilePath()));
    } else {
        // Plain text, so that characters of the path are not read as HTML.
        View->setPlainText(FixedText(texts::HelpMissing, big5) + page);
    }
}

// show() alone does nothing for a window that is already open behind others.
void HelpWindow::Present() {
    show();
    raise();
    activateWindow();
}

} // namespace xq::ui
