#pragma once
// A fresh main window per test, with the program's globals back at their start values
// and the pauses recorded instead of slept.

#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "widgets/picture_view.h"
#include "widgets/swatch.h"
#include "window/pause.h"
#include "window/tform1.h"

class FormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LastPickX = 0;
        LastPickY = 0;
        NeighbourCoords = {};
        previousPause_ = setPauseFunction([this](std::chrono::milliseconds d) {
            pauses.push_back(d);
            if (onPause)
                onPause();
        });
        form = std::make_unique<TForm1>();
    }

    void TearDown() override
    {
        form.reset();
        setPauseFunction(previousPause_);
    }

    // A press on Image1 at a picture point.
    // (QTest would move a press at (0, 0) to the widget's centre.)
    void pressImage(int x, int y, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        const QPointF at(x + 0.5, y + 0.5);
        QMouseEvent press(QEvent::MouseButtonPress, at, form->image()->mapToGlobal(at), button, button, mods);
        QApplication::sendEvent(form->image(), &press);
    }

    QString text(const char* readoutName) const;

    // Shows the window and waits until it is the active one, so that focus moves take
    // effect. Qt's Wayland platform cannot say whether the compositor has activated the
    // window (qWaitForWindowActive then only waits until it shows): wait for that too.
    bool showActive()
    {
        form->show();
        form->activateWindow();
        return QTest::qWaitForWindowActive(form.get()) && QTest::qWaitFor([&] { return form->isActiveWindow(); }, 5000);
    }

    std::unique_ptr<TForm1> form;
    std::vector<std::chrono::milliseconds> pauses;
    std::function<void()> onPause;

private:
    PauseFunction previousPause_;
};

// What the error display showed: the real message box, closed with OK from a timer.
struct ShownMessage {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
};

// Runs action and collects every message box that opened meanwhile.
std::vector<ShownMessage> collectMessages(const std::function<void()>& action);
