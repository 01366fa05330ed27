#pragma once
// Metafiles are turned into SVG by the helper program hexopal-metafile-render, run
// once per metafile with a time limit, so a damaged file that makes a drawing
// library crash or hang costs only the helper.

#include <QByteArray>
#include <QString>

#include "picture_surface.h"

// The SVG drawing of a metafile, or empty when the helper refused it, crashed,
// wrote too much or took longer than the time limit.
QByteArray metafileToSvg(const hexopal::Graphic& metafile);

// The helper program and its time limit; an empty program means the installed
// helper. Tests put a misbehaving stand-in here.
struct MetafileHelper {
    QString program;
    int timeLimitMs = 5000;
};
MetafileHelper setMetafileHelper(MetafileHelper helper);
