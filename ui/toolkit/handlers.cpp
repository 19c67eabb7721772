/*
 * Stops exceptions at the edge of an event handler, since they must not travel through Qt's event
 * loop, and turns them into message boxes. The exit status of a run's failure decides whether the
 * program continues.
 */
#include "handlers.h"

#include <exception>

#include <QCoreApplication>
#include <QString>

#include "cp932.h"
#include "errors.h"
#include "failure_text.h"
#include "message_box.h"
#include "ui_texts.h"

namespace kuravel::ui {

void runHandler(QWidget* window, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const RunError& e) {
        const QString text = runFailureText(e, RunSettings{});
        if (e.exitCode() == ExitCode::kInputOutput) {
            showErrorReport(window, text);
        } else {
            // A faulty data file, log or script ends the program.
            showMessage(window, text);
            // exit() only asks the event loop to end; control still returns to the caller.
            QCoreApplication::exit(static_cast<int>(e.exitCode()));
        }
    } catch (const std::exception& e) {
        showErrorReport(window,
                        codec::fromCp932(texts::kInternalError) + QString::fromLocal8Bit(e.what()));
    }
}

}  // namespace kuravel::ui
