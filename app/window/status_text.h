#pragma once
// The status line helper: the one status text that shows at once, with its pause.

#include <string>

class QStatusBar;
class QLabel;

// Where ShowStatusText writes: the main window's status bar and its text.
void setStatusTextTarget(QStatusBar* bar, QLabel* text);

// Sets the status text, repaints the status bar at once so the text is really on
// screen, then pauses 399 ms.
void ShowStatusText(std::string text);
