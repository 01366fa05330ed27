#pragma once
// One request to the desktop portal (org.freedesktop.portal.Screenshot) for a picture
// of the whole screen, without asking the user where the portal allows it.

#include <QDBusConnection>
#include <QString>
#include <chrono>

#include "base/result.h"

// How long the portal may take to answer. GNOME asks the user for permission once, and
// xdg-desktop-portal itself gives up on that dialog after about 25 seconds (the D-Bus
// default) without sending any answer: waiting longer than that and the screenshot
// after it helps nobody.
inline constexpr std::chrono::milliseconds kPortalAnswerLimit{30000};

struct PortalScreenshot {
    QString path; // the local file the portal wrote
    std::chrono::system_clock::time_point asked; // when the request went out
};

// Sends the request and waits for the answer in a local event loop that takes no user
// input: the window keeps drawing, and no handler of it runs meanwhile. Input that
// arrives is handled after the grab. Gives up after the limit; an answer that comes
// later has its file removed.
hexopal::Result<PortalScreenshot> requestScreenshot(const QDBusConnection& bus, std::chrono::milliseconds limit);
