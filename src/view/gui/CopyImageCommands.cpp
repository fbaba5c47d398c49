/*
 * Registers a "CopyImage" command for as long as the object lives. Running it replaces the
 * clipboard's content with the map view's current picture; the destructor removes the handler
 * because it captures this object.
 */
#include "view/gui/CopyImageCommands.h"

#include "base/CommandRegistry.h"
#include "base/ShellServices.h"
#include "view/MapView.h"

#include <QClipboard>
#include <QGuiApplication>

namespace quarn {

CopyImageCommands::CopyImageCommands(ShellServices &shell) : mShell(shell)
{
    mShell.commands().setHandler(QStringLiteral("CopyImage"), [this](int) {
        if (QClipboard *clipboard = QGuiApplication::clipboard()) {
            clipboard->clear();
            clipboard->setImage(mShell.map().map().image());
        }
    });
}

CopyImageCommands::~CopyImageCommands()
{
    mShell.commands().removeHandler(QStringLiteral("CopyImage"));
}

} // namespace quarn
