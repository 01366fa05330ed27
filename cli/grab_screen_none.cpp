// Builds without the screen grabber (the core-only build for Linux): grab
// says that this build has no screen to read.
#include "grab_screen.h"

OpenedScreen openGrabScreen()
{
    OpenedScreen opened;
    opened.noDisplay = true;
    opened.problem = "this build of hexopal-cli cannot read the screen";
    return opened;
}
