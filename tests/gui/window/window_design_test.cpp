// The built window against its design table: every control's class, place, size,
// caption, font and initial state.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>

#include "support/form_fixture.h"
#include "widgets/bevel.h"
#include "widgets/colour_grid.h"
#include "widgets/picture_view.h"
#include "widgets/radio_group.h"
#include "widgets/swatch.h"
#include "window/desktop_design.h"
#include "window/form_design.h"

namespace {

const char* expectedClass(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Label:
        return "QLabel";
    case ControlKind::Readout:
        return "QLineEdit";
    case ControlKind::Button:
    case ControlKind::CopyButton:
    case ControlKind::CaptionBitButton:
        return "QPushButton";
    case ControlKind::CheckBox:
        return "QCheckBox";
    case ControlKind::RadioGroup:
        return "RadioGroup";
    case ControlKind::ListBox:
        return "QListWidget";
    case ControlKind::Swatch:
    case ControlKind::DottedSwatch:
    case ControlKind::Marker:
        return "Swatch";
    case ControlKind::FrameBevel:
    case ControlKind::LineBevel:
        return "Bevel";
    case ControlKind::ScrollBox:
        return "QScrollArea";
    case ControlKind::ColourBox:
        return "ColourGrid";
    }
    return "";
}

QString captionOf(QWidget* w)
{
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title();
    return {};
}

} // namespace

using WindowDesign = FormTest;

TEST_F(WindowDesign, EveryControlMatchesItsDesign)
{
    for (const ControlSpec& spec : formDesign()) {
        SCOPED_TRACE(spec.name);
        QWidget* w = spec.member.widget(form->ui);
        ASSERT_NE(w, nullptr) << "the row's kind makes a widget of another type than its member";
        EXPECT_STREQ(w->metaObject()->className(), expectedClass(spec.kind));
        EXPECT_EQ(w->geometry(), QRect(spec.left, spec.top, spec.width, spec.height));
        EXPECT_EQ(w->parentWidget()->objectName(), "FormClient");
        EXPECT_EQ(captionOf(w), QString::fromLatin1(spec.caption));
        if (spec.kind != ControlKind::ScrollBox && spec.kind != ControlKind::ColourBox) {
            EXPECT_TRUE(w->font().bold());
            EXPECT_EQ(w->font().pixelSize(), 11);
        }
        if (auto* s = qobject_cast<Swatch*>(w)) {
            EXPECT_EQ(s->brushColour(), spec.fill);
            EXPECT_EQ(s->border() == Swatch::Border::Dotted, spec.kind == ControlKind::DottedSwatch);
        }
        if (auto* c = qobject_cast<QCheckBox*>(w)) {
            EXPECT_EQ(c->isChecked(), spec.checked);
        }
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            EXPECT_TRUE(e->isReadOnly());
            EXPECT_EQ(e->palette().color(QPalette::Base), QColor(255, 232, 70));
        }
        if (spec.kind == ControlKind::CopyButton) {
            auto* b = qobject_cast<QPushButton*>(w);
            EXPECT_FALSE(b->icon().isNull());
            EXPECT_TRUE(b->text().isEmpty());
        }
    }
}

// Each row of the design tables fills the member of its own name, and every member
// of FormUi is filled by a row (its size counts the pointers the rows fill).
TEST_F(WindowDesign, EveryRowFillsTheMemberOfItsName)
{
    const FormUi& ui = form->ui;
    std::size_t filled = 0;
    for (const ControlSpec& spec : formDesign()) {
        ASSERT_NE(spec.member.widget(ui), nullptr) << spec.name;
        EXPECT_EQ(spec.member.widget(ui)->objectName(), spec.name);
        ++filled;
    }
    for (const ActionSpec& spec : actionDesign()) {
        EXPECT_EQ((ui.*spec.member)->objectName(), spec.name);
        ++filled;
    }
    for (const DesktopActionSpec& spec : desktopActions()) {
        EXPECT_EQ((ui.*spec.member)->objectName(), spec.name);
        ++filled;
    }
    for (const MenuSpec& spec : menuDesign()) {
        EXPECT_EQ((ui.*spec.member)->objectName(), spec.name);
        ++filled;
    }
    EXPECT_EQ(ui.Image1->objectName(), "Image1");
    const std::size_t members = filled + 1 + hexopal::kGridCells; // Image1 and the cells
    EXPECT_EQ(sizeof(FormUi), members * sizeof(void*)) << "a member that no row fills";
}

