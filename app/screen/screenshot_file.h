#pragma once
// The PNG file that the desktop portal writes for a screenshot: read into the grab
// buffer, then removed when it was made for the request and for nothing else.

#include <QString>
#include <chrono>

#include "base/result.h"
#include "image/bitmap.h"

// Copies the top-left 1024 x 768 of the picture into the 24-bit buffer, black where the
// picture is smaller. On failure the buffer is left as it was.
hexopal::Status copyScreenshotFile(const QString& path, hexopal::Bitmap& buffer);

// The whole picture at 24 bits per pixel, whatever the file's pixel format.
hexopal::Result<hexopal::Bitmap> readWholeScreenshotFile(const QString& path);

// Removes the file only if it is a plain file of this user, with no other name, written
// since the request went out: a file of the same name that was there before, a link or
// another user's file stays. Returns whether it was removed.
bool removeScreenshotFile(const QString& path, std::chrono::system_clock::time_point asked);
