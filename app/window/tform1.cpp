#include "window/tform1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>

#include "base/messages.h"
#include "snippets/named_colours.h"
#include "widgets/bevel.h"
#include "widgets/colour_grid.h"
#include "widgets/copy_glyph.h"
#include "widgets/picture_view.h"
#include "widgets/radio_group.h"
#include "widgets/single_choice_list.h"
#include "widgets/swatch.h"
#include "window/check_menu.h"
#include "window/desktop_extras.h"
#include "window/error_display.h"
#include "window/form_design.h"
#include "window/patch_tests.h"
#include "window/screen_menu.h"
#include "window/status_line.h"
#include "window/status_text.h"
#include "window/test_files.h"
#include "window/whole_picture.h"

std::int32_t LastPickX = 0;
std::int32_t LastPickY = 0;
hexopal::NeighbourTable NeighbourCoords{};

namespace {

// The nearest sans-serif face of the design's 11-pixel font.
QFont designFont(bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    font.setBold(bold);
    return font;
}

void setBackground(QWidget* widget, QPalette::ColorRole role, hexopal::TColor colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, toQColor(colour));
    widget->setPalette(palette);
}

} // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(hexopal::kFormCaption));
    setFont(designFont(false));

    // The controls keep their places when the window is resized; when it is smaller
    // than they need, the window scrolls.
    auto* formScroll = new QScrollArea(this);
    formScroll->setObjectName(QStringLiteral("FormScroll"));
    formScroll->setFrameShape(QFrame::NoFrame);
    formScroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* client = new QWidget;
    client->setObjectName(QStringLiteral("FormClient"));
    client->setFixedSize(kClientWidth, kClientHeight - kStatusBarHeight);
    // The controls take the design's bold font from here, before they are made: a font
    // set on each control made it lay its text out a second time.
    client->setFont(designFont(true));
    buildClient(client);
    formScroll->setWidget(client);
    setCentralWidget(formScroll);

    buildMenus();
    buildStatusBar();
    wholePicture_ = std::make_unique<WholePicture>(*this);
    checkMenu_ = std::make_unique<CheckMenu>(*this, *statusLine_, *wholePicture_);
    screenMenu_ = std::make_unique<ScreenMenu>(*this, *statusLine_);
    desktopExtras_ = std::make_unique<DesktopExtras>(*this);
    testFiles_ = std::make_unique<TestFiles>(*this, *statusLine_);
    patchTests_ = std::make_unique<PatchTests>(*this, *statusLine_);
    describeControls();
    orderTabs();

    connect(qApp, &QApplication::focusChanged, this, [this] { updateEditActions(); });
    updateEditActions();

    move(kFormLeft, kFormTop);
    resize(kClientWidth, menuBar()->sizeHint().height() + kClientHeight);
}

TForm1::~TForm1()
{
    // Closing the window moves the focus; the actions are gone by then.
    disconnect(qApp, nullptr, this, nullptr);
    setStatusTextTarget(nullptr);
}

QLabel* TForm1::statusText() const { return statusLine_->label(); }

