#pragma once
// Drives modal dialogs without a person: each step acts on the next modal window
// that opens while an action runs, one step per window.

#include <QString>
#include <functional>
#include <vector>

class QWidget;

using ModalStep = std::function<void(QWidget*)>;

// Runs the action; returns how many steps found their window. A window left over
// when the steps are used up, or one that a step did not close, is rejected, so a
// test never hangs.
int runWithModalSteps(const std::function<void()>& action, std::vector<ModalStep> steps);

// A picture dialog step: types the name into the file name field and accepts.
ModalStep typeFileName(const QString& name);
// Any dialog: cancel.
ModalStep cancelDialog();
// A message box: records its title and text and presses OK.
ModalStep readMessage(QString& title, QString& text);
