/*
 * Watches the whole application for modal windows and answers them from a queue of callbacks. The
 * event filter counts a window as it is shown and leaves the rest to a zero timer; answer() then
 * runs the callback at the front of the queue. A window still open after its answer is noted as an
 * error and closed too. The object needs an existing qApp and must be created before the window is
 * shown.
 */
#include "modal_answers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPushButton>

#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace kuravel::test {

ModalAnswers::ModalAnswers() {
    qApp->installEventFilter(this);
}

ModalAnswers::~ModalAnswers() {
    qApp->removeEventFilter(this);
}

bool ModalAnswers::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* window = static_cast<QWidget*>(watched);
        if (window->isWindow() && window->isModal()) {
            ++shown_;
            // Answer once the modal window's own event loop runs.
            QPointer<QWidget> guarded(window);
            // The QPointer turns null if the window is deleted before the timer fires, and passing
            // this as context drops the call if the ModalAnswers is destroyed first.
            QTimer::singleShot(0, this, [this, guarded] { answer(guarded); });
        }
    }
    return false;
}

void ModalAnswers::answer(QPointer<QWidget> window) {
    if (!window || !window->isVisible())
        return;
    auto close = [&window] {
        if (auto* dialog = qobject_cast<QDialog*>(window.data()))
            dialog->reject();
        else
            window->close();
    };
    // Put together before the action runs, as the action may destroy the window.
    const QString what = QString::fromLatin1(window->metaObject()->className()) + QLatin1Char(' ') +
                         window->windowTitle() +
                         (qobject_cast<QMessageBox*>(window.data())
                              ? QLatin1Char(' ') + qobject_cast<QMessageBox*>(window.data())->text()
                              : QString());
    if (answers_.empty()) {
        errors_ << QStringLiteral("unexpected modal window: ") + what;
        close();
        return;
    }
    const auto action = answers_.front();
    // Popped before the action runs, since that may open another modal window, which needs the
    // next answer.
    answers_.pop_front();
    if (!action(window.data())) {
        errors_ << QStringLiteral("modal window of another kind: ") + what;
        close();
        return;
    }
    if (window && window->isVisible()) {
        errors_ << QStringLiteral("answer left the window open: ") + what;
        close();
    }
}

void clickButton(QMessageBox* box, const QString& text) {
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == text) {
            button->click();
            return;
        }
    }
}

void verifyAnswered(const ModalAnswers& answers) {
    QVERIFY2(answers.errors().isEmpty(), qPrintable(answers.errors().join(QLatin1Char('\n'))));
    QVERIFY(answers.allAnswered());
}

}  // namespace kuravel::test
