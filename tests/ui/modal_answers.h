#pragma once

#include <deque>
#include <functional>

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QMessageBox;

namespace kuravel::test {

// Answers the modal windows a test makes the program show, in the order they
// appear: each appearance of a modal window takes the next answer. A modal
// window that appears when no answer is left, or that is not of the answer's
// kind, is recorded as an error and closed, so a test never hangs on it.
class ModalAnswers : public QObject {
    Q_OBJECT

  public:
    ModalAnswers();
    ~ModalAnswers() override;

    // The next modal window is a T; action answers it (and must close it).
    template <typename T>
    ModalAnswers& then(std::function<void(T*)> action) {
        answers_.push_back([action](QWidget* w) {
            if (T* t = qobject_cast<T*>(w)) {
                action(t);
                return true;
            }
            return false;
        });
        return *this;
    }

    bool allAnswered() const { return answers_.empty(); }
    const QStringList& errors() const { return errors_; }
    // How many modal windows appeared.
    int shown() const { return shown_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void answer(QPointer<QWidget> window);

    std::deque<std::function<bool(QWidget*)>> answers_;
    QStringList errors_;
    int shown_ = 0;
};

// Fails the test unless every answer was taken and no modal window came
// unexpected.
void verifyAnswered(const ModalAnswers& answers);

// Clicks the message box's button with this text.
void clickButton(QMessageBox* box, const QString& text);

}  // namespace kuravel::test
