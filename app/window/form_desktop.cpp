// What a desktop picker's users expect beyond the window design: the arrow keys move
// the pick, the picture zooms, the status bar follows the pointer, pictures come from
// drops and the clipboard, and the pick copies as hex.
#include <QClipboard>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

#include "image/view_zoom.h"
#include "snippets/colour_text.h"
#include "widgets/picture_view.h"
#include "widgets/swatch.h"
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

void TForm1::wireImage1()
{
    connect(ui.Image1, &PictureView::pressed, this, [this](Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
        clearCheckMarks(); // the marks of a check last until the next press
        runHandler(this, [&] { Image1MouseDown(b, m, x, y); });
    });
    connect(ui.Image1, &PictureView::hovered, this, &TForm1::Image1MouseMove);
    connect(ui.Image1, &PictureView::left, this, [this] { showLiveReadout(QString()); });
    connect(ui.Image1, &PictureView::nudged, this,
            [this](int dx, int dy) { runHandler(this, [&] { Image1KeyNudge(dx, dy); }); });
    connect(ui.Image1, &PictureView::zoomRequested, this,
            [this](int steps, QPointF about) { Image1Zoom(hexopal::zoomStep(ui.Image1->zoom(), steps), about); });
}

void TForm1::buildDesktopActions()
{
    QMenu* edit = ui.Edit1;
    bool separated = false;
    for (const DesktopActionSpec& spec : desktopActions()) {
        auto* a = new QAction(QString::fromLatin1(spec.caption), this);
        a->setObjectName(QString::fromLatin1(spec.name));
        QList<QKeySequence> keys;
        for (const QString& key : QString::fromLatin1(spec.shortcuts).split(u';', Qt::SkipEmptyParts))
            keys.append(QKeySequence(key));
        a->setShortcuts(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        const Handler handler = spec.execute;
        connect(a, &QAction::triggered, this, [this, handler] { handle(handler); });
        addAction(a);
        ui.*spec.member = a;
        if (spec.menuItem == nullptr)
            continue;
        // Below the designed items, which keep their places.
        if (!std::exchange(separated, true))
            edit->addSeparator();
        edit->addAction(a);
        a->setProperty("menuItem", QString::fromLatin1(spec.menuItem));
    }
}

void TForm1::Image1KeyNudge(int dx, int dy)
{
    const hexopal::Bitmap* bitmap = picture_.bitmap();
    if (!pick_ || bitmap == nullptr)
        return;
    // The pick stays on what Image1 shows.
    const auto to = hexopal::nudgedPoint(pick_->point, dx, dy, std::min(bitmap->width(), PictureView::kWidth),
                                         std::min(bitmap->height(), PictureView::kHeight));
    if (!to)
        return;
    clearCheckMarks(); // a nudge is a press elsewhere
    Image1MouseDown(Qt::NoButton, Qt::NoModifier, to->x, to->y);
    scrollToPixel(*scrollBox(), *ui.Image1, *to, 8);
}

void TForm1::Image1Zoom(int zoom, QPointF about) { zoomInScrollBox(*scrollBox(), *ui.Image1, zoom, about); }

// The keyboard zooms about the pointer when it is over the picture, else about the
// middle of what is shown.
void TForm1::zoomAboutPointer(int steps) { ::zoomAboutPointer(*scrollBox(), *ui.Image1, steps); }

void TForm1::ActionZoomInExecute() { zoomAboutPointer(1); }
void TForm1::ActionZoomOutExecute() { zoomAboutPointer(-1); }
void TForm1::ActionZoomResetExecute() { zoomAboutPointer(0); }

void TForm1::Image1MouseMove(int x, int y) { showLiveReadout(liveReadoutAt(picture_, {x, y})); }

void TForm1::EditPastePictureExecute()
{
    picture_.replace(unwrap(bitmapOfMimeData(QGuiApplication::clipboard()->mimeData())));
    showNewPicture();
}

void TForm1::EditCopyHexExecute()
{
    if (pick_)
        PutTextOnClipboard(hexopal::hexColourText(pick_->colour));
}

void TForm1::EditCopyPointColourExecute()
{
    if (pick_)
        PutTextOnClipboard(hexopal::pointColourText(pick_->point, pick_->colour));
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    draggedFile_ = droppedFile(event->mimeData());
    if (!draggedFile_.isEmpty())
        event->acceptProposedAction();
}

void TForm1::dragLeaveEvent(QDragLeaveEvent*) { draggedFile_.clear(); }

void TForm1::dropEvent(QDropEvent* event)
{
    // Some drag sources hand out their data only while the drag moves, not at the
    // drop; the file named on entering is the one dropped.
    QString file = droppedFile(event->mimeData());
    if (file.isEmpty())
        file = std::exchange(draggedFile_, QString());
    if (file.isEmpty())
        return;
    event->acceptProposedAction();
    // The drop ends first, so the program that dragged is not kept waiting by an error box.
    QTimer::singleShot(0, this, [this, file] { runHandler(this, [&] { OpenPictureFile(file); }); });
}
