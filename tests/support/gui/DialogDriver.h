#pragma once

// Driving modal dialogs from widget tests: a modal dialog runs its own event
// loop, so the test hands over what to do with it before the call that shows it.

#include <QString>

#include <functional>

class QWidget;

namespace quarn::test {

// Runs action on the next modal dialog as soon as it is shown.
void onNextDialog(std::function<void(QWidget *)> action);

// Clicks the push button of dialog whose text is text; fails the test when
// there is none.
void clickButton(QWidget *dialog, const QString &text);

} // namespace quarn::test
