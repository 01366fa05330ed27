#pragma once

#include <string>

// Puts the text on the system clipboard as plain text. Every failure is absorbed
// silently: the caller always returns normally.
void PutTextOnClipboard(const std::string& text);
