#pragma once
// bound<&FormUi::Edit_x>: the binding of a design row to its member, whatever the
// member's widget type.

#include "window/form_design.h"
#include "window/form_ui.h"

namespace form_ui_detail {
template <typename Member> struct WidgetOf;
template <typename W> struct WidgetOf<W * FormUi::*> {
    using Type = W;
};
} // namespace form_ui_detail

template <auto member>
inline constexpr ControlBinding bound{
    [](FormUi& ui, QWidget* widget) {
        ui.*member = dynamic_cast<typename form_ui_detail::WidgetOf<decltype(member)>::Type*>(widget);
        return ui.*member != nullptr;
    },
    [](const FormUi& ui) -> QWidget* { return ui.*member; }};
