#include "DialogDriver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace quarn::test {

namespace {
constexpr qint64 kLongestWaitMs = 60000;
}

void onNextDialog(std::function<void(QWidget *)> action)
{
    // Polls, since the dialog appears only once the code under test runs.
    // The poll holds itself only weakly; each pending timer holds it
    // strongly, so it is freed once it has acted (a poll that captured its
    // own shared_ptr would keep itself alive for ever).
    // A dialog that never comes fails the test instead of leaving the poll
    // to act on whatever modal dialog a later step or test shows.
    auto poll = std::make_shared<std::function<void()>>();
    std::weak_ptr<std::function<void()>> self = poll;
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    *poll = [action, self, waited] {
        const auto alive = self.lock();
        if (!alive)
            return;
        if (QWidget *dialog = QApplication::activeModalWidget())
            action(dialog);
        else if (waited->elapsed() > kLongestWaitMs)
            ADD_FAILURE() << "no modal dialog was shown within " << kLongestWaitMs << " ms";
        else
            QTimer::singleShot(5, [alive] { (*alive)(); });
    };
    QTimer::singleShot(0, [poll] { (*poll)(); });
}

void clickButton(QWidget *dialog, const QString &text)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->text() == text) {
            button->click();
            return;
        }
    }
    ADD_FAILURE() << "no button " << text.toStdString();
}

} // namespace quarn::test
