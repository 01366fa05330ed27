#include "window/picture_window.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>

#include "base/messages.h"
#include "image/view_zoom.h"
#include "snippets/colour_text.h"
#include "widgets/picture_view.h"

PictureWindow::PictureWindow(const hexopal::PictureSurface& picture) : picture_(picture)
{
    setObjectName(QStringLiteral("PictureWindow"));
    setWindowTitle(QString::fromLatin1(hexopal::kPictureWindowTitle));
    scrollBox_ = new QScrollArea(this);
    scrollBox_->setObjectName(QStringLiteral("PictureWindowScrollBox"));
    scrollBox_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view_ = new PictureView(nullptr, picture_, PictureView::Extent::WholePicture);
    view_->setObjectName(QStringLiteral("PictureWindowView"));
    view_->setCursor(Qt::CrossCursor);
    view_->setFocusPolicy(Qt::ClickFocus);
    scrollBox_->setWidget(view_);
    setCentralWidget(scrollBox_);

    liveReadout_ = new QLabel(statusBar());
    liveReadout_->setObjectName(QStringLiteral("PictureWindowLiveReadout"));
    liveReadout_->setTextFormat(Qt::PlainText);
    statusBar()->addPermanentWidget(liveReadout_);
    connect(view_, &PictureView::hovered, this, [this](int x, int y) {
        liveReadout_->setText(liveReadoutAt(picture_, {x, y}));
    });
    connect(view_, &PictureView::left, liveReadout_, &QLabel::clear);
    connect(view_, &PictureView::zoomRequested, this, [this](int steps, QPointF about) {
        zoomInScrollBox(*scrollBox_, *view_, hexopal::zoomStep(view_->zoom(), steps), about);
    });
    const struct {
        const char* keys;
        int steps;
    } zoomKeys[] = {{"Ctrl++", 1}, {"Ctrl+=", 1}, {"Ctrl+-", -1}, {"Ctrl+0", 0}};
    for (const auto& k : zoomKeys) {
        auto* a = new QAction(this);
        a->setShortcut(QKeySequence(QString::fromLatin1(k.keys)));
        connect(a, &QAction::triggered, this,
                [this, steps = k.steps] { zoomAboutPointer(*scrollBox_, *view_, steps); });
        addAction(a);
    }

    // Most of the screen, or less for a small picture; it may be resized and maximised.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    resize(screen.size() * 3 / 4);
}

void PictureWindow::showPixel(hexopal::Point pixel) { scrollToPixel(*scrollBox_, *view_, pixel, 24); }

QString liveReadoutAt(const hexopal::PictureSurface& picture, hexopal::Point point)
{
    const hexopal::Bitmap* bitmap = picture.bitmap();
    const hexopal::TColor colour = bitmap != nullptr ? bitmap->pixel(point.x, point.y) : hexopal::kNoColour;
    return colour == hexopal::kNoColour
        ? QString()
        : QString::fromStdString(hexopal::liveReadoutText(point, colour, picture.screenOrigin()));
}

void PictureWindow::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    emit closed();
}
