#pragma once
// The status bar's text. Every status text goes through here, so that a feature can
// tell whether the text it showed is still the one on show without reading it back.

#include <QString>
#include <cstdint>

class QLabel;
class QStatusBar;

class StatusLine {
public:
    StatusLine(QStatusBar& bar, QLabel& text) : bar_(bar), text_(text) { }

    void show(const QString& text);
    // Shows the text and repaints the bar at once, so that the text is really on screen
    // before the handler goes on.
    void showNow(const QString& text);

    // A number for the text on show: it changes whenever another text is shown.
    std::uint64_t shownText() const { return shown_; }

    QLabel* label() const { return &text_; }

private:
    QStatusBar& bar_;
    QLabel& text_;
    std::uint64_t shown_ = 0;
};
