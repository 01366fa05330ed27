#include "dialogs/colour_dialog.h"

#include <QColorDialog>

#include "widgets/swatch.h"

ColourDialog::ColourDialog(QWidget* parent)
    : QObject(parent), dialog_(new QColorDialog(parent)), customColours_(currentCustomColours())
{
    setObjectName(QStringLiteral("ColorDialog1"));
    dialog_->setObjectName(QStringLiteral("ColorDialog1Window"));
    // Qt's own dialog, the same on every desktop, and one that tests can drive.
    dialog_->setOption(QColorDialog::DontUseNativeDialog);
}

void ColourDialog::include(ColorDialogOption option)
{
    // Qt's dialog always shows its custom-colour part and lets the user choose any
    // colour, which is what cdFullOpen and cdAnyColor ask for. It has no help button
    // and no solid-only mode, and its custom-colour part cannot be hidden, so the
    // other options are kept in the set without changing what the dialog shows.
    options_ = static_cast<std::uint8_t>(options_ | (1u << static_cast<unsigned>(option)));
}

bool ColourDialog::hasOption(ColorDialogOption option) const
{
    return (options_ & (1u << static_cast<unsigned>(option))) != 0;
}

bool ColourDialog::Execute()
{
    // Qt keeps one list of custom colours for all its colour dialogs and stores a
    // colour added with "Add to Custom Colors" at once, even when the dialog is then
    // cancelled. So the list is set to the colours confirmed with OK before every run
    // and again after a cancel.
    offerCustomColours(customColours_);
    dialog_->setCurrentColor(toQColor(colour_));
    const bool accepted = dialog_->exec() == QDialog::Accepted;
    if (accepted) {
        const QColor chosen = dialog_->selectedColor();
        colour_ = hexopal::makeTColor(static_cast<std::uint8_t>(chosen.red()),
                                      static_cast<std::uint8_t>(chosen.green()),
                                      static_cast<std::uint8_t>(chosen.blue()));
        customColours_ = currentCustomColours();
    } else {
        offerCustomColours(customColours_);
    }
    return accepted;
}

void ColourDialog::offerCustomColours(const QList<QRgb>& colours)
{
    // Only colours that differ are set: once its list has changed, Qt writes it to
    // the user's settings when a colour dialog is destroyed.
    for (int i = 0; i < colours.size(); ++i)
        if (QColorDialog::customColor(i).rgb() != colours[i])
            QColorDialog::setCustomColor(i, QColor::fromRgb(colours[i]));
}

QList<QRgb> ColourDialog::currentCustomColours()
{
    QList<QRgb> colours;
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        colours.append(QColorDialog::customColor(i).rgb());
    return colours;
}