TEST_F(WindowDesign, GridCellsFollowTheirRule)
{
    for (int r = 1; r <= 9; ++r)
        for (int c = 1; c <= 9; ++c) {
            const std::string name = "Shape_p" + std::to_string(r) + std::to_string(c);
            SCOPED_TRACE(name);
            Swatch* cell = form->ui.cell({r, c});
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->objectName().toStdString(), name);
            EXPECT_EQ(cell->geometry(), QRect(296 + 16 * (c - 1), 440 + 16 * (r - 1), 12, 12));
            EXPECT_EQ(cell->brushColour(), hexopal::kWhite);
            EXPECT_EQ(cell->cursor().shape(), Qt::CrossCursor);
            EXPECT_EQ(cell->border(), Swatch::Border::Solid);
        }
    // The cells cover x 296 to 435 and y 440 to 579.
    EXPECT_EQ(form->ui.cell({9, 9})->geometry().bottomRight(), QPoint(435, 579));
}

TEST(WindowDesignRule, GridCellNamesAndPlaces)
{
    using hexopal::Rect;
    EXPECT_EQ(cellName({1, 1}), "Shape_p11");
    EXPECT_EQ(cellName({9, 1}), "Shape_p91");
    EXPECT_EQ(cellGeometry({1, 9}), (Rect{424, 440, 436, 452}));
    EXPECT_EQ(cellGeometry({9, 1}), (Rect{296, 568, 308, 580}));
}

