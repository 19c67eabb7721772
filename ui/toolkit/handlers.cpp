#include "handlers.h"

#include <exception>

#include <QCoreApplication>
#include <QString>

#include "cp932.h"
#include "errors.h"
#include "message_box.h"

namespace kuravel::ui {

void runHandler(QWidget* window, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const FatalError& e) {
        showMessage(window, codec::fromCp932(e.message()));
        QCoreApplication::exit(e.exitCode());
    } catch (const IoError& e) {
        showErrorReport(window, codec::fromCp932(e.path()) + QStringLiteral(": ") +
                                    QString::fromLocal8Bit(e.reason()));
    } catch (const std::exception& e) {
        showErrorReport(window, QString::fromLocal8Bit(e.what()));
    }
}

}  // namespace kuravel::ui
