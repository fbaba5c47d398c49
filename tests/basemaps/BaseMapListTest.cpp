/*
 * Exercises the table of base maps and the pick lists built on it, using the fixture's database,
 * scripted prompter and file paths. Maps go in through addBaseMaps or addRow and out through
 * RemoveMap, while BaseMapLists sorts the rows into a vector and a raster list and writes their
 * selection back to the Show column. The prompter answers from a script, so an expectMessage or
 * expectOpenFiles call has to come before the call that raises the box. The checks then read the
 * table back through rows, baseMapNames or plain SQL.
 */
#include "basemaps/BaseMapList.h"

#include "basemaps/BaseMapLists.h"
#include "basemaps/BaseMapSet.h"
#include "BaseMapFixtures.h"

#include <gtest/gtest.h>

namespace quarn::test {
namespace {

using BaseMapListTest = BaseMapProject;

TEST_F(BaseMapListTest, FilterHasFifteenPairsIn759Characters)
{
    const QString filter = baseMapFileFilter();
    EXPECT_EQ(filter.size(), 759);
    // Fifteen pairs of description and pattern are joined by 29 bars, so the split gives 30
    // pieces.
    EXPECT_EQ(filter.split(QLatin1Char('|')).size(), 30);
    EXPECT_TRUE(filter.startsWith(QStringLiteral("All Supported Types|*.bbm;*.bil;")));
}

TEST_F(BaseMapListTest, AddingKeepsTheLetterCaseAndTheTableDefaults)
{
    const QString path = file(QStringLiteral("Maps/Quad.BBM"));
    const AddBaseMapsResult r = addBaseMaps(db, prompter, {path});
    EXPECT_EQ(r.added, 1);
    EXPECT_TRUE(r.reload);
    // A row reads path, Color, Show, ColorField, UseColorField: a new map starts with colour 0,
    // shown, with no field named yet but with UseColorField on.
    EXPECT_EQ(rows(), QStringList{path + QStringLiteral("|0|true|__NONE__|true")});
}

TEST_F(BaseMapListTest, AddCommandAsksForFilesAndTellsTheirFolder)
{
    // An empty list plays a dismissed file dialog. The chosen folder then stays empty; it does not
    // fall back to the start folder passed in.
    prompter.expectOpenFiles(QStringLiteral("Select Basemap File"), {});
    EXPECT_TRUE(addBaseMapsCommand(db, prompter, dir.path() + QStringLiteral("/")).chosenFolder.isEmpty());
    prompter.expectOpenFiles(QStringLiteral("Select Basemap File"), {file(QStringLiteral("a.bbm")), file(QStringLiteral("b.bbm"))});
    const AddBaseMapsCommandResult r = addBaseMapsCommand(db, prompter, QString());
    // The folder is taken from the picked files and ends in a slash, even though the start folder
    // was empty.
    EXPECT_EQ(r.chosenFolder, dir.path() + QStringLiteral("/"));
    EXPECT_EQ(r.added.added, 2);
    const auto &request = prompter.records().back().file;
    EXPECT_TRUE(request.multiple);
    EXPECT_EQ(request.defaultExtension, QStringLiteral("BBM"));
    EXPECT_EQ(request.filter, baseMapFileFilter());
}

TEST_F(BaseMapListTest, DuplicatesAreReportedByFullPathOrByNameAmongSeveral)
{
    // The stored name is in small letters and the one added below in capitals, so the duplicate
    // check ignores case.
    addRow(file(QStringLiteral("b.bbm")));
    prompter.expectMessage(QStringLiteral("File Already Added"),
                           QStringLiteral("Base map file ") + file(QStringLiteral("B.BBM")) + QStringLiteral(" has already been added."),
                           MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    EXPECT_FALSE(addBaseMaps(db, prompter, {file(QStringLiteral("B.BBM"))}).reload);

    prompter.expectMessage(QStringLiteral("File Already Added"), QStringLiteral("Base map file b.bbm has already been added."),
                           MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    // With several files the box gives the bare name, and adding goes on after it: three given,
    // one refused, two added. The apostrophe in the last name would break SQL that pasted the path
    // into a quoted literal.
    const AddBaseMapsResult r = addBaseMaps(
        db, prompter, {file(QStringLiteral("a.bbm")), file(QStringLiteral("b.bbm")), file(QStringLiteral("it's.bbm"))});
    EXPECT_EQ(r.added, 2);
    EXPECT_EQ(baseMapNames(db), (QStringList{file(QStringLiteral("b.bbm")), file(QStringLiteral("a.bbm")),
                                             file(QStringLiteral("it's.bbm"))}));
}

TEST_F(BaseMapListTest, ImagesWithoutPlacementAreQuestioned)
{
    // The null pointer leaves the image without a geotransform, and that is what raises the
    // question.
    writeGeoTiff(file(QStringLiteral("a.tif")), 4, 4, nullptr, qRgb(0, 0, 0));
    const QString text = QStringLiteral("The file ") + file(QStringLiteral("a.tif"))
        + QStringLiteral(" may not be georeferenced!\rClick OK to proceed or Cancel to remove map.");
    prompter.expectMessage(QStringLiteral("Not Georeferenced"), text, MsgButtons::OkCancel, MsgIcon::None, MsgAnswer::Cancel);
    EXPECT_EQ(addBaseMaps(db, prompter, {file(QStringLiteral("a.tif"))}).added, 0);
    // Cancel stored no row, so the same file is questioned again instead of being reported as a
    // duplicate.
    prompter.expectMessage(QStringLiteral("Not Georeferenced"), text, MsgButtons::OkCancel, MsgIcon::None, MsgAnswer::Ok);
    EXPECT_EQ(addBaseMaps(db, prompter, {file(QStringLiteral("a.tif"))}).added, 1);
}

TEST_F(BaseMapListTest, InvalidVectorFilesAreRefused)
{
    // Neither x.shp nor y.dxf exists. The shapefile's box gives the bare name and the drawing's
    // box the full path, so the two texts differ in more than the file.
    prompter.expectMessage(QStringLiteral("Invalid File"),
                           QStringLiteral("The image is not a valid vector data set!\rCould not add the file: x.shp."),
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    prompter.expectMessage(QStringLiteral("Invalid File"),
                           QStringLiteral("The image is not a valid vector data set!\rCould not add the file: ")
                               + file(QStringLiteral("y.dxf")) + QStringLiteral("."),
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    writeShapefile(file(QStringLiteral("ok.shp")), 0, {}, {{{1, 1}, {}}});
    const AddBaseMapsResult r = addBaseMaps(
        db, prompter, {file(QStringLiteral("x.shp")), file(QStringLiteral("y.dxf")), file(QStringLiteral("ok.shp")),
                       writeSampleDxf(file(QStringLiteral("z.dxf")))});
    // Two of the four files are refused, and the two valid ones after them still go in.
    EXPECT_EQ(r.added, 2);
}

TEST_F(BaseMapListTest, RemovingDeletesThatRowAloneAndItsLabels)
{
    const QStringList names = {file(QStringLiteral("a.bbm")), file(QStringLiteral("b.shp")), file(QStringLiteral("c.tif")),
                               file(QStringLiteral("d.bbm"))};
    for (const QString &n : names)
        addRow(n);
    // These values differ from the defaults, so a row that was deleted and added afresh would no
    // longer equal its entry in before.
    db.execute(QStringLiteral("update Basemaps set Color = 7, Show = 0, ColorField = 'F', UseColorField = 0 where MapName = ?"),
               {names[2]});
    // The label carries the shapefile's path in capitals. It must still go with the map, which
    // leaves one label of two.
    db.execute(QStringLiteral("insert into MapLabels (MapName, TextField) values (?, 'NAME')"), {names[1].toUpper()});
    db.execute(QStringLiteral("insert into MapLabels (MapName, TextField) values (?, 'NAME')"), {names[0]});
    const QStringList before = rows();
    const qint64 rowidOfD = db.scalar(QStringLiteral("select rowid from Basemaps where MapName = ?"), {names[3]}).toLongLong();

    BaseMapSet set;
    // The lists are filled before the removal, so that the test can see RemoveMap drop the entry
    // from them as well as from the table.
    set.lists().init(db);
    EXPECT_TRUE(RemoveMap(db, prompter, &set, names[1]));
    EXPECT_EQ(rows(), (QStringList{before[0], before[2], before[3]}));
    // The other rows were not deleted and written again.
    EXPECT_EQ(db.scalar(QStringLiteral("select rowid from Basemaps where MapName = ?"), {names[3]}).toLongLong(), rowidOfD);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from MapLabels")).toInt(), 1);
    EXPECT_EQ(set.lists().VectorList.size(), 2);
    EXPECT_TRUE(set.BBMMapChange);

    // A path in other letters is another file: nothing goes.
    EXPECT_TRUE(RemoveMap(db, prompter, &set, names[0].toUpper()));
    // The call above returned true with no row matched: true means that nothing failed, not that a
    // map was deleted.
    EXPECT_EQ(rows().size(), 3);
    EXPECT_TRUE(RemoveMap(db, prompter, &set, names[0]));
    EXPECT_TRUE(RemoveMap(db, prompter, &set, names[2]));
    EXPECT_TRUE(RemoveMap(db, prompter, &set, names[3]));
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_TRUE(set.lists().VectorList.isEmpty());
    EXPECT_TRUE(set.lists().RasterList.isEmpty());
}

TEST_F(BaseMapListTest, RemovalFailureIsReportedAndChangesNothing)
{
    addRow(file(QStringLiteral("a.shp")));
    // Without this table the removal fails partway, and the map's own row must still be there
    // afterwards.
    db.execute(QStringLiteral("drop table MapLabels"));
    prompter.expectMessage(QStringLiteral("Can't Remove Map"), QStringLiteral("Can't Delete Map!\rno such table: MapLabels"),
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    EXPECT_FALSE(RemoveMap(db, prompter, nullptr, file(QStringLiteral("a.shp"))));
    EXPECT_EQ(rows().size(), 1);
}

TEST_F(BaseMapListTest, ListsSortMapsByKindAndFollowShow)
{
    // The four names cover both kinds. Extensions are matched in either case, and each list keeps
    // the order of the rows.
    addRow(file(QStringLiteral("a.SHP")));
    addRow(file(QStringLiteral("b.jpeg")), false);
    addRow(file(QStringLiteral("c.dxf")));
    addRow(file(QStringLiteral("d.tif")));
    BaseMapLists lists;
    lists.init(db);
    EXPECT_EQ(lists.VectorList, (QList<BaseMapEntry>{{file(QStringLiteral("a.SHP")), true}, {file(QStringLiteral("c.dxf")), true}}));
    EXPECT_EQ(lists.RasterList, (QList<BaseMapEntry>{{file(QStringLiteral("b.jpeg")), false}, {file(QStringLiteral("d.tif")), true}}));

    // OK without a click writes the same values and asks for no redraw.
    EXPECT_FALSE(lists.ok(db));
    // The first argument picks the list, true for vector and false for raster; index 0 is a.SHP,
    // whose Show is read back below.
    lists.toggle(true, 0);
    EXPECT_TRUE(lists.ok(db));
    EXPECT_FALSE(db.scalar(QStringLiteral("select Show from Basemaps where MapName = ?"), {file(QStringLiteral("a.SHP"))}).toBool());

    // Apply, another change, Cancel: back to the state at the Apply.
    lists.selectAll(false, true);
    // Apply stores the new selection and also makes it the state that cancel returns to, so b.jpeg
    // stays selected although it began hidden.
    EXPECT_TRUE(lists.apply(db));
    lists.selectAll(false, false);
    lists.cancel();
    EXPECT_TRUE(lists.RasterList[0].selected);

    // A later init appends a new map and resets the others to their Show.
    addRow(file(QStringLiteral("e.bbm")));
    // This changes the entry directly and never stores it, so init has to bring c.dxf back to the
    // Show value in its row.
    lists.VectorList[1].selected = false;
    lists.init(db);
    EXPECT_EQ(lists.VectorList.size(), 3);
    EXPECT_TRUE(lists.VectorList[1].selected);
    EXPECT_TRUE(lists.VectorList[2].selected);
    EXPECT_FALSE(lists.SelectionChanged);
}

} // namespace
} // namespace quarn::test
