#pragma once
// The commands that the design tables connect to buttons and actions: a handler of the
// window design, or a command of a feature class that the window owns, both run on the
// window. A command that names a member the window or its feature does not have does
// not compile: on<&TForm1::checkMenu, &ScreenMenu::copyWholeScreen> is refused.

class TForm1;

// A handler of the window design, with the name the design gives it.
using Handler = void (TForm1::*)();

// What a table row runs when its button or action is used.
using Command = void (*)(TForm1& form);

// on<&TForm1::ActionOpenExecute>: the design's handler as a command.
// on<&TForm1::checkMenu, &CheckMenu::checkTest>: a feature's command, reached through
// the window's accessor of that feature.
template <auto... members> struct CommandOf;

template <auto handler> struct CommandOf<handler> {
    static void run(TForm1& form) { (form.*handler)(); }
};

template <auto feature, auto command> struct CommandOf<feature, command> {
    static void run(TForm1& form) { ((form.*feature)().*command)(); }
};

template <auto... members> inline constexpr Command on = &CommandOf<members...>::run;
