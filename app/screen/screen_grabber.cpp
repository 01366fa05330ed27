#include "screen/screen_grabber.h"

#include <QGuiApplication>
#include <new>

#include "screen/screen_image.h"
#include "screen/screen_open.h"

QelScreen ScreenGrabber;

QelScreen::QelScreen() = default;

QelScreen::~QelScreen()
{
    ScreenCanvas.reset(); // closes the grabber's own connection to the X server, if any
    Buffer.reset();
}

void QelScreen::CreateBuffer() { Buffer = makeBuffer(); }

std::unique_ptr<hexopal::Bitmap> QelScreen::makeBuffer()
{
    // The new buffer is complete before the old one goes, so a buffer is always there.
    hexopal::Result<hexopal::Bitmap> made = hexopal::Bitmap::create(kGrabWidth, kGrabHeight, kGrabFormat);
    if (!made)
        throw std::bad_alloc();
    return std::make_unique<hexopal::Bitmap>(std::move(made.value()));
}

const hexopal::Bitmap& QelScreen::GetCanvas() const
{
    if (!Buffer)
        Buffer = makeBuffer();
    return *Buffer;
}

hexopal::Status QelScreen::Connect()
{
    if (ScreenCanvas)
        return {};
    // platformName() is empty while there is no application object; then DISPLAY decides.
    hexopal::Result<std::unique_ptr<ScreenReader>> opened = openScreen(QGuiApplication::platformName().toStdString());
    if (!opened)
        return opened.error();
    ScreenCanvas = std::move(opened.value());
    return {};
}

void QelScreen::ReadWith(std::unique_ptr<ScreenReader> screen) { ScreenCanvas = std::move(screen); }

hexopal::Status QelScreen::Grab()
{
    if (hexopal::Status connected = Connect(); !connected)
        return connected;
    if (!Buffer)
        CreateBuffer();
    hexopal::Status grabbed = ScreenCanvas->grab(*Buffer);
    if (ScreenCanvas->broken())
        ScreenCanvas.reset(); // the next grab connects afresh
    return grabbed;
}

hexopal::Status QelScreen::GrabDesktop()
{
    if (hexopal::Status connected = Connect(); !connected)
        return connected;
    hexopal::Status grabbed = ScreenCanvas->grabDesktop(Desktop_);
    if (ScreenCanvas->broken())
        ScreenCanvas.reset();
    return grabbed;
}

hexopal::Result<hexopal::Bitmap> QelScreen::GrabArea(hexopal::Rect area)
{
    if (hexopal::Status connected = Connect(); !connected)
        return connected.error();
    hexopal::Result<hexopal::Bitmap> grabbed = ScreenCanvas->grabArea(area);
    if (ScreenCanvas->broken())
        ScreenCanvas.reset();
    return grabbed;
}

hexopal::Result<std::vector<Monitor>> QelScreen::Monitors()
{
    if (hexopal::Status connected = Connect(); !connected)
        return connected.error();
    return ScreenCanvas->monitors();
}
