/*
 * Drives the three base-map dialogs the way a user would, by clicking buttons found by their
 * captions, and checks what reaches the project database. Rows of the Basemaps table are read into
 * the lists of a shared BaseMapSet, the dialogs show and change those lists, and OK or Apply
 * writes them back and triggers a redraw. The tests therefore compare three places: the widgets,
 * the lists in memory and the stored rows. Rows have to be added before a dialog is shown, and a
 * redraw callback set before the click that should call it.
 */
#include "basemaps/gui/BaseMapListDialog.h"
#include "basemaps/gui/BbmGroupDialog.h"
#include "basemaps/gui/ShapefileSettingsDialog.h"

#include "basemaps/BaseMapSet.h"
#include "basemaps/VectorLayer.h"
#include "BaseMapFixtures.h"
#include "../support/RuleTriggers.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace quarn::test {
namespace {

// The caption has to match exactly, case included: the list dialog has "OK" where the group dialog
// has "Ok". When nothing matches, the test is marked as failed and the result is null.
QPushButton *button(QWidget *dialog, const QString &text)
{
    for (QPushButton *b : dialog->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

// Goes by row, so the result is in list order, whatever order the items were selected in.
QStringList texts(const QListWidget *list, bool selectedOnly = false)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        if (!selectedOnly || list->item(i)->isSelected())
            out << list->item(i)->text();
    return out;
}

// BaseMapProject::SetUp has opened the database before a test body runs. The map set is a fixture
// member, so it outlives the dialogs, which are locals of the tests and work on it directly.
class BaseMapDialogsTest : public BaseMapProject
{
protected:
    BaseMapSet maps;
};

TEST_F(BaseMapDialogsTest, ListDialogShowsRowsInTableOrderByKind)
{
    addRow(file(QStringLiteral("b.tif")));
    addRow(file(QStringLiteral("a.shp")), false);
    addRow(file(QStringLiteral("c.bbm")));
    addRow(file(QStringLiteral("d.jpeg")), false);
    BaseMapListDialog dialog(maps, prompter);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Graphics Menu") + QString(86, QLatin1Char(' ')) + QStringLiteral("(F1 for Help)"));
    int redraws = 0;
    dialog.setRedraw([&redraws] { ++redraws; });
    // showFor reads the table itself, so no earlier lists().init is needed here. The second
    // argument picks the list on view: 1 the raster list, 0 the vector list.
    dialog.showFor(db, 1);
    // isVisibleTo asks about the list relative to its dialog, so the answer does not depend on the
    // dialog being on screen.
    EXPECT_TRUE(dialog.rasterList()->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.vectorList()->isVisibleTo(&dialog));
    EXPECT_EQ(texts(dialog.vectorList()), (QStringList{file(QStringLiteral("a.shp")), file(QStringLiteral("c.bbm"))}));
    EXPECT_EQ(texts(dialog.rasterList()), (QStringList{file(QStringLiteral("b.tif")), file(QStringLiteral("d.jpeg"))}));
    EXPECT_EQ(texts(dialog.rasterList(), true), QStringList{file(QStringLiteral("b.tif"))});

    // Select All acts on the shown (raster) list only; OK stores and redraws.
    button(&dialog, QStringLiteral("Select All"))->click();
    EXPECT_EQ(texts(dialog.rasterList(), true).size(), 2);
    EXPECT_EQ(texts(dialog.vectorList(), true), QStringList{file(QStringLiteral("c.bbm"))});
    button(&dialog, QStringLiteral("OK"))->click();
    EXPECT_EQ(redraws, 1);
    EXPECT_TRUE(maps.BBMMapChange);
    EXPECT_FALSE(dialog.isVisible());
    // In table order b, a, c, d: the click turned d from 0 to 1, while a and c kept their values
    // because the vector list was hidden.
    EXPECT_EQ(db.scalar(QStringLiteral("select group_concat(Show) from Basemaps")).toString(), QStringLiteral("1,0,1,1"));
}

TEST_F(BaseMapDialogsTest, ListDialogCancelRestoresTheLists)
{
    addRow(file(QStringLiteral("a.shp")));
    BaseMapListDialog dialog(maps, prompter);
    dialog.showFor(db, 0);
    button(&dialog, QStringLiteral("Unselect All"))->click();
    // The click changes the shared lists at once, before OK, so Cancel has to put the old
    // selection back in memory as well as in the widget.
    EXPECT_FALSE(maps.lists().VectorList[0].selected);
    button(&dialog, QStringLiteral("Cancel"))->click();
    EXPECT_TRUE(maps.lists().VectorList[0].selected);
    EXPECT_EQ(texts(dialog.vectorList(), true).size(), 1);
}

TEST_F(BaseMapDialogsTest, GroupDialogListsThePickAndHidesMaps)
{
    addRow(file(QStringLiteral("a.bbm")));
    addRow(file(QStringLiteral("b.bbm")));
    maps.lists().init(db);
    BbmGroupDialog dialog(maps, prompter);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Group of BBM Maps") + QString(43, QLatin1Char(' ')) + QStringLiteral("(F1 for Help)"));
    BbmGroupPick pick;
    pick.MapList = {file(QStringLiteral("a.bbm")), file(QStringLiteral("b.bbm"))};
    pick.count = 2;
    dialog.showPick(db, pick);
    EXPECT_EQ(dialog.countText(), QStringLiteral("2"));
    EXPECT_EQ(texts(dialog.mapList(), true).size(), 2);
    // Only a.bbm stays selected, so Hide acts on that row alone and the table ends as 0,1. Hide
    // and Apply together cause one redraw.
    dialog.mapList()->item(1)->setSelected(false);
    int redraws = 0;
    dialog.setRedrawAndPick([&redraws] { ++redraws; });
    button(&dialog, QStringLiteral("Hide Map(s)"))->click();
    button(&dialog, QStringLiteral("Apply"))->click();
    EXPECT_EQ(redraws, 1);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(db.scalar(QStringLiteral("select group_concat(Show) from Basemaps")).toString(), QStringLiteral("0,1"));

    // An empty pick shown in the same dialog replaces the earlier one, and with no map to act on
    // the Remove button is disabled.
    dialog.showPick(db, BbmGroupPick{});
    EXPECT_EQ(dialog.countText(), QStringLiteral("0"));
    EXPECT_FALSE(button(&dialog, QStringLiteral("Remove Map(s)"))->isEnabled());
}

TEST_F(BaseMapDialogsTest, ShapefileSettingsLoadAndApplyAChosenMap)
{
    const QString path = file(QStringLiteral("rivers.shp"));
    writeShapefile(path, 1, {{QStringLiteral("COLOR"), 0}, {QStringLiteral("NAME"), 4}},
                   {{{0, 0, 1, 1}, {1, QStringLiteral("a")}}, {{0, 0, 2, 2}, {5, QStringLiteral("b")}}});
    addRow(path);
    WorldWindow extents;
    // Loading creates the layers that the last checks look at, and lists().init fills the lists
    // from the same rows.
    maps.loadBaseMaps(db, prompter, extents);
    maps.lists().init(db);
    ShapefileSettingsDialog dialog(maps, prompter);
    dialog.showFor(db);
    ASSERT_EQ(dialog.mapList()->count(), 1);
    EXPECT_EQ(dialog.mapList()->itemText(0), QStringLiteral("rivers.shp"));
    EXPECT_EQ(dialog.mapList()->currentIndex(), -1);
    EXPECT_EQ(dialog.mapList()->placeholderText(), QStringLiteral("Please Choose Map"));
    dialog.mapList()->setCurrentIndex(0);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the signal
    // is raised by hand to make the dialog load the map's fields.
    emit dialog.mapList()->activated(0);
    ASSERT_EQ(dialog.textList()->topLevelItemCount(), 2);
    EXPECT_EQ(dialog.textList()->topLevelItem(1)->text(1), QStringLiteral("String"));
    EXPECT_TRUE(dialog.useColorField()->isChecked());
    dialog.textList()->topLevelItem(1)->setSelected(true);
    button(&dialog, QStringLiteral("Apply Map Changes"))->click();
    EXPECT_EQ(db.scalar(QStringLiteral("select TextField from MapLabels")).toString(), QStringLiteral("NAME"));
    // The cast is not checked at run time. It holds because the only row is a shapefile, so layer
    // 0 is a vector layer.
    auto *layer = static_cast<VectorLayer *>(&maps.control().layer(0));
    ASSERT_TRUE(layer->renderer().has_value());
    // One text field was selected, so there is one label entry; the value map goes with the
    // checked colour-field option. These checks read the live layer, the query above the stored
    // setting.
    EXPECT_EQ(layer->renderer()->labels.size(), 1u);
    EXPECT_TRUE(layer->renderer()->valueMap.has_value());
}

// A project that refuses the choice: OK and Apply report it in their own box
// and leave the dialog open, so the user can cancel; the program goes on.
TEST_F(BaseMapDialogsTest, RefusedChoicesAreReportedAndTheDialogsStayOpen)
{
    const QString longMiddle = QStringLiteral("\rQUARN may have become unstable.  For best results, exit QUARN and "
                                              "restart\rIf the problem persists, contact the authors\r");
    const QString title = QStringLiteral("Unhandled Error -- Contact the Authors");
    addRow(file(QStringLiteral("a.bbm")));
    addRow(file(QStringLiteral("b.tif")));
    // Comes after the rows are added, since they go into the same table.
    refuseWrites(db, QStringLiteral("Basemaps"));

    BaseMapListDialog list(maps, prompter);
    list.showFor(db, 0);
    for (const char *text : {"OK", "Apply"}) {
        SCOPED_TRACE(text);
        // Scripted anew in each round, as each click uses up one expected box; allPlayed then
        // shows that the box really came.
        prompter.expectMessage(title, QStringLiteral("Unhandled error in ViewGraphics_OKCancel") + longMiddle
                                          + QStringLiteral("The row is refused"));
        button(&list, QString::fromLatin1(text))->click();
        EXPECT_TRUE(prompter.allPlayed());
        EXPECT_TRUE(list.isVisible());
    }
    button(&list, QStringLiteral("Cancel"))->click();
    EXPECT_FALSE(list.isVisible());

    BbmGroupDialog group(maps, prompter);
    BbmGroupPick pick;
    pick.MapList = {file(QStringLiteral("a.bbm"))};
    pick.count = 1;
    group.showPick(db, pick);
    // Clicked once for the whole loop. The hidden state survives three refused attempts, which is
    // why the later Ok can still store a 0 for a.bbm.
    button(&group, QStringLiteral("Hide Map(s)"))->click();
    for (const char *text : {"Ok", "Apply", "Done Editing BBM Groups"}) {
        SCOPED_TRACE(text);
        prompter.expectMessage(title, QStringLiteral("Unhandled error in BBMGroup_OK") + longMiddle
                                          + QStringLiteral("The row is refused"));
        button(&group, QString::fromLatin1(text))->click();
        EXPECT_TRUE(prompter.allPlayed());
        EXPECT_TRUE(group.isVisible());
    }
    // Once the project takes the row again, Ok stores it and closes.
    acceptWrites(db, QStringLiteral("Basemaps"));
    button(&group, QStringLiteral("Ok"))->click();
    EXPECT_FALSE(group.isVisible());
    EXPECT_EQ(db.scalar(QStringLiteral("select group_concat(Show) from Basemaps")).toString(), QStringLiteral("0,1"));
}

} // namespace
} // namespace quarn::test