QWidget* TForm1::makeControl(const ControlSpec& spec, QWidget* parent)
{
    const QString caption = QString::fromLatin1(spec.caption);
    QWidget* w = nullptr;
    switch (spec.kind) {
    case ControlKind::Label:
        w = new QLabel(caption, parent);
        break;
    case ControlKind::Readout: {
        auto* edit = new QLineEdit(caption, parent);
        edit->setReadOnly(true);
        setBackground(edit, QPalette::Base, kReadoutColour);
        connect(edit, &QLineEdit::selectionChanged, this, &TForm1::updateEditActions);
        connect(edit, &QLineEdit::textChanged, this, &TForm1::updateEditActions);
        edit->installEventFilter(this);
        w = edit;
        break;
    }
    case ControlKind::Button:
    case ControlKind::CaptionBitButton:
    case ControlKind::CopyButton: {
        auto* button = new QPushButton(caption, parent);
        if (spec.kind == ControlKind::CopyButton) {
            button->setIcon(QIcon(copyGlyph()));
            button->setIconSize(QSize(16, 18));
        }
        w = button;
        break;
    }
    case ControlKind::CheckBox: {
        auto* box = new QCheckBox(caption, parent);
        box->setChecked(spec.checked);
        w = box;
        break;
    }
    case ControlKind::RadioGroup: {
        auto* group = new RadioGroup(parent, caption, {"1", "2", "3", "4", "5", "6"});
        group->setItemIndex(5);
        w = group;
        break;
    }
    case ControlKind::ListBox: {
        auto* list = new SingleChoiceList(parent);
        for (const hexopal::NamedColour& colour : hexopal::NamedColourTable) {
            auto* item = new QListWidgetItem(QString::fromLatin1(colour.name), list);
            item->setSizeHint(QSize(0, 13));
        }
        list->setUniformItemSizes(true);
        list->setCurrentRow(hexopal::kInitialNamedColourRow);
        setBackground(list, QPalette::Base, kListColour);
        w = list;
        break;
    }
    case ControlKind::Swatch:
    case ControlKind::DottedSwatch:
    case ControlKind::Marker:
        w = new Swatch(parent, spec.kind == ControlKind::DottedSwatch ? Swatch::Border::Dotted : Swatch::Border::Solid,
                       spec.fill);
        if (spec.kind == ControlKind::Marker)
            w->setCursor(Qt::CrossCursor);
        break;
    case ControlKind::FrameBevel:
    case ControlKind::LineBevel:
        w = new Bevel(parent, spec.kind == ControlKind::FrameBevel ? Bevel::Shape::Frame : Bevel::Shape::Line);
        if (spec.kind == ControlKind::FrameBevel)
            w->setCursor(Qt::CrossCursor);
        break;
    case ControlKind::ScrollBox:
        w = buildPictureArea(parent);
        break;
    case ControlKind::ColourBox:
        w = new ColourGrid(parent);
        break;
    }
    w->setObjectName(QString::fromLatin1(spec.name));
    [[maybe_unused]] const bool kept = spec.member.keep(ui, w);
    Q_ASSERT(kept); // the row's kind makes a widget of its member's type
    w->setGeometry(spec.left, spec.top, spec.width, spec.height);
    // The picture and the colour box keep the window's regular font.
    if (spec.kind == ControlKind::ScrollBox || spec.kind == ControlKind::ColourBox)
        w->setFont(designFont(false));
    if (spec.tip != nullptr)
        w->setToolTip(QString::fromUtf8(spec.tip));
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        if (spec.click != nullptr) {
            const Handler handler = spec.click;
            connect(button, &QPushButton::clicked, this, [this, handler] { handle(handler); });
        } else if (spec.copies != nullptr) {
            QLineEdit* FormUi::*field = spec.copies;
            connect(button, &QPushButton::clicked, this,
                    [this, field] { runHandler(this, [&] { CopyFieldToClipboard(ui.*field); }); });
        }
    }
    return w;
}

// ScrollBox1 with Image1 inside it, showing the picture and reporting presses.
QScrollArea* TForm1::buildPictureArea(QWidget* parent)
{
    auto* box = new QScrollArea(parent);
    box->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    box->setLineWidth(1);
    box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ui.Image1 = new PictureView(nullptr, picture_);
    ui.Image1->setObjectName(QStringLiteral("Image1"));
    ui.Image1->setCursor(Qt::CrossCursor);
    connect(ui.Image1, &PictureView::pressed, this, [this](Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
        checkMenu_->end(); // the marks of a check last until the next press
        runHandler(this, [&] { Image1MouseDown(b, m, x, y); });
    });
    box->setWidget(ui.Image1);
    return box;
}

void TForm1::buildClient(QWidget* client)
{
    for (const ControlSpec& spec : formDesign()) {
        makeControl(spec, client);
        if (spec.kind == ControlKind::FrameBevel)
            buildGrid(client); // the cells lie on top of their frame
    }
    // A selection made by the user, with the mouse or the keyboard. The constructor's
    // own selection was made before this connection, so it raises nothing. The
    // handler reads the selection, which a mouse press changes only after the
    // current row: it runs when the selection has changed.
    connect(ui.ListBox_def_colors, &QListWidget::itemSelectionChanged, this,
            [this] { handle(&TForm1::ListBox_def_colorsClick); });
}

void TForm1::buildGrid(QWidget* client)
{
    for (int i = 0; i < hexopal::kGridCells; ++i) {
        const hexopal::GridCell at = hexopal::cellAt(i);
        const hexopal::Rect g = cellGeometry(at);
        auto* cell = new Swatch(client);
        cell->setObjectName(QString::fromStdString(cellName(at)));
        cell->setGeometry(g.left, g.top, g.width(), g.height());
        cell->setCursor(Qt::CrossCursor);
        connect(cell, &Swatch::pressed, this, [this, at] { runHandler(this, [&] { ShapeCellMouseDown(at); }); });
        ui.cells[static_cast<std::size_t>(i)] = cell;
    }
}

