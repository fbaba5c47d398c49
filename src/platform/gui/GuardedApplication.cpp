/*
 * Keeps the event loop running when an event handler throws: notify catches the exception and
 * passes it, with the receiver, to the installed reporter, or prints a line to stderr when there
 * is none. handlerNameOf turns the receiver into a readable name.
 */
#include "platform/gui/GuardedApplication.h"

#include <QWidget>

#include <cstdio>
#include <utility>

namespace quarn {

namespace {

// Built on first use, so a reporter can be set before the application object exists.
GuardedApplication::Reporter &reporter()
{
    static GuardedApplication::Reporter current;
    return current;
}

constexpr const char *kHandlerName = "quarnHandlerName";

} // namespace

GuardedApplication::GuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // The report itself must not throw into the event loop either.
        try {
            if (reporter())
                reporter()(receiver, failure);
            else
                std::fprintf(stderr, "QUARN: a failure left the handler of %s\n",
                             qPrintable(handlerNameOf(receiver)));
        } catch (...) {
        }
        // The event counts as not handled.
        return false;
    }
}

// Returns the previous reporter so that a caller can put it back; an empty one restores the stderr
// line.
GuardedApplication::Reporter GuardedApplication::setReporter(Reporter next)
{
    return std::exchange(reporter(), std::move(next));
}

// The nearest object with a handler name wins, otherwise the enclosing window's object name or
// class. A button in an unmarked window named "BrowsePDF" gives "BrowsePDF"; a null receiver gives
// an empty text.
QString GuardedApplication::handlerNameOf(QObject *receiver)
{
    for (QObject *o = receiver; o; o = o->parent()) {
        const QVariant name = o->property(kHandlerName);
        if (name.isValid())
            return name.toString();
        if (auto *widget = qobject_cast<QWidget *>(o); widget && widget->isWindow())
            return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                  : widget->objectName();
    }
    return receiver ? QString::fromLatin1(receiver->metaObject()->className()) : QString();
}

void GuardedApplication::setHandlerName(QObject *window, const QString &name)
{
    window->setProperty(kHandlerName, name);
}

} // namespace quarn
