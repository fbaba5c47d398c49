#pragma once

// Who runs what the menus, the toolbar and the keys ask for.  Every menu item
// and toolbar button names a command ("FileOpenProject", "ZoomActions",
// "Import", ...); the subsystems register a handler under that name.  A handler
// receives the index of the chosen item of its array ("Import(3)" gives 3, the
// Window items and the zoom buttons give their zoom code), or -1 for a single
// item.  A command nobody has registered yet is not run: the fallback tells the
// user that it is not available, so nothing pretends to work.
//
// Items of one array may belong to different subsystems (Tools > Export holds
// the DXF, shapefile and exchange-file exports under the one command "Export"):
// a subsystem then registers its own item as the command with its index
// ("Export(4)"), which wins over a handler of the whole command.
//
// The registry lives at the bottom of the layers so that each subsystem can
// register its own commands; the main window owns the one instance.

#include "base/NotAvailable.h"

#include <QHash>
#include <QString>

#include <functional>

namespace quarn {

class CommandRegistry
{
public:
    using Handler = std::function<void(int index)>;

    // command is a bare name ("ZoomActions") or one item of an array ("Export(4)").
    void setHandler(const QString &command, Handler handler);
    void removeHandler(const QString &command);
    // Whether running command (through itemKey) finds a handler.
    bool hasHandler(const QString &command, const QString &itemKey = QString()) const;
    // Called with the command name when a command without handler is chosen.
    void setFallback(std::function<void(const QString &command)> fallback) { mFallback = std::move(fallback); }

    // Runs command, chosen through the item or button itemKey.  Returns false when
    // no handler is registered (the fallback has then run).
    bool run(const QString &command, const QString &itemKey = QString()) const;

    // "Import(3)" gives "Import"; a name without brackets is returned as it is.
    static QString baseName(const QString &command);
    // "Import(3)" gives 3; -1 when there is no index.
    static int indexOf(const QString &key);

private:
    const Handler *find(const QString &command, const QString &itemKey, int *index) const;

    QHash<QString, Handler> mHandlers;
    std::function<void(const QString &)> mFallback;
};

// What the fallback shows: notAvailableText() of base/NotAvailable.h.

// Key of an array item: "FILE_CMDS" and 1 give "FILE_CMDS(1)".
QString itemKey(const QString &array, int index);

} // namespace quarn
