#pragma once

#include <functional>

#include <QObject>

class QWidget;

namespace kuravel::ui {

// Runs one event handler the way the toolkit runs every handler: an error that
// escapes it is reported and the program goes on, except a FatalError, whose
// message is shown before the event loop ends with its exit code.
void runHandler(QWidget* window, const std::function<void()>& handler);

// Binds a signal to a handler method of a form, run through runHandler.
template <typename Sender, typename Signal, typename Form>
void bindHandler(Sender* sender, Signal signal, Form* form, void (Form::*handler)()) {
    QObject::connect(sender, signal, form, [form, handler] {
        runHandler(form, [form, handler] { (form->*handler)(); });
    });
}

}  // namespace kuravel::ui
