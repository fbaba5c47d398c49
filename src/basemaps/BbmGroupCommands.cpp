#include "basemaps/BbmGroupCommands.h"

#include "basemaps/BaseMapList.h"
#include "basemaps/BaseMapSet.h"
#include "base/Prompter.h"

namespace quarn {

void BbmGroupCommands::hideShow(BaseMapSet &maps, const QStringList &selected, bool show)
{
    for (const QString &path : selected)
        maps.lists().setVectorSelected(path, show);
    GroupChanged = true;
}

bool BbmGroupCommands::removeMaps(Database &db, Prompter &prompter, BaseMapSet &maps, const QStringList &selected)
{
    if (prompter.message(QStringLiteral("Are you sure you want to remove\rthe selected maps from the database?"),
                         MsgButtons::YesNo, MsgIcon::None, QStringLiteral("Remove Maps?"))
        != MsgAnswer::Yes)
        return false;
    // Each map goes through RemoveMap: a map that cannot be removed has its
    // own box, and the next one is removed all the same.
    for (const QString &path : selected)
        RemoveMap(db, prompter, &maps, path);
    GroupChanged = true;
    return true;
}

bool BbmGroupCommands::okApply(Database &db, BaseMapSet &maps)
{
    const bool changed = GroupChanged;
    if (changed) {
        maps.BBMMapChange = true;
        maps.lists().SaveDBChanges(db);
    }
    GroupChanged = false;
    return changed;
}

} // namespace quarn