TEST_F(WindowDesign, WindowStartsAsDesigned)
{
    EXPECT_EQ(form->windowTitle(), "Hexopal -- Version 3.2");
    EXPECT_EQ(form->pos(), QPoint(193, 0));
    EXPECT_EQ(form->width(), 805);
    EXPECT_EQ(form->height() - form->menuBar()->sizeHint().height(), 674);
    EXPECT_EQ(form->statusText()->text(), "Ready");
    EXPECT_EQ(form->statusBar()->height(), 19);
    EXPECT_EQ(form->statusBar()->objectName(), "StatusBar1");

    auto* list = form->ui.ListBox_def_colors;
    ASSERT_EQ(list->count(), 16);
    EXPECT_EQ(list->currentRow(), 8);
    EXPECT_EQ(list->currentItem()->text(), "clSilver");
    EXPECT_EQ(list->item(0)->text(), "clBlack");
    EXPECT_EQ(list->item(15)->text(), "clWhite");
    EXPECT_EQ(form->ui.Edit_def_colors->text(), "clSilver");
    EXPECT_EQ(form->ui.Shape_def_colors->brushColour(), 12632256);

    EXPECT_EQ(form->ui.RadioGroup_step->itemIndex(), 5);
    EXPECT_EQ(form->ui.RadioGroup_step->count(), 6);

    // Image1: fixed 1024 x 768 inside the scroll box, both scroll positions 0.
    EXPECT_EQ(form->image()->size(), QSize(1024, 768));
    EXPECT_EQ(form->image()->pos(), QPoint(0, 0));
    EXPECT_EQ(form->scrollBox()->verticalScrollBar()->value(), 0);
    EXPECT_EQ(form->scrollBox()->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(form->image()->cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(form->ui.Bevel3->cursor().shape(), Qt::CrossCursor);
    const FormUi& ui = form->ui;
    for (const Swatch* marker :
         {ui.Shape29, ui.Shape109, ui.Shape84, ui.Shape95, ui.Shape65, ui.Shape103, ui.Shape118, ui.Shape6})
        EXPECT_EQ(marker->brushColour(), 8388608) << marker->objectName().toStdString();
}

TEST_F(WindowDesign, MenusHoldTheirActionsInOrder)
{
    struct Item {
        const char* menu;
        std::vector<QString> captions; // "-" for a separator
    };
    const Item expected[] = {
        // The designed items in their order; the test files and patches between the pictures and Exit.
        {"File",
         {"Open image...", "Save image...", "-", "Open test...", "Save test...", "Save patch...", "-", "E&xit"}},
        // The designed items, then the desktop extras below a separator.
        {"Edit",
         {"&Undo", "-", "Cu&t", "&Copy", "Select &All", "-", "&Paste picture", "Copy colour as #RRGGBB",
          "Copy &X, Y and colour"}},
        // Today's screens beside the designed button's command; it moves no control.
        {"&Screen", {"Copy Screen", "Copy whole screen", "Copy monitor", "Copy region..."}},
        // A menu of its own for the pixel test checks; it moves no control.
        {"&Check",
         {"Check test", "Next match", "Previous match", "-", "Copy strict test (C++)", "Copy strict test (Python)",
          "Copy strict test (AutoHotkey)", "Copy the nine points as data", "Copy strict test (pyautogui)", "-",
          "Tolerance...", "Check against picture...", "Check against clipboard picture", "Show marks", "-",
          "Patch test"}},
        // The whole picture, beyond what Image1 shows; it moves no control either.
        {"&View", {"Picture window", "Find in whole picture"}},
        {"&Help", {"&Contents", "-", "&About"}},
    };
    const QList<QAction*> menus = form->menuBar()->actions();
    ASSERT_EQ(menus.size(), std::size(expected));
    for (std::size_t m = 0; m < std::size(expected); ++m) {
        EXPECT_EQ(menus[static_cast<int>(m)]->text(), expected[m].menu);
        std::vector<QString> captions;
        for (QAction* a : menus[static_cast<int>(m)]->menu()->actions())
            captions.push_back(a->isSeparator() ? QString("-") : a->text());
        EXPECT_EQ(captions, expected[m].captions);
    }
    const FormUi& ui = form->ui;
    const std::pair<QAction*, const char*> shortcuts[] = {{ui.EditUndo1, "Alt+Backspace"}, {ui.EditCut1, "Ctrl+X"},
                                                          {ui.EditCopy1, "Ctrl+C"},        {ui.EditDelete1, "Del"},
                                                          {ui.EditSelectAll1, ""},         {ui.ActionOpen, ""}};
    for (auto [action, keys] : shortcuts)
        EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(keys))) << action->objectName().toStdString();
    EXPECT_TRUE(form->ui.ActionContents->isEnabled());
    EXPECT_TRUE(form->ui.ActionAbout->isEnabled());
}

TEST_F(WindowDesign, SmallWindowScrollsLargeWindowKeepsPlaces)
{
    form->show();
    auto* formScroll = qobject_cast<QScrollArea*>(form->centralWidget());
    ASSERT_NE(formScroll, nullptr);
    QWidget* button = form->ui.Button5;
    const QPoint designed = button->pos();

    form->resize(1200, 900);
    QApplication::processEvents();
    EXPECT_EQ(button->pos(), designed);
    EXPECT_EQ(button->mapTo(form.get(), QPoint(0, 0)).x(), designed.x());
    EXPECT_EQ(form->statusBar()->width(), 1200);

    form->resize(400, 300);
    QApplication::processEvents();
    EXPECT_TRUE(formScroll->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(formScroll->verticalScrollBar()->isVisible());
    // Every control stays reachable through the window's scroll bars.
    formScroll->ensureWidgetVisible(button);
    QApplication::processEvents();
    const QRect shown = QRect(button->mapTo(formScroll->viewport(), QPoint(0, 0)), button->size());
    EXPECT_TRUE(formScroll->viewport()->rect().contains(shown));
    EXPECT_EQ(form->statusBar()->geometry().bottom(), form->height() - 1);
}
