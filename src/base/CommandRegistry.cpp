/*
 * Keeps handlers in a hash under text keys, either a bare command name or a name with an index,
 * and runs them. Running a command and asking whether it has a handler use the same search, so the
 * two agree.
 */
#include "CommandRegistry.h"

namespace quarn {

void CommandRegistry::setHandler(const QString &command, Handler handler)
{
    mHandlers.insert(command, std::move(handler));
}

void CommandRegistry::removeHandler(const QString &command)
{
    mHandlers.remove(command);
}

// The result points into mHandlers and holds only until the table is next changed.
const CommandRegistry::Handler *CommandRegistry::find(const QString &command, const QString &itemKey,
                                                      int *index) const
{
    const QString name = baseName(command);
    // An index written into the command (the zoom buttons) wins over the item's.
    int i = indexOf(command);
    if (i < 0)
        i = indexOf(itemKey);
    if (index)
        *index = i;
    // Command "Export" with item key "FILE_CMDS(4)" tries "Export(4)" first and then "Export". An
    // empty function under the item's key is passed over like a missing one.
    if (i >= 0) {
        const auto item = mHandlers.constFind(name + QLatin1Char('(') + QString::number(i) + QLatin1Char(')'));
        if (item != mHandlers.constEnd() && *item)
            return &*item;
    }
    const auto it = mHandlers.constFind(name);
    return it != mHandlers.constEnd() && *it ? &*it : nullptr;
}

bool CommandRegistry::hasHandler(const QString &command, const QString &itemKey) const
{
    return find(command, itemKey, nullptr) != nullptr;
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
    // For "Import(3)" the length is 9 - 6 - 2 = 1, which leaves "3". "Import()" leaves an empty
    // text, which fails to parse and gives -1.
    const int index = key.mid(open + 1, key.size() - open - 2).toInt(&ok);
    return ok ? index : -1;
}

bool CommandRegistry::run(const QString &command, const QString &itemKey) const
{
    int index = -1;
    const Handler *handler = find(command, itemKey, &index);
    if (!handler) {
        if (mFallback)
            mFallback(baseName(command));
        return false;
    }
    (*handler)(index);
    return true;
}

QString itemKey(const QString &array, int index)
{
    return QStringLiteral("%1(%2)").arg(array).arg(index);
}

} // namespace quarn
