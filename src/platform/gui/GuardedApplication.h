#pragma once

// The program's application object: the last guard of its event loop.
//
// Qt does not let an exception pass through its event loop ("Exceptions
// thrown from event handlers are not supported"): one that does leaves the
// widgets half-updated and the program dies at a later event.  Every handler
// of the program (slots, event handlers, dialog buttons) therefore traps its
// own failures with the failure box named for it (guarded(), trapFailures()
// in base/FailureReport.h).  This class catches whatever a handler still lets
// through, at the door of the event loop: the failure goes to the reporter the
// main window installs (its standard failure box), the event counts as
// handled, and the program goes on.

#include <QApplication>

#include <exception>
#include <functional>

namespace quarn {

class GuardedApplication : public QApplication
{
public:
    GuardedApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Shows a failure that left a handler.  receiver: the object the event was
    // for.  Returns the reporter it replaces, so that an owner can put it back.
    using Reporter = std::function<void(QObject *receiver, std::exception_ptr failure)>;
    static Reporter setReporter(Reporter reporter);

    // The name a failure that left a handler of `receiver` is reported under:
    // the name its window gave its handlers (setHandlerName), or else the
    // window's own name.
    static QString handlerNameOf(QObject *receiver);
    // Names the handlers of a window (and of every widget inside it).
    static void setHandlerName(QObject *window, const QString &name);
};

} // namespace quarn
