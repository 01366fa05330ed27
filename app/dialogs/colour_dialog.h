#pragma once
// ColorDialog1: the one colour dialog of the window, shared by "CDialog" and
// "Color dialog". It keeps, for the whole run, an option set that only grows, the
// colour it opens with, and the custom colours confirmed with OK.

#include <QList>
#include <QObject>
#include <QRgb>
#include <cstdint>

#include "base/tcolor.h"

class QColorDialog;
class QWidget;

enum class ColorDialogOption : std::uint8_t {
    cdFullOpen, // open with the custom-colour part shown
    cdPreventFullOpen, // no way to open the custom-colour part
    cdShowHelp, // a help button
    cdSolidColor, // only solid colours
    cdAnyColor, // any colour, not only the solid ones
};

class ColourDialog : public QObject {
    Q_OBJECT
public:
    explicit ColourDialog(QWidget* parent);

    // Options are only ever added; adding one already present changes nothing.
    void include(ColorDialogOption option);
    bool hasOption(ColorDialogOption option) const;

    // The colour the dialog opens with and, after OK, the colour chosen.
    hexopal::TColor Color() const { return colour_; }
    void setColor(hexopal::TColor colour) { colour_ = colour; }

    // Runs the dialog modally; true when the user closed it with OK.
    bool Execute();

    // The Qt dialog, for tests that drive it.
    QColorDialog* dialog() const { return dialog_; }

private:
    void offerCustomColours(const QList<QRgb>& colours);
    static QList<QRgb> currentCustomColours();

    QColorDialog* dialog_;
    std::uint8_t options_ = 0;
    hexopal::TColor colour_ = 0;
    QList<QRgb> customColours_;
};
