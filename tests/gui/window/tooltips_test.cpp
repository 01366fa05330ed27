// Buttons whose caption does not say what they do must say it in their tooltip:
// every copy button, and the buttons with a terse caption.
#include <QPushButton>
#include <set>
#include <string>

#include "support/form_fixture.h"
#include "window/form_design.h"

namespace {

using TooltipTest = FormTest;

const std::set<std::string> kTerseButtons = {"Button6", "Button7", "Button3", "Button2",
                                             "Button1", "Button8", "BitBtn12"};

TEST_F(TooltipTest, CopyButtonsAndTerseButtonsExplainThemselves)
{
    int copyButtons = 0;
    for (const ControlSpec& spec : formDesign()) {
        const bool copies = spec.kind == ControlKind::CopyButton;
        if (!copies && kTerseButtons.count(spec.name) == 0)
            continue;
        copyButtons += copies ? 1 : 0;
        const QPushButton* button = form->control<QPushButton>(spec.name);
        ASSERT_NE(button, nullptr) << spec.name;
        // A tip names what the button acts on, not just a verb.
        EXPECT_GE(button->toolTip().size(), 20) << spec.name << " has no telling tooltip";
        if (copies) {
            EXPECT_TRUE(button->toolTip().contains(QStringLiteral("clipboard"))) << spec.name;
        }
    }
    EXPECT_EQ(copyButtons, 12);
}

} // namespace
