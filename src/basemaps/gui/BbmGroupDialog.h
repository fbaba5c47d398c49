#pragma once

// "Group of BBM Maps": the maps of the group picked on the map (modeless).
// Thin: the picking is pickBbmGroup, the buttons are BbmGroupCommands.

#include "basemaps/BbmGroupCommands.h"
#include "basemaps/BbmGroups.h"

#include <QDialog>

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

namespace quarn {

class BaseMapSet;
class Database;
class Prompter;

class BbmGroupDialog : public QDialog
{
    Q_OBJECT
public:
    BbmGroupDialog(BaseMapSet &maps, Prompter &prompter, QWidget *parent = nullptr);

    static QString title();
    // Fills the dialog with a picked group and shows it.
    void showPick(Database &db, const BbmGroupPick &pick);
    // After Ok, Apply and Remove: redraw with a rebuilt base picture and go on
    // picking.  After Done: leave the picking mode and redraw.
    void setRedrawAndPick(std::function<void()> f) { mRedrawAndPick = std::move(f); }
    void setDone(std::function<void()> f) { mDone = std::move(f); }

    QListWidget *mapList() const { return mList; }
    QString countText() const;

private:
    QStringList selectedMaps() const;
    void okApply(bool hideAfter);

    BaseMapSet &mMaps;
    Prompter &mPrompter;
    Database *mDb = nullptr;
    BbmGroupCommands mCommands;
    QListWidget *mList;
    QLabel *mNumber;
    QPushButton *mHide;
    QPushButton *mShow;
    QPushButton *mDelete;
    std::function<void()> mRedrawAndPick;
    std::function<void()> mDone;
};

} // namespace quarn
