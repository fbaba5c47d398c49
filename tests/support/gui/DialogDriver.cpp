#include "DialogDriver.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace quarn::test {

void onNextDialog(std::function<void(QWidget *)> action)
{
    // Polls, since the dialog appears only once the code under test runs.
    // The poll holds itself only weakly; each pending timer holds it
    // strongly, so it is freed once it has acted (a poll that captured its
    // own shared_ptr would keep itself alive for ever).
    auto poll = std::make_shared<std::function<void()>>();
    std::weak_ptr<std::function<void()>> self = poll;
    *poll = [action, self] {
        const auto alive = self.lock();
        if (!alive)
            return;
        if (QWidget *dialog = QApplication::activeModalWidget())
            action(dialog);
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
