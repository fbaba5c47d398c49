#pragma once

// The base-map index browser window (MapBrowser): the picture of an index
// file fills the window, its caption is the index's first line, and a click
// on a region opens the finer index in a further browser over this one, or
// fetches the region's BBM files through the target dialog (MapTarget).
//
// Calling order: create; init() for a first browser or setBMIPath() for a
// nested one; setImageFile(); show it modally only when Result() is 1.

#include "basemaps/BaseMapBrowser.h"

#include <QDialog>

#include <functional>

class QLabel;

namespace quarn {

class FolderMemory;
class MapTargetDialog;
class ProcessRunner;
class Prompter;

struct MapBrowserServices
{
    Prompter &prompter;
    ProcessRunner &runner;
    FolderMemory &folders;
    // The one target dialog of the open project (made on first use).
    std::function<MapTargetDialog &()> target;
};

class MapBrowserDialog : public QDialog
{
    Q_OBJECT
public:
    MapBrowserDialog(MapBrowserServices services, QWidget *parent = nullptr);

    // init: the browser starts in the folder of the project's run files.
    void init(const QString &runFilesFolder);
    void setBMIPath(const QString &folder);
    QString BMIPath() const { return mBMIPath; }
    // "<dialog>" asks for the index file; any other value is the name of a
    // nested index in BMIPath.
    void setImageFile(const QString &value);
    int Result() const { return mResult; }
    const BmiIndex &index() const { return mIndex; }
    qint32 PointerX() const { return mPointerX; }
    qint32 PointerY() const { return mPointerY; }

    // The events of the picture (public so that tests can drive them).
    void pointerMoved(double x, double y);
    void pictureClicked();

    Prompter &prompter() { return mServices.prompter; }

    // Made when a MAP region opens a nested browser (for tests: called with
    // the new browser before it is shown).
    std::function<void(MapBrowserDialog &)> onNestedBrowser;

private:
    void load(const QString &fileName);
    void regionClick(const Selector &region);
    void fileClick(const Selector &region);

    MapBrowserServices mServices;
    QString mBMIPath;
    BmiIndex mIndex;
    int mResult = 0;
    qint32 mPointerX = 0, mPointerY = 0;
    QLabel *mPicture = nullptr;
};

} // namespace quarn
