#pragma once
// The status line helper: the one status text that shows at once, with its pause.

#include <string>

class StatusLine;

// Where ShowStatusText writes: the main window's status line, or none.
void setStatusTextTarget(StatusLine* line);

// Sets the status text, repaints the status bar at once so the text is really on
// screen, then pauses 399 ms.
void ShowStatusText(std::string text);
