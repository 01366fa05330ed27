#pragma once
// The headless Wayland session that tests/wayland-run starts (sway, the desktop portal):
// why it is missing, and windows of a known colour put at known places through sway.

#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <string>

#include "base/tcolor.h"
#include "image/bitmap.h"

// The colour of sway's background in the session.
inline constexpr hexopal::TColor kSessionBackground = hexopal::makeTColor(255, 0, 0);

// Why the tests cannot run: empty inside the session on Qt's given platform.
std::string waylandSessionMissing(const char* platform);

// Runs swaymsg with the arguments; whether sway did it.
bool swaymsg(const QStringList& arguments);

// Makes the top-level window with this title float at the rectangle (retrying while
// sway does not know the window yet); whether that worked.
bool placeWindow(const QString& title, const QRect& where);

// Hides the top-level window and waits until sway no longer shows a window of its
// title, so that a screenshot taken next leaves it out; whether that happened in time.
bool hideFromScreen(QWidget* window);

// A frameless window of one colour at a place of the screen.
class ColourWindow {
public:
    ColourWindow(const QString& title, hexopal::TColor colour, const QRect& where);
    bool placed() const { return placed_; }

private:
    std::unique_ptr<QWidget> widget_;
    bool placed_ = false;
};

// One grab through the portal; waits up to five seconds until the check holds.
bool grabUntil(hexopal::Bitmap& grab, const std::function<bool(const hexopal::Bitmap&)>& check);

// grim's picture of the whole desktop, at the scale of the most scaled output; an
// empty picture (and a test failure) where grim fails.
hexopal::Bitmap grimScreenshot();

// Pixels inside the rectangle that are not the session's background.
int pixelsOtherThanBackground(const hexopal::Bitmap& grab, const QRect& where);
