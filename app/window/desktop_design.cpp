#include "window/desktop_design.h"

#include "window/form_ui.h"
#include "window/tform1.h"

namespace {

const DesktopActionSpec kDesktopActions[] = {
    {"EditPastePicture", &FormUi::EditPastePicture, "&Paste picture", "Ctrl+V", &TForm1::EditPastePictureExecute,
     "PastePicture1"},
    {"EditCopyHex", &FormUi::EditCopyHex, "Copy colour as #RRGGBB", "", &TForm1::EditCopyHexExecute, "CopyHex1"},
    {"EditCopyPointColour", &FormUi::EditCopyPointColour, "Copy &X, Y and colour", "",
     &TForm1::EditCopyPointColourExecute, "CopyPointColour1"},
    {"ActionZoomIn", &FormUi::ActionZoomIn, "Zoom in", "Ctrl++;Ctrl+=", &TForm1::ActionZoomInExecute, nullptr},
    {"ActionZoomOut", &FormUi::ActionZoomOut, "Zoom out", "Ctrl+-", &TForm1::ActionZoomOutExecute, nullptr},
    {"ActionZoomReset", &FormUi::ActionZoomReset, "Actual size", "Ctrl+0", &TForm1::ActionZoomResetExecute, nullptr},
};

} // namespace

std::span<const DesktopActionSpec> desktopActions() { return kDesktopActions; }
