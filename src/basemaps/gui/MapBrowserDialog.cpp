/*
 * Shows the picture of a base-map index and acts on clicks in its regions. setImageFile finds the
 * index file and load reads it into mIndex; the picture widget then reports pointer positions and
 * clicks, and regionClick either opens a nested browser on a subfolder or asks for a target and
 * fetches the region's files. mBMIPath is the folder behind all of this, so it must be set before
 * an index is opened by name.
 */
#include "basemaps/gui/MapBrowserDialog.h"

#include "base/FailureReport.h"
#include "base/NumberFormat.h"
#include "base/PathHelpers.h"
#include "base/Prompter.h"
#include "basemaps/BbmReprojection.h"
#include "basemaps/CompanionRun.h"
#include "basemaps/ProjectionList.h"
#include "basemaps/gui/MapTargetDialog.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

namespace quarn {

namespace {

// The picture box: it reports where the pointer is and the clicks on it.
class MapPicture : public QLabel
{
public:
    explicit MapPicture(MapBrowserDialog *browser) : QLabel(browser), mBrowser(browser)
    {
        // Without tracking, Qt reports moves only while a button is held down.
        setMouseTracking(true);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

protected:
    void mouseMoveEvent(QMouseEvent *event) override
    {
        mBrowser->pointerMoved(event->position().x(), event->position().y());
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // A press can arrive without a move before it, so the position is stored here before the
        // click looks up its region. Other buttons update the position too, but go no further.
        mBrowser->pointerMoved(event->position().x(), event->position().y());
        if (event->button() != Qt::LeftButton)
            return;
        try {
            mBrowser->pictureClicked();
        } catch (...) {
            QApplication::restoreOverrideCursor();
            ShowUnhandledError(mBrowser->prompter(), QStringLiteral("MapBrowser.MapPicture_Click"), FailureForm::Long,
                               failureFrom(std::current_exception()));
        }
    }

private:
    MapBrowserDialog *mBrowser;
};

// The size test keeps the root "/" whole; "/data/maps//" becomes "/data/maps". Callers add their
// own "/" before a file name.
QString withoutTrailingSlash(QString folder)
{
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

// The index file of that name in folder, found without regard to letter case.
QString indexFileName(const QString &folder, const QString &name)
{
    // The exact name wins; otherwise the name is returned as spelled on disk, so "utah.bmi" can
    // find "UTAH.BMI". With no match the name comes back unchanged, and the existence check in
    // setImageFile reports it.
    if (QFileInfo::exists(folder + QLatin1Char('/') + name))
        return name;
    for (const QString &entry : QDir(folder).entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return name;
}

} // namespace

MapBrowserDialog::MapBrowserDialog(MapBrowserServices services, QWidget *parent)
    : QDialog(parent), mServices(std::move(services))
{
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mPicture = new MapPicture(this);
    layout->addWidget(mPicture);
    // Ties the window to its contents, so it follows the picture's size when load changes it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void MapBrowserDialog::init(const QString &runFilesFolder)
{
    mBMIPath = withoutTrailingSlash(runFilesFolder);
}

void MapBrowserDialog::setBMIPath(const QString &folder)
{
    mBMIPath = withoutTrailingSlash(folder);
}

// Takes either "<dialog>", which lets the user pick a file and moves mBMIPath to its folder, or an
// index name without extension, looked up in the current mBMIPath. A cancelled file dialog changes
// nothing.
void MapBrowserDialog::setImageFile(const QString &value)
{
    QString fileName;
    if (value == QLatin1String("<dialog>")) {
        FileDialogRequest request;
        request.title = QStringLiteral("Load Map Browser Index File");
        request.filter = QStringLiteral("quarn Binary Base Map Index Files|*.BMI");
        request.defaultExtension = QStringLiteral("bmi");
        request.startFolder = mServices.folders.read(browserPathEntry());
        const QString chosen = mServices.prompter.openFile(request);
        if (chosen.isEmpty())
            return;
        mServices.folders.record(browserPathEntry(), GetPathFromFile(chosen));
        fileName = GetNameFromFile(chosen);
        mBMIPath = withoutTrailingSlash(GetPathFromFile(chosen));
    } else {
        if (!QFileInfo(mBMIPath).isDir()) {
            mServices.prompter.message(QStringLiteral("Could not find the specified directory ") + value,
                                       MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Error"));
            return;
        }
        fileName = indexFileName(mBMIPath, value + QStringLiteral(".bmi"));
    }
    if (!FileExists(mBMIPath + QLatin1Char('/') + fileName)) {
        mServices.prompter.message(QStringLiteral("Could not locate the selected basemap index file"), MsgButtons::Ok,
                                   MsgIcon::Exclamation, QStringLiteral("Error"));
        mResult = 2;
        return;
    }
    load(fileName);
}

void MapBrowserDialog::load(const QString &fileName)
{
    const std::optional<BmiIndex> index = readBmiIndex(mBMIPath, fileName);
    if (!index)
        return;
    mIndex = *index;
    setWindowTitle(mIndex.caption);
    if (!mIndex.picture.isEmpty()) {
        const QPixmap picture(mIndex.picture);
        mPicture->setPixmap(picture);
        // The label gets exactly the picture's size and draws it from the top left, so pointer
        // positions in the label are positions in the picture, as the region lookup needs.
        mPicture->setFixedSize(picture.size());
    } else {
        mPicture->clear();
        mPicture->setFixedSize(160, 0);
    }
    mResult = 1;
}

void MapBrowserDialog::pointerMoved(double x, double y)
{
    mPointerX = cLng(x);
    mPointerY = cLng(y);
}

void MapBrowserDialog::pictureClicked()
{
    // No region under the pointer gives null, and the click is ignored.
    const Selector *region = regionAt(mIndex.Regions, mPointerX, mPointerY);
    if (region)
        regionClick(*region);
}

void MapBrowserDialog::regionClick(const Selector &region)
{
    if (region.Command == QLatin1String("MAP")) {
        MapBrowserDialog nested(mServices, this);
        // The tag names both the subfolder and its index: with mBMIPath "/run/maps" and tag
        // "UTAH", the nested browser looks for "/run/maps/UTAH/UTAH.bmi".
        nested.setBMIPath(mBMIPath + QLatin1Char('/') + region.Tag);
        nested.setImageFile(region.Tag);
        if (nested.Result() == 1) {
            nested.move(pos());
            if (onNestedBrowser) {
                // The hook is handed down so that deeper browsers report as well. It must run
                // before exec, which blocks until the nested browser closes, and must not keep the
                // reference, because nested lives on this stack frame.
                nested.onNestedBrowser = onNestedBrowser;
                onNestedBrowser(nested);
            }
            nested.exec();
        } else {
            mServices.prompter.message(QStringLiteral("Could not start the map browser"), MsgButtons::Ok,
                                       MsgIcon::Exclamation, QStringLiteral("No Base Map Index"));
        }
        return;
    }
    fileClick(region);
}

// Fills in the target dialog anew for each region, then fetches the files with the values the user
// left in it. Any result other than 1 ends here with nothing fetched or recorded.
void MapBrowserDialog::fileClick(const Selector &region)
{
    MapTargetDialog &target = mServices.target();
    target.setTargetPath(mServices.folders.read(browserTargetEntry()));
    target.setSourcePath(mBMIPath);
    target.setSourceEnabled(false);
    const qint32 code = GetBBMProjection(mBMIPath + QLatin1Char('/') + region.File1);
    // A map whose code the list does not carry is offered as unknown: it can
    // then only be copied as it is.
    target.setSourceProjection(projectionIndexOf(code) >= 0 ? code : 0);
    target.setDatum(datumNad27());
    target.exec();
    if (target.Result() != 1)
        return;
    // The wait cursor is set only after the dialog has closed. From here both ways out must
    // restore it, since Qt keeps override cursors on a stack.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const MapTargetValues values = target.values();
    try {
        fetchRegionFiles(mServices.prompter, mServices.runner, region, mBMIPath, values);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        // Passed on to the picture's press handler, which shows the failure box.
        throw;
    }
    QApplication::restoreOverrideCursor();
    // Reached only if the fetch did not throw, so a failed run leaves the remembered target folder
    // as it was.
    mServices.folders.record(browserTargetEntry(), values.TargetPath);
}

} // namespace quarn
