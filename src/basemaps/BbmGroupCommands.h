#pragma once

// The buttons of the BBM group dialog.  Hiding and showing act on the vector
// list of the base-map lists; Ok, Apply and "Done Editing BBM Groups" store
// the lists' choice in Basemaps.Show.  GroupChanged survives the filling of
// the dialog for another group, so a change made to one group is applied by
// the next Ok or Apply.

#include <QStringList>

namespace quarn {

class BaseMapSet;
class Database;
class Prompter;

class BbmGroupCommands
{
public:
    bool GroupChanged = false;

    // Hide Map(s) / Show Map(s) on the selected entries.
    void hideShow(BaseMapSet &maps, const QStringList &selected, bool show);
    // Remove Map(s): asks first; false when the user said No.  Each map is
    // removed by RemoveMap, which reports its own failure.
    bool removeMaps(Database &db, Prompter &prompter, BaseMapSet &maps, const QStringList &selected);
    // Ok and Apply: when something changed, stores the choice and answers
    // true (the caller redraws with a rebuilt base picture and starts the
    // group picking anew).
    bool okApply(Database &db, BaseMapSet &maps);
    // Done Editing BBM Groups: the same storing; the caller ends the picking.
    bool done(Database &db, BaseMapSet &maps) { return okApply(db, maps); }
};

} // namespace quarn
