#include "window/desktop_extras.h"

#include <QAction>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>

#include "base/messages.h"
#include "image/view_zoom.h"
#include "snippets/colour_text.h"
#include "widgets/picture_view.h"
#include "window/check_menu.h"
#include "window/clipboard.h"
#include "window/clipboard_picture.h"
#include "window/desktop_design.h"
#include "window/error_display.h"
#include "window/picture_window.h"
#include "window/tform1.h"

namespace {

// The one local file a drop carries, or nothing.
QString droppedFile(const QMimeData* data)
{
    const QList<QUrl> urls = data != nullptr ? data->urls() : QList<QUrl>();
    return urls.size() == 1 && urls[0].isLocalFile() ? urls[0].toLocalFile() : QString();
}

} // namespace

DesktopExtras::DesktopExtras(TForm1& form) : form_(form)
{
    buildActions();
    wireImage1();
    // The pixel under the pointer, in a field of its own that the status text never shares.
    QStatusBar* bar = form.statusBar();
    liveReadout_ = new QLabel(bar);
    liveReadout_->setObjectName(QStringLiteral("LiveReadout"));
    liveReadout_->setTextFormat(Qt::PlainText);
    liveReadout_->setMinimumWidth(
        liveReadout_->fontMetrics().horizontalAdvance(QStringLiteral("X: 10230  Y: 7670  TColor: 16777215  #FFFFFF")));
    bar->addPermanentWidget(liveReadout_);
    liveReadout_->setAccessibleDescription(QString::fromLatin1(hexopal::kLiveReadoutPurpose));
    showLiveReadout(QString());
    form.setAcceptDrops(true);
    form.installEventFilter(this);
}

void DesktopExtras::buildActions()
{
    QMenu* edit = form_.ui.Edit1;
    bool separated = false;
    for (const DesktopActionSpec& spec : desktopActions()) {
        auto* a = new QAction(QString::fromLatin1(spec.caption), &form_);
        a->setObjectName(QString::fromLatin1(spec.name));
        QList<QKeySequence> keys;
        for (const QString& key : QString::fromLatin1(spec.shortcuts).split(u';', Qt::SkipEmptyParts))
            keys.append(QKeySequence(key));
        a->setShortcuts(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        const Command command = spec.execute;
        connect(a, &QAction::triggered, this, [this, command] { form_.handle(command); });
        form_.addAction(a);
        form_.ui.*spec.member = a;
        if (spec.menuItem == nullptr)
            continue;
        // Below the designed items, which keep their places.
        if (!std::exchange(separated, true))
            edit->addSeparator();
        edit->addAction(a);
        a->setProperty("menuItem", QString::fromLatin1(spec.menuItem));
    }
}

void DesktopExtras::wireImage1()
{
    PictureView* image = form_.ui.Image1;
    connect(image, &PictureView::hovered, this, &DesktopExtras::hover);
    connect(image, &PictureView::left, this, [this] { showLiveReadout(QString()); });
    connect(image, &PictureView::nudged, this, [this](int dx, int dy) { runHandler(&form_, [&] { nudge(dx, dy); }); });
    connect(image, &PictureView::zoomRequested, this,
            [this, image](int steps, QPointF about) { zoom(hexopal::zoomStep(image->zoom(), steps), about); });
}

void DesktopExtras::nudge(int dx, int dy)
{
    const hexopal::Bitmap* bitmap = form_.picture().bitmap();
    const auto& pick = form_.currentPick();
    if (!pick || bitmap == nullptr)
        return;
    // The pick stays on what Image1 shows.
    const auto to = hexopal::nudgedPoint(pick->point, dx, dy, std::min(bitmap->width(), PictureView::kWidth),
                                         std::min(bitmap->height(), PictureView::kHeight));
    if (!to)
        return;
    form_.checkMenu().end(); // a nudge is a press elsewhere
    form_.Image1MouseDown(Qt::NoButton, Qt::NoModifier, to->x, to->y);
    scrollToPixel(*form_.scrollBox(), *form_.image(), *to, 8);
}

void DesktopExtras::zoom(int zoom, QPointF about) { zoomInScrollBox(*form_.scrollBox(), *form_.image(), zoom, about); }

void DesktopExtras::zoomAboutPointer(int steps) { ::zoomAboutPointer(*form_.scrollBox(), *form_.image(), steps); }

void DesktopExtras::zoomIn() { zoomAboutPointer(1); }
void DesktopExtras::zoomOut() { zoomAboutPointer(-1); }
void DesktopExtras::zoomReset() { zoomAboutPointer(0); }

void DesktopExtras::hover(int x, int y) { showLiveReadout(liveReadoutAt(form_.picture(), {x, y})); }

void DesktopExtras::showLiveReadout(const QString& text)
{
    liveReadout_->setText(text);
    // A screen reader reads the values as the name; with none, what the field is for.
    liveReadout_->setAccessibleName(text.isEmpty() ? QString::fromLatin1(hexopal::kLiveReadoutPurpose) : QString());
}

void DesktopExtras::pastePicture()
{
    form_.picture().replace(unwrap(bitmapOfMimeData(QGuiApplication::clipboard()->mimeData())));
    form_.showNewPicture();
}

void DesktopExtras::copyHex()
{
    if (const auto& pick = form_.currentPick())
        PutTextOnClipboard(hexopal::hexColourText(pick->colour));
}

void DesktopExtras::copyPointColour()
{
    if (const auto& pick = form_.currentPick())
        PutTextOnClipboard(hexopal::pointColourText(pick->point, pick->colour));
}

bool DesktopExtras::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &form_)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto* enter = static_cast<QDragEnterEvent*>(event);
        draggedFile_ = droppedFile(enter->mimeData());
        if (!draggedFile_.isEmpty())
            enter->acceptProposedAction();
        return true;
    }
    case QEvent::DragLeave:
        draggedFile_.clear();
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // Some drag sources hand out their data only while the drag moves, not at the
        // drop; the file named on entering is the one dropped.
        QString file = droppedFile(drop->mimeData());
        if (file.isEmpty())
            file = std::exchange(draggedFile_, QString());
        if (file.isEmpty())
            return true;
        drop->acceptProposedAction();
        // The drop ends first, so the program that dragged is not kept waiting by an error box.
        QTimer::singleShot(0, &form_, [this, file] { runHandler(&form_, [&] { form_.OpenPictureFile(file); }); });
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
