#include "window/desktop_design.h"

#include "window/tform1.h"

namespace {

const DesktopActionSpec kDesktopActions[] = {
    {"EditPastePicture", "&Paste picture", "Ctrl+V", &TForm1::EditPastePictureExecute, "PastePicture1"},
    {"EditCopyHex", "Copy colour as #RRGGBB", "", &TForm1::EditCopyHexExecute, "CopyHex1"},
    {"EditCopyPointColour", "Copy &X, Y and colour", "", &TForm1::EditCopyPointColourExecute, "CopyPointColour1"},
    {"ActionZoomIn", "Zoom in", "Ctrl++;Ctrl+=", &TForm1::ActionZoomInExecute, nullptr},
    {"ActionZoomOut", "Zoom out", "Ctrl+-", &TForm1::ActionZoomOutExecute, nullptr},
    {"ActionZoomReset", "Actual size", "Ctrl+0", &TForm1::ActionZoomResetExecute, nullptr},
};

} // namespace

std::span<const DesktopActionSpec> desktopActions() { return kDesktopActions; }
