#pragma once
// How the metafile helper ends, so that the program can tell a metafile that cannot
// be drawn from a helper that cannot draw at all. The codes stay clear of 1 and 2,
// which any program may give, and of 126 and 127, which the shell and the dynamic
// loader give when a program cannot be run.

namespace hexopal {

enum class HelperExit : int {
    Drawn = 0, // the SVG is on standard output
    NotValid = 65, // the file is not a metafile that can be drawn
    LibraryCannotDraw = 70, // the drawing library draws nothing, not even a plain figure
    FontsMissing = 72, // the drawing library draws figures but finds no font for text
};

} // namespace hexopal
