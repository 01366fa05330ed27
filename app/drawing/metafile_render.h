#pragma once
// Metafiles are turned into SVG by the helper program hexopal-metafile-render, run
// once per metafile with a time limit, so a damaged file that makes a drawing
// library crash or hang costs only the helper.

#include <QByteArray>
#include <QString>

#include "base/result.h"
#include "image/picture_surface.h"

// The SVG drawing of a metafile. Fails with "Metafile is not valid" when the helper
// refused the file, crashed on it, wrote too much or took longer than the time
// limit; with a message that names what is missing when the helper cannot draw at
// all (its program missing or not executable, a library it needs missing, its
// fonts missing) or ended without a drawing for no reason of the file's.
hexopal::Result<QByteArray> metafileToSvg(const hexopal::Graphic& metafile);

// Whether a failure of metafileToSvg is about the metafile itself, and so the same
// every time the same bytes are drawn.
bool isMetafileVerdict(const hexopal::Error& error);

// The helper program and its time limit; an empty program means the installed
// helper. Tests put a misbehaving stand-in here.
struct MetafileHelper {
    QString program;
    int timeLimitMs = 5000;
};
MetafileHelper setMetafileHelper(MetafileHelper helper);
