#pragma once
// The X server's image of a part of a window written straight into memory shared with
// the server (the MIT-SHM extension): the pixels do not travel through the connection,
// and no reply the size of the image is allocated and freed for each read.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "base/geometry.h"
#include "base/result.h"

struct xcb_connection_t;

// What the server wrote: a ZPixmap image of the area and the depth and visual of its pixels.
struct ServerImage {
    std::span<const std::uint8_t> data;
    std::uint8_t depth = 0;
    std::uint32_t visual = 0;
};

// One System V segment, attached here and by the server, kept from read to read and
// made anew only when a read needs more room. It is marked for removal as soon as the
// server has attached it, so it goes when both sides have let go of it, however this
// program ends.
class X11SharedImage {
public:
    // Whether the server offers shared memory images (one round trip, then remembered by xcb).
    static bool offered(xcb_connection_t* connection);

    explicit X11SharedImage(xcb_connection_t* connection);
    ~X11SharedImage();
    X11SharedImage(const X11SharedImage&) = delete;
    X11SharedImage& operator=(const X11SharedImage&) = delete;

    // Takes the image of `rows` rows of the area from its row `firstRow` on.
    using BandTaker = std::function<hexopal::Status(const ServerImage& band, std::int32_t firstRow, std::int32_t rows)>;

    // The area's image, whose rows take `rowBytes` bytes each, read into the segment (made
    // larger first when it is smaller) in bands of rows, top to bottom. Each band goes to
    // `take` as soon as the server has written it, so the copy out of one band runs while
    // the server writes the next; the server serves no other program meanwhile, so the
    // bands show the screen at one moment. False: shared memory cannot be used on this
    // connection (the server cannot attach the segment: it has no MIT-SHM, runs on another
    // machine or refuses it; the system will not make one; the server fails the read);
    // the caller then reads the plain way, and does so from then on, and the bands taken
    // so far are read again. An error: the server refused the area, the connection is
    // lost, as a plain read would have, or `take` failed.
    hexopal::Result<bool> read(std::uint32_t window, hexopal::Rect area, std::size_t rowBytes, const BandTaker& take);

    // The segment's size now, 0 before the first read (for the tests of its reuse).
    std::size_t capacity() const { return capacity_; }

private:
    // Makes room for `bytes` bytes; false where shared memory cannot be used.
    bool reserve(std::size_t bytes);
    void release();

    xcb_connection_t* connection_;
    std::uint32_t segment_ = 0; // the server's name for it; 0 while there is none
    std::uint8_t* memory_ = nullptr;
    std::size_t capacity_ = 0;
};
