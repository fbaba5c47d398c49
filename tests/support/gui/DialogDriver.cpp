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
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [action, poll] {
        if (QWidget *dialog = QApplication::activeModalWidget())
            action(dialog);
        else
            QTimer::singleShot(5, *poll);
    };
    QTimer::singleShot(0, *poll);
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
