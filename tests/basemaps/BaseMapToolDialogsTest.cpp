// The dialogs of the base-map tools, driven as a user drives them: the index
// browser on a small tree of index files, the target and reprojection
// dialogs' checks, the DXF options dialog.

#include "BaseMapFixtures.h"
#include "BaseMapToolsSupport.h"
#include "DialogDriver.h"

#include "base/QuarnError.h"
#include "basemaps/gui/BaseMapBrowserOptionsDialog.h"
#include "basemaps/gui/DxfInfoDialog.h"
#include "basemaps/gui/FolderList.h"
#include "basemaps/gui/MapBrowserDialog.h"
#include "basemaps/gui/MapTargetDialog.h"
#include "basemaps/gui/ReprojectMapsDialog.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

#include <memory>

#include <gtest/gtest.h>

using namespace quarn;
using namespace quarn::test;

namespace {

// Saves a picture of the widget only when the environment names a folder, so ordinary runs write
// nothing. Pending events are handled first, so that layout and painting are done before the grab.
void screenshot(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("QUARN_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QApplication::processEvents();
    widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// A collection as a CD holds it: the state index with a picture, a region that
// opens the county index in its own folder, and a region of BBM files.
class IndexBrowser : public BaseMapTools
{
protected:
    // The base class goes first. AREA2 is named in the state index but its folder is never
    // created, which gives the tests a region that leads nowhere.
    void SetUp() override
    {
        BaseMapTools::SetUp();
        QDir root(mDir.path());
        root.mkpath(QStringLiteral("cd/AREA1"));
        root.mkpath(QStringLiteral("work"));
        QImage state(240, 160, QImage::Format_RGB32);
        state.fill(qRgb(200, 220, 255));
        ASSERT_TRUE(state.save(file(QStringLiteral("cd/state.png"))));
        ASSERT_TRUE(state.copy(0, 0, 120, 80).save(file(QStringLiteral("cd/AREA1/county.png"))));
        // The first line is the caption. MAP and FIL regions give left, bottom, right and top in
        // picture pixels, where y counts downwards: 10,70,110,10 spans x 10 to 110 and y 10 to 70.
        write(QStringLiteral("cd/STATE.BMI"), "Minnesota Base Maps\r\nIMG,state.png\r\nMAP,AREA1,10,70,110,10\r\n"
                                             "FIL,130,150,230,90,m1.bbm,m2.bbm,m3.bbm,m4.bbm,m5.bbm\r\n"
                                             "MAP,AREA2,130,70,230,10\r\n");
        // A nested index bears the name of its folder; the MAP line in the state index gives only
        // AREA1.
        write(QStringLiteral("cd/AREA1/AREA1.bmi"), "Lake County\r\nIMG,county.png\r\nFIL,0,80,120,0,c1.bbm,c2.bbm,c3.bbm,c4.bbm\r\n");
        for (int i = 1; i <= 5; ++i) {
            BbmWriter w;
            // The browser shows the first file's projection as the source, so the target dialog is
            // expected to start at 15.
            w.projection = 15;
            w.write(file(QStringLiteral("cd/m%1.bbm").arg(i)));
        }
        mTarget = std::make_unique<MapTargetDialog>(mPrompter);
    }
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile f(file(name));
        // A fatal assertion in a helper leaves only the helper; the test itself goes on and fails
        // later on the absent file.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Browsers made from these services get the fixture's one target dialog, so a test can inspect
    // mTarget after a click and finds the state that an earlier click left in it.
    MapBrowserServices services()
    {
        return MapBrowserServices{mPrompter, mRunner, mFolders, [this]() -> MapTargetDialog & { return *mTarget; }};
    }
    std::unique_ptr<MapTargetDialog> mTarget;
};

} // namespace

TEST_F(IndexBrowser, OpensTheChosenIndexAndClicksLeadOnOrFetchFiles)
{
    // The remembered folder is seeded here and turns up later as the target dialog's path.
    mFolders.folders.insert(browserTargetEntry(), file(QStringLiteral("work")));
    MapBrowserDialog browser(services());
    browser.init(file(QStringLiteral("runs/")));
    mPrompter.expectOpenFiles(QStringLiteral("Load Map Browser Index File"), {file(QStringLiteral("cd/STATE.BMI"))});
    // This special name makes the browser ask for an index file instead of opening a given one.
    browser.setImageFile(QStringLiteral("<dialog>"));
    ASSERT_EQ(browser.Result(), 1);
    EXPECT_EQ(mPrompter.records().last().file.filter, QStringLiteral("quarn Binary Base Map Index Files|*.BMI"));
    // The path has no slash at its end, while the folder recorded below has one.
    EXPECT_EQ(browser.BMIPath(), file(QStringLiteral("cd")));
    EXPECT_EQ(browser.windowTitle(), QStringLiteral("Minnesota Base Maps"));
    EXPECT_EQ(mFolders.recorded, (QStringList{"Default Basemap Browser path = " + file(QStringLiteral("cd/"))}));
    browser.show();
    // The size is settled only once the show events have been handled.
    QApplication::processEvents();
    EXPECT_EQ(browser.size(), QSize(240, 160)) << "the window takes the picture's size";
    screenshot(&browser, QStringLiteral("index-browser"));

    // A click outside every region does nothing.
    browser.pointerMoved(120.4, 80.4);
    // The position is kept as whole pixels. (120, 80) lies in the gap between AREA1, which ends at
    // x 110, and the FIL region, which starts at 130.
    EXPECT_EQ(browser.PointerX(), 120);
    browser.pictureClicked();
    // The one record is the file dialog from the start, so the click raised no box.
    EXPECT_EQ(mPrompter.records().size(), 1);

    // A MAP region opens the county's index over this one.
    QString nestedCaption;
    // The nested browser is handed over before it runs modally. The timer fires once its event
    // loop is going and closes it; without that the click would never return.
    browser.onNestedBrowser = [&](MapBrowserDialog &nested) {
        nestedCaption = nested.windowTitle();
        EXPECT_EQ(nested.BMIPath(), file(QStringLiteral("cd/AREA1")));
        EXPECT_EQ(nested.pos(), browser.pos());
        QTimer::singleShot(0, &nested, [&nested] {
            screenshot(&nested, QStringLiteral("index-browser-nested"));
            nested.reject();
        });
    };
    browser.pointerMoved(10, 10); // the corner counts
    browser.pictureClicked();
    EXPECT_EQ(nestedCaption, QStringLiteral("Lake County"));

    // A missing nested folder: its message, then the parent's.
    mPrompter.expectMessage(QStringLiteral("Error"), QStringLiteral("Could not find the specified directory AREA2"),
                            MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
    mPrompter.expectMessage(QStringLiteral("No Base Map Index"), QStringLiteral("Could not start the map browser"),
                            MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    // This point is inside AREA2, which spans x 130 to 230 and y 10 to 70.
    browser.pointerMoved(200, 40);
    browser.pictureClicked();
    ASSERT_TRUE(mPrompter.allPlayed());

    // A FIL region: the target dialog with the source greyed and the first
    // file's projection; OK with both projections equal copies the files.
    onNextDialog([this](QWidget *dialog) {
        EXPECT_EQ(dialog, mTarget.get());
        EXPECT_EQ(mTarget->SourcePath(), file(QStringLiteral("cd")));
        EXPECT_EQ(mTarget->TargetPath(), file(QStringLiteral("work")));
        EXPECT_FALSE(mTarget->sourceFolder()->isEnabled());
        EXPECT_EQ(mTarget->SourceProjection(), 15);
        EXPECT_EQ(mTarget->Datum(), QStringLiteral("NAD27"));
        EXPECT_EQ(mTarget->sourceFiles()->count(), 5);
        // The source is 15 as well. Equal projections mean a plain copy, with no reprojection.
        mTarget->setTargetProjection(15);
        screenshot(dialog, QStringLiteral("map-target-from-browser"));
        clickButton(dialog, QStringLiteral("OK"));
    });
    mPrompter.expectMessage(QStringLiteral("Copy Complete"), QStringLiteral("File Copy Complete!"), MsgButtons::Ok,
                            MsgIcon::Information, MsgAnswer::Ok);
    // This is the lower left corner of the FIL region, and corners count as inside.
    browser.pointerMoved(130, 150);
    browser.pictureClicked();
    ASSERT_TRUE(mPrompter.allPlayed());
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(QFile::exists(file(QStringLiteral("work/m%1.bbm").arg(i)))) << i;
    EXPECT_EQ(mFolders.folders.value(browserTargetEntry()), file(QStringLiteral("work")));

    // Cancel: nothing copied, nothing recorded.
    mFolders.recorded.clear();
    onNextDialog([](QWidget *dialog) { clickButton(dialog, QStringLiteral("Cancel")); });
    // The pointer has not moved, so the click hits the same FIL region again.
    browser.pictureClicked();
    // The value 2 stands for Cancel; the dialog's result would be 1 after OK.
    EXPECT_EQ(mTarget->Result(), 2);
    EXPECT_TRUE(mFolders.recorded.isEmpty());
}

TEST_F(IndexBrowser, IndexFilesThatAreMissingOrDamaged)
{
    MapBrowserDialog cancelled(services());
    mPrompter.expectOpenFiles(QStringLiteral("Load Map Browser Index File"), {});
    cancelled.setImageFile(QStringLiteral("<dialog>"));
    // A dismissed file dialog leaves the result at 0 and records no folder. An index that was
    // chosen but cannot be found gives a box and 2 instead.
    EXPECT_EQ(cancelled.Result(), 0);
    EXPECT_TRUE(mFolders.recorded.isEmpty());

    MapBrowserDialog missing(services());
    mPrompter.expectOpenFiles(QStringLiteral("Load Map Browser Index File"), {file(QStringLiteral("cd/gone.bmi"))});
    mPrompter.expectMessage(QStringLiteral("Error"), QStringLiteral("Could not locate the selected basemap index file"),
                            MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    missing.setImageFile(QStringLiteral("<dialog>"));
    EXPECT_EQ(missing.Result(), 2);

    // The MAP line has two of its four coordinates.
    write(QStringLiteral("cd/bad.bmi"), "Caption\r\nMAP,A,1,2\r\n");
    MapBrowserDialog damaged(services());
    mPrompter.expectOpenFiles(QStringLiteral("Load Map Browser Index File"), {file(QStringLiteral("cd/bad.bmi"))});
    damaged.setImageFile(QStringLiteral("<dialog>"));
    // A damaged index ends like a cancelled choice, with result 0 and no box of its own.
    EXPECT_EQ(damaged.Result(), 0);
    EXPECT_TRUE(mPrompter.allPlayed());
}

TEST_F(IndexBrowser, UseCdStartsTheBrowserAndRemembersTheTargetDialogsFolders)
{
    // Both folders are stored with a slash at the end and recorded again without one, as the
    // checks after the click show.
    mFolders.folders.insert(reprojectSourceEntry(), file(QStringLiteral("cd/")));
    mFolders.folders.insert(reprojectTargetEntry(), file(QStringLiteral("work/")));
    BaseMapBrowserOptionsDialog options(services(), [this] { return file(QStringLiteral("cd")); });
    options.show();
    bool shown = false;
    options.onBrowser = [&](MapBrowserDialog &browser) {
        shown = true;
        EXPECT_EQ(browser.windowTitle(), QStringLiteral("Minnesota Base Maps"));
        // As in the nested case, the timer closes the browser once it runs, so that the click on
        // Use CD can return.
        QTimer::singleShot(0, &browser, [&browser] { browser.reject(); });
    };
    mPrompter.expectOpenFiles(QStringLiteral("Load Map Browser Index File"), {file(QStringLiteral("cd/STATE.BMI"))});
    clickButton(&options, QStringLiteral("Use CD"));
    EXPECT_TRUE(shown);
    // A browser that opened closes the options dialog behind it.
    EXPECT_FALSE(options.isVisible());
    EXPECT_TRUE(mFolders.recorded.contains(QStringLiteral("Default Reproject Source Path = ") + file(QStringLiteral("cd"))));
    EXPECT_TRUE(mFolders.recorded.contains(QStringLiteral("Default Reproject Target Path = ") + file(QStringLiteral("work"))));

    // Cancelled file dialog: no message, nothing recorded.
    mFolders.recorded.clear();
    mPrompter.expectOpenFiles(QStringLiteral("Load Map Browser Index File"), {});
    // The click works on the hidden dialog, since the button is driven by code.
    clickButton(&options, QStringLiteral("Use CD"));
    EXPECT_TRUE(mFolders.recorded.isEmpty());
    EXPECT_TRUE(mPrompter.allPlayed());
}

TEST(MapTargetDialogTest, ChecksProjectionsAndFallsBackToTheProgramFolder)
{
    ScriptedPrompter prompter;
    MapTargetDialog dialog(prompter);
    EXPECT_EQ(dialog.windowTitle(),
              QStringLiteral("Processing and Copying Maps") + QString(97, QLatin1Char(' ')) + QStringLiteral("(F1 for Help)"));
    // The result is 1 before the dialog has run, so it only tells OK from Cancel after exec.
    EXPECT_EQ(dialog.Result(), 1);
    EXPECT_EQ(dialog.SourceProjection(), 0);
    EXPECT_EQ(dialog.TargetProjection(), 0);
    EXPECT_EQ(dialog.sourceProjectionList()->count(), 171);
    const QFontMetrics metrics(dialog.sourceProjectionList()->font());
    // A narrow and a wide letter have the same advance only in a fixed-pitch font, which the
    // padded columns of the list need.
    EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char('i')), metrics.horizontalAdvance(QLatin1Char('M')))
        << "the columns line up";
    // A folder that does not exist is replaced by the program's own folder and raises no error.
    dialog.setSourcePath(QStringLiteral("/no/such/folder"));
    EXPECT_EQ(dialog.SourcePath() + QLatin1Char('/'), QDir(programFolder()).absolutePath() + QLatin1Char('/'));
    dialog.setSourceProjection(1501);
    // The list entry is found by its number, not by its position; the number and names are padded
    // to fixed widths.
    EXPECT_EQ(dialog.sourceProjectionList()->currentItem()->text(), QStringLiteral(" 1501 - KANSAS          NORTH           "));
    // The datum is matched by exact letters: the small spelling is not taken as NAD27, and the
    // dialog reads NAD83.
    dialog.setDatum(QStringLiteral("nad27"));
    EXPECT_EQ(dialog.Datum(), QStringLiteral("NAD83"));
    // Projection 0 is the UNKNOWN entry, which OK must refuse while Cancel still gets out.
    dialog.setTargetProjection(0);
    onNextDialog([&prompter](QWidget *d) {
        prompter.expectMessage(QStringLiteral("Projections"), QStringLiteral("Projections may not be set to 'UNKNOWN'"),
                               MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
        clickButton(d, QStringLiteral("OK"));
        EXPECT_TRUE(d->isVisible()) << "the dialog stays open";
        clickButton(d, QStringLiteral("Cancel"));
    });
    dialog.exec();
    EXPECT_EQ(dialog.Result(), 2);
    EXPECT_TRUE(prompter.allPlayed());
}

TEST(ReprojectMapsDialogTest, ListsTheFolderAndRefusesBadChoices)
{
    QTemporaryDir dir;
    // Opening for writing creates an empty file, and the temporary QFile closes it at once. The
    // list goes by name alone, so empty files will do.
    for (const char *name : {"b.tif", "a.bbm", "c.JPG", "notes.txt"})
        QFile(dir.filePath(QLatin1String(name))).open(QIODevice::WriteOnly);
    ScriptedPrompter prompter;
    ReprojectMapsDialog dialog(prompter);
    EXPECT_EQ(dialog.windowTitle(),
              QStringLiteral("Reproject Maps") + QString(79, QLatin1Char(' ')) + QStringLiteral("(F1 for Help)"));
    dialog.setSourcePath(dir.path());
    dialog.PopulateList();
    // notes.txt is left out and c.JPG is kept, so the extension is compared without regard to
    // case; the entries are sorted by name.
    ASSERT_EQ(dialog.fileList()->count(), 3);
    EXPECT_EQ(dialog.fileList()->item(0)->text(), QStringLiteral("a.bbm"));
    EXPECT_EQ(dialog.fileList()->item(1)->text(), QStringLiteral("b.tif"));
    EXPECT_EQ(dialog.fileList()->item(2)->text(), QStringLiteral("c.JPG"));
    // A number that is not among the projections throws instead of falling back to UNKNOWN.
    EXPECT_THROW(dialog.setSourceProjection(37), QuarnError);
    // The steps follow the order of the checks, and each one mends only the fault just reported:
    // no map selected, then equal zones, then an unknown zone. With both zones at 0 the box is the
    // one for equal zones, so that check comes first.
    onNextDialog([&](QWidget *d) {
        prompter.expectMessage(QStringLiteral("Invalid Selection"), QStringLiteral("No maps selected to reproject."),
                               MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
        clickButton(d, QStringLiteral("OK"));
        dialog.fileList()->item(0)->setSelected(true);
        dialog.fileList()->item(2)->setSelected(true);
        prompter.expectMessage(QStringLiteral("Invalid Selection"), QStringLiteral("You cannot reproject to the same zone."),
                               MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
        clickButton(d, QStringLiteral("OK"));
        dialog.setSourceProjection(15);
        prompter.expectMessage(QStringLiteral("Invalid Selection"), QStringLiteral("Projections may not be set to 'UNKNOWN'"),
                               MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
        clickButton(d, QStringLiteral("OK"));
        // The zones are now 15 and 16, known and different, so this OK is accepted and ends exec.
        dialog.setTargetProjection(16);
        clickButton(d, QStringLiteral("OK"));
    });
    dialog.exec();
    EXPECT_EQ(dialog.Result(), 1);
    const ReprojectMapsValues values = dialog.values();
    // There is one flag for each listed file in list order: a.bbm and c.JPG were selected, b.tif
    // was not.
    EXPECT_EQ(values.selected, (QList<bool>{true, false, true}));
    EXPECT_EQ(values.projections.targetProjection(), 16);
    EXPECT_TRUE(prompter.allPlayed());
    // Changing the folder lists its files.
    dialog.folderList()->setPath(QDir::rootPath());
    // The expected number is read from the disk, because the contents of the root folder differ
    // between machines. PopulateList is not called again: the change of path refills the list.
    EXPECT_EQ(dialog.fileList()->count(), int(QDir::root().entryList({"*.bbm", "*.tif"}, QDir::Files).size()));
}

TEST(DxfInfoDialogTest, LayerColourAndZone)
{
    ScriptedPrompter prompter;
    DxfInfoDialog dialog(prompter);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("DXF Options") + QString(18, QLatin1Char(' ')) + QStringLiteral("(F1 for Help)"));
    // The result starts at 2, unlike the target dialog's 1, so a dialog that never ran counts as
    // cancelled.
    EXPECT_EQ(dialog.Result(), 2);
    EXPECT_EQ(dialog.color(), 0u);
    EXPECT_EQ(dialog.Zone(), QStringLiteral("0"));
    // The list already holds one entry, so ROADS becomes item 1 and the added <all layers> item 2.
    dialog.AddLayer(QStringLiteral("ROADS"));
    dialog.AddLayer(QStringLiteral("<all layers>"));
    onNextDialog([&](QWidget *d) {
        // No layer chosen: Cancel too gets the box.
        prompter.expectMessage(QStringLiteral("Error"), QStringLiteral("You must select a layer or <all layers>"),
                               MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
        clickButton(d, QStringLiteral("Cancel"));
        EXPECT_TRUE(d->isVisible());
        // The colour dialog is scripted as well, and its answer has to be queued before the button
        // is clicked.
        prompter.expectColor(0x0000FFu);
        clickButton(d, QStringLiteral("Color..."));
        dialog.layerList()->item(1)->setSelected(true);
        // The zone is free text and is returned as typed; OK does not check that it is a number.
        dialog.zoneBox()->setText(QStringLiteral("fifteen"));
        clickButton(d, QStringLiteral("OK"));
    });
    dialog.exec();
    EXPECT_EQ(dialog.Result(), 1);
    EXPECT_EQ(dialog.Layer(), QStringLiteral("ROADS"));
    EXPECT_EQ(dialog.color(), 0x0000FFu);
    EXPECT_EQ(dialog.Zone(), QStringLiteral("fifteen"));
    // The old selection is cleared first, so that Layer reads a single chosen entry.
    dialog.layerList()->clearSelection();
    dialog.layerList()->item(2)->setSelected(true);
    EXPECT_EQ(dialog.Layer(), QStringLiteral("*")); // cannot be told from "<all layers>"
    dialog.layerList()->clearSelection();
    dialog.layerList()->item(0)->setSelected(true);
    // The entry that was there from the start gives the star too, so two entries lead to the same
    // value.
    EXPECT_EQ(dialog.Layer(), QStringLiteral("*"));
    EXPECT_TRUE(prompter.allPlayed());
}
