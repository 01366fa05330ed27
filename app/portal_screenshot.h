#pragma once
// One request to the desktop portal (org.freedesktop.portal.Screenshot) for a picture
// of the whole screen, without asking the user where the portal allows it.

#include <QDBusConnection>
#include <QString>
#include <chrono>

#include "result.h"

// How long the portal may take to answer. GNOME and KDE may first ask the user for
// permission, so a person must have time to read the question and answer it.
inline constexpr std::chrono::milliseconds kPortalAnswerLimit{60000};

inline constexpr const char* kNoPortal =
    "Screen capture on Wayland needs the desktop portal (xdg-desktop-portal), and none answers";
inline constexpr const char* kNoScreenshotPortal = "The desktop portal here offers no screenshots";
inline constexpr const char* kScreenshotCancelled = "Screen capture cancelled";
inline constexpr const char* kScreenshotRefused = "The desktop portal refused to take a screenshot";
inline constexpr const char* kPortalTooSlow = "The desktop portal did not answer in time";
inline constexpr const char* kNoScreenshotFile = "The desktop portal sent no screenshot file";
inline constexpr const char* kPortalFailed = "The desktop portal failed: %s";

struct PortalScreenshot {
    QString path; // the local file the portal wrote
    std::chrono::system_clock::time_point asked; // when the request went out
};

// Sends the request and waits for the answer in a local event loop that takes no user
// input: the window keeps drawing, and no handler of it runs meanwhile. Input that
// arrives is handled after the grab. Gives up after the limit; an answer that comes
// later has its file removed.
hexopal::Result<PortalScreenshot> requestScreenshot(const QDBusConnection& bus, std::chrono::milliseconds limit);
