#pragma once

#include <functional>

#include <QObject>

class QWidget;

namespace kuravel::ui {

// Runs one event handler so that an error escaping it is reported and the
// program goes on, except a run's failure of exit status 1 or 2, whose message
// is shown before the event loop ends with that status.
void runHandler(QWidget* window, const std::function<void()>& handler);

// Binds a signal to a handler method of a window, run through runHandler.
template <typename Sender, typename Signal, typename Form>
void bindHandler(Sender* sender, Signal signal, Form* form, void (Form::*handler)()) {
    QObject::connect(sender, signal, form, [form, handler] {
        runHandler(form, [form, handler] { (form->*handler)(); });
    });
}

}  // namespace kuravel::ui