void TForm1::buildMenus()
{
    for (const ActionSpec& spec : actionDesign()) {
        auto* a = new QAction(QString::fromLatin1(spec.caption), this);
        a->setObjectName(QString::fromLatin1(spec.name));
        if (spec.shortcut[0] != '\0')
            a->setShortcut(QKeySequence(QString::fromLatin1(spec.shortcut)));
        if (spec.tip != nullptr) {
            a->setStatusTip(QString::fromLatin1(spec.tip));
            a->setToolTip(QString::fromLatin1(spec.tip));
        }
        a->setShortcutContext(Qt::WindowShortcut);
        a->setCheckable(spec.toggle);
        a->setChecked(spec.toggle);
        // An action without a command opens its submenu.
        if (const Command command = spec.execute)
            connect(a, &QAction::triggered, this, [this, command] { handle(command); });
        addAction(a); // shortcuts work also for actions without a menu item
        ui.*spec.member = a;
    }
    for (const MenuSpec& spec : menuDesign()) {
        QMenu* menu = menuBar()->addMenu(QString::fromLatin1(spec.caption));
        menu->setObjectName(QString::fromLatin1(spec.name));
        ui.*spec.member = menu;
        connect(menu, &QMenu::aboutToShow, this, &TForm1::updateEditActions);
        for (const MenuItemSpec& item : spec.items) {
            QAction* entry = item.action ? ui.*item.action : menu->addSeparator();
            if (item.action)
                menu->addAction(entry);
            // Menu items are known by their own names too.
            entry->setProperty("menuItem", QString::fromLatin1(item.name));
        }
    }
}

void TForm1::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setFixedHeight(kStatusBarHeight);
    bar->setSizeGripEnabled(true);
    auto* text = new QLabel(QString::fromLatin1(hexopal::kStatusReady), bar);
    text->setObjectName(QStringLiteral("StatusText"));
    text->setTextFormat(Qt::PlainText);
    bar->addWidget(text, 1);
    statusLine_ = std::make_unique<StatusLine>(*bar, *text);
    setStatusTextTarget(statusLine_.get());
}

QLineEdit* TForm1::focusedReadout() const
{
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    return edit != nullptr && edit->window() == this ? edit : nullptr;
}

void TForm1::handle(Handler handler)
{
    runHandler(this, [&] { (this->*handler)(); });
}

void TForm1::handle(Command command)
{
    runHandler(this, [&] { command(*this); });
}

void TForm1::pictureRedrawn()
{
    ui.Image1->pictureChanged();
    wholePicture_->pictureRedrawn();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    wholePicture_->close();
    QMainWindow::closeEvent(event);
}

// The window's shortcuts come before the focused readout's own keys.
bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        for (QAction* a : actions())
            if (a->isEnabled() && !a->shortcut().isEmpty() && a->shortcut() == pressed) {
                event->ignore();
                return true;
            }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::updateEditActions()
{
    QLineEdit* edit = focusedReadout();
    const bool selection = edit != nullptr && edit->hasSelectedText();
    ui.EditCopy1->setEnabled(selection);
    ui.EditCut1->setEnabled(selection);
    ui.EditDelete1->setEnabled(selection);
    ui.EditSelectAll1->setEnabled(edit != nullptr && !edit->text().isEmpty());
    ui.EditUndo1->setEnabled(edit != nullptr && edit->isUndoAvailable());
    // Paste picture gives way to a focused readout; the copies need a pick.
    ui.EditPastePicture->setEnabled(edit == nullptr);
    ui.EditCopyHex->setEnabled(pick_.has_value());
    ui.EditCopyPointColour->setEnabled(pick_.has_value());
}

void TForm1::EditCopy1Execute()
{
    if (QLineEdit* edit = focusedReadout())
        edit->copy();
}

void TForm1::EditCut1Execute()
{
    // A read-only field keeps its text: its cut copies only.
    if (QLineEdit* edit = focusedReadout())
        edit->isReadOnly() ? edit->copy() : edit->cut();
}

void TForm1::EditSelectAll1Execute()
{
    if (QLineEdit* edit = focusedReadout())
        edit->selectAll();
}

void TForm1::EditDelete1Execute()
{
    if (QLineEdit* edit = focusedReadout(); edit != nullptr && !edit->isReadOnly())
        edit->del();
}

void TForm1::EditUndo1Execute()
{
    if (QLineEdit* edit = focusedReadout(); edit != nullptr && !edit->isReadOnly())
        edit->undo();
}

void TForm1::ActionExitExecute() { close(); }

void TForm1::ActionContentsExecute() { }

void TForm1::ActionAboutExecute() { }
