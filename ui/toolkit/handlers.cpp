/*
 * Runs a handler and turns the exceptions caught here into an error report on its window, with a
 * message of its own for RunError.
 */
#include "handlers.h"

#include <exception>

#include <QString>

#include "cp932.h"
#include "errors.h"
#include "failure_messages.h"
#include "message_box.h"
#include "ui_texts.h"

namespace kuravel::ui {

void runHandler(QWidget* window, const std::function<void()>& handler) {
    try {
        // After a report the caller goes on normally, with the handler's remaining steps not done.
        handler();
    } catch (const RunError& e) {
        showErrorReport(window,
                        QString::fromStdString(window_logic::RunFailureMessage(e, RunSettings{})));
    } catch (const std::exception& e) {
        showErrorReport(window,
                        codec::fromCp932(texts::kInternalError) + QString::fromLocal8Bit(e.what()));
    }
}

}  // namespace kuravel::ui
