/*
 * Finds a handler by command name and runs it with an integer index. run strips "(n)" from the
 * command to get the name and takes the index from the command or else from the item's key; with
 * no usable handler it tells the fallback, if set, and returns false.
 */
#include "CommandRegistry.h"

namespace quarn {

void CommandRegistry::setHandler(const QString &command, Handler handler)
{
    // Lookups strip "(n)" but this key is stored as given, so register the bare name.
    mHandlers.insert(command, std::move(handler));
}

void CommandRegistry::removeHandler(const QString &command)
{
    mHandlers.remove(command);
}

bool CommandRegistry::hasHandler(const QString &command) const
{
    return mHandlers.contains(baseName(command));
}

QString CommandRegistry::baseName(const QString &command)
{
    const int open = command.indexOf(QLatin1Char('('));
    return open < 0 ? command : command.left(open);
}

int CommandRegistry::indexOf(const QString &key)
{
    const int open = key.indexOf(QLatin1Char('('));
    if (open < 0 || !key.endsWith(QLatin1Char(')')))
        return -1;
    bool ok = false;
    // "ZOOM_CMDS(3)" has its bracket at 9 and size 12, so one character, "3", is read.
    const int index = key.mid(open + 1, key.size() - open - 2).toInt(&ok);
    return ok ? index : -1;
}

bool CommandRegistry::run(const QString &command, const QString &itemKey) const
{
    const QString name = baseName(command);
    const auto it = mHandlers.constFind(name);
    if (it == mHandlers.constEnd() || !*it) {
        if (mFallback)
            mFallback(name);
        return false;
    }
    // An index written into the command (the zoom buttons) wins over the item's.
    int index = indexOf(command);
    if (index < 0)
        index = indexOf(itemKey);
    (*it)(index);
    return true;
}

} // namespace quarn
