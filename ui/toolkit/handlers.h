#pragma once

#include <functional>

#include <QObject>

class QWidget;

namespace kuravel::ui {

// Runs one event handler so that an error escaping it is reported and the
// program goes on: no failure ends the window program.
void runHandler(QWidget* window, const std::function<void()>& handler);

// Binds a signal to a handler method of a window, run through runHandler.
template <typename Sender, typename Signal, typename Form>
void bindHandler(Sender* sender, Signal signal, Form* form, void (Form::*handler)()) {
    QObject::connect(sender, signal, form, [form, handler] {
        runHandler(form, [form, handler] { (form->*handler)(); });
    });
}

}  // namespace kuravel::ui
