#include "window/desktop_design.h"

#include "base/messages.h"
#include "window/desktop_extras.h"
#include "window/form_ui.h"
#include "window/tform1.h"

namespace {

using U = FormUi;
using X = DesktopExtras;
using hexopal::kZoomInCaption, hexopal::kZoomOutCaption, hexopal::kZoomResetCaption;

const DesktopActionSpec kDesktopActions[] = {
    {"EditPastePicture", &U::EditPastePicture, hexopal::kPastePictureCaption, "Ctrl+V",
     on<&TForm1::desktopExtras, &X::pastePicture>, "PastePicture1"},
    {"EditCopyHex", &U::EditCopyHex, hexopal::kCopyHexCaption, "", on<&TForm1::desktopExtras, &X::copyHex>, "CopyHex1"},
    {"EditCopyPointColour", &U::EditCopyPointColour, hexopal::kCopyPointColourCaption, "",
     on<&TForm1::desktopExtras, &X::copyPointColour>, "CopyPointColour1"},
    {"ActionZoomIn", &U::ActionZoomIn, kZoomInCaption, "Ctrl++;Ctrl+=", on<&TForm1::desktopExtras, &X::zoomIn>,
     nullptr},
    {"ActionZoomOut", &U::ActionZoomOut, kZoomOutCaption, "Ctrl+-", on<&TForm1::desktopExtras, &X::zoomOut>, nullptr},
    {"ActionZoomReset", &U::ActionZoomReset, kZoomResetCaption, "Ctrl+0", on<&TForm1::desktopExtras, &X::zoomReset>,
     nullptr},
};

} // namespace

std::span<const DesktopActionSpec> desktopActions() { return kDesktopActions; }
