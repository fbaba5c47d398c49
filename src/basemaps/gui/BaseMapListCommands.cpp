/*
 * Opens the base map list for the open project and, from there, the shapefile settings, passing
 * both windows callbacks for redrawing and for moving between them. The windows are made once and
 * outlive a project, so each opening hands them the current database. Without a project both
 * openings do nothing.
 */
#include "basemaps/gui/BaseMapListCommands.h"

#include "base/CommandRegistry.h"
#include "base/ShellServices.h"
#include "basemaps/BaseMapSet.h"
#include "basemaps/gui/BaseMapListDialog.h"
#include "basemaps/gui/ShapefileSettingsDialog.h"
#include "db/Database.h"

namespace quarn {

BaseMapListCommands::BaseMapListCommands(ShellServices &shell) : mShell(shell)
{
    mShell.commands().setHandler(QStringLiteral("BaseMapList"), [this](int index) { showBaseMapList(index); });
    mShell.addProjectClosedListener([this] {
        // The pointers become null if a parent deletes its dialog, hence the test; a later opening
        // then makes a new one.
        for (QWidget *dialog : {static_cast<QWidget *>(mBaseMapList), static_cast<QWidget *>(mShapefileSettings)})
            if (dialog)
                dialog->hide();
    });
}

BaseMapListCommands::~BaseMapListCommands()
{
    // The handler captures this object, so it must go before the object does.
    mShell.commands().removeHandler(QStringLiteral("BaseMapList"));
}

void BaseMapListCommands::redrawBaseMaps()
{
    // The flag is set before the redraw, which would otherwise run without it.
    mShell.baseMapSet().BBMMapChange = true;
    mShell.redrawMap();
}

void BaseMapListCommands::showBaseMapList(int graphicsType)
{
    Database *db = mShell.database();
    if (!db)
        return;
    if (!mBaseMapList) {
        mBaseMapList = new BaseMapListDialog(mShell.baseMapSet(), mShell.prompter(), mShell.dialogParent());
        mBaseMapList->setRedraw([this] { redrawBaseMaps(); });
        mBaseMapList->setShapefileSettings([this] { showShapefileSettings(); });
    }
    mBaseMapList->showFor(*db, graphicsType);
}

void BaseMapListCommands::showShapefileSettings()
{
    Database *db = mShell.database();
    if (!db)
        return;
    if (!mShapefileSettings) {
        mShapefileSettings = new ShapefileSettingsDialog(mShell.baseMapSet(), mShell.prompter(), mShell.dialogParent());
        mShapefileSettings->setRedraw([this] { redrawBaseMaps(); });
        mShapefileSettings->setBackToList([this] {
            // The list is shown again without showFor, so it is not reloaded and unsaved
            // selections remain.
            if (mBaseMapList && mShell.database()) {
                mBaseMapList->show();
                mBaseMapList->raise();
            }
        });
    }
    mShapefileSettings->showFor(*db);
}

} // namespace quarn
