/*
 * Checks how overlapping maps are gathered into groups and how the commands hide or remove the
 * maps of a group. The first tests write small map files, connect them and ask for seeds,
 * rectangles and picks. The later ones work on a project database: the lists are loaded from its
 * Basemaps table, a command changes the lists or the rows, and the tests compare both with the
 * GroupChanged flag.
 */
#include "basemaps/BbmGroups.h"

#include "basemaps/BBMap.h"
#include "BaseMapFixtures.h"

#include <gtest/gtest.h>

namespace quarn::test {
namespace {

class BbmGroupsTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    BbmCollection maps;

    void add(const QString &name, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
    {
        BbmWriter w;
        // With a multiplier of 1 the integers in the file are the world coordinates themselves, so
        // the expected rectangles can be read straight off the calls below.
        w.multiplier = 1;
        w.x1 = x1, w.y1 = y1, w.x2 = x2, w.y2 = y2;
        auto map = std::make_unique<BBMap>();
        map->connect(w.write(dir.filePath(name)), prompter);
        maps.push_back(std::move(map));
    }
};

TEST_F(BbmGroupsTest, ChainOfThreeMapsMakesTwoGroups)
{
    add(QStringLiteral("a.bbm"), 0, 0, 10, 10);  // centre 5,5
    add(QStringLiteral("b.bbm"), 4, 0, 14, 10);  // holds a's centre
    add(QStringLiteral("c.bbm"), 12, 0, 22, 10); // does not
    // c overlaps b from x 12 to 14, but only a map holding the seed's centre joins its group. c
    // therefore starts a seed of its own, at x = (12 + 22) / 2 = 17.
    const QList<BbmSeed> seeds = bbmGroupSeeds(maps);
    ASSERT_EQ(seeds.size(), 2);
    EXPECT_DOUBLE_EQ(seeds[1].x, 17);
    EXPECT_EQ(bbmGroupRect(maps, seeds[0]), (WorldWindow{0, 14, 10, 0}));
    EXPECT_EQ(bbmGroupRect(maps, seeds[1]), (WorldWindow{12, 22, 10, 0}));
}

TEST_F(BbmGroupsTest, PickTakesTheFirstMapUnderTheClick)
{
    add(QStringLiteral("a.bbm"), 0, 0, 10, 10);
    add(QStringLiteral("b.bbm"), 4, 0, 14, 10);
    add(QStringLiteral("c.bbm"), 12, 0, 22, 10);
    const BbmGroupPick overlap = pickBbmGroup(maps, 13, 5); // in b and c: b decides
    EXPECT_EQ(overlap.MapList, (QStringList{dir.filePath(QStringLiteral("a.bbm")), dir.filePath(QStringLiteral("b.bbm"))}));
    EXPECT_EQ(overlap.count, 2);
    EXPECT_EQ(overlap.rect, (WorldWindow{0, 14, 10, 0}));
    // The point (22, 10) is the very corner of c, so a map's border counts as inside.
    const BbmGroupPick edge = pickBbmGroup(maps, 22, 10);
    EXPECT_EQ(edge.count, 1);
    const BbmGroupPick outside = pickBbmGroup(maps, 50, 60);
    EXPECT_TRUE(outside.MapList.isEmpty());
    EXPECT_FALSE(outside.buttonsEnabled());
    // With no map hit, the rectangle shrinks to the clicked point.
    EXPECT_EQ(outside.rect, (WorldWindow{50, 50, 60, 60}));
}

} // namespace
} // namespace quarn::test

#include "basemaps/BaseMapSet.h"
#include "basemaps/BbmGroupCommands.h"

namespace quarn::test {
namespace {

using BbmGroupCommandsTest = BaseMapProject;

TEST_F(BbmGroupCommandsTest, HideThenOkStoresTheChoice)
{
    addRow(file(QStringLiteral("a.bbm")));
    addRow(file(QStringLiteral("b.bbm")));
    BaseMapSet maps;
    maps.lists().init(db);
    BbmGroupCommands group;
    EXPECT_FALSE(group.okApply(db, maps)); // nothing changed: nothing done
    // zz.bbm is not in the project; such a name is passed over and does not disturb the others.
    group.hideShow(maps, {file(QStringLiteral("a.bbm")), file(QStringLiteral("zz.bbm"))}, false);
    EXPECT_FALSE(maps.lists().VectorList[0].selected);
    // Until this call the choice lives only in the lists in memory; okApply writes it to the Show
    // column and clears GroupChanged.
    EXPECT_TRUE(group.okApply(db, maps));
    EXPECT_TRUE(maps.BBMMapChange);
    EXPECT_FALSE(group.GroupChanged);
    EXPECT_EQ(db.scalar(QStringLiteral("select group_concat(Show) from Basemaps")).toString(), QStringLiteral("0,1"));
}

TEST_F(BbmGroupCommandsTest, RemoveAsksFirst)
{
    addRow(file(QStringLiteral("a.bbm")));
    BaseMapSet maps;
    maps.lists().init(db);
    BbmGroupCommands group;
    const QString question = QStringLiteral("Are you sure you want to remove\rthe selected maps from the database?");
    prompter.expectMessage(QStringLiteral("Remove Maps?"), question, MsgButtons::YesNo, MsgIcon::None, MsgAnswer::No);
    EXPECT_FALSE(group.removeMaps(db, prompter, maps, {file(QStringLiteral("a.bbm"))}));
    EXPECT_FALSE(group.GroupChanged);
    EXPECT_EQ(rows().size(), 1);
    prompter.expectMessage(QStringLiteral("Remove Maps?"), question, MsgButtons::YesNo, MsgIcon::None, MsgAnswer::Yes);
    EXPECT_TRUE(group.removeMaps(db, prompter, maps, {file(QStringLiteral("a.bbm"))}));
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_TRUE(maps.lists().VectorList.isEmpty());
}

// Each map goes through RemoveMap: one the project refuses to delete has its
// own box, and the next map is removed all the same.
TEST_F(BbmGroupCommandsTest, RemoveMapsReportsEachFailureAndGoesOn)
{
    const QString a = file(QStringLiteral("a.bbm"));
    const QString b = file(QStringLiteral("b.bbm"));
    addRow(a);
    addRow(b);
    // The trigger lets the database itself refuse a's row, so its own message has to reach the box
    // while b is still deleted.
    db.execute(QStringLiteral("CREATE TRIGGER keep_a BEFORE DELETE ON Basemaps WHEN OLD.MapName = '%1' "
                              "BEGIN SELECT RAISE(ABORT, 'The row is refused'); END")
                   .arg(a));
    BaseMapSet maps;
    maps.lists().init(db);
    BbmGroupCommands group;
    prompter.expectMessage(QStringLiteral("Remove Maps?"),
                           QStringLiteral("Are you sure you want to remove\rthe selected maps from the database?"),
                           MsgButtons::YesNo, MsgIcon::None, MsgAnswer::Yes);
    prompter.expectMessage(QStringLiteral("Can't Remove Map"), QStringLiteral("Can't Delete Map!\rThe row is refused"),
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    // The result is true although one map failed: it tells that the user agreed and the removal
    // was carried through.
    EXPECT_TRUE(group.removeMaps(db, prompter, maps, {a, b}));
    EXPECT_TRUE(prompter.allPlayed());
    EXPECT_TRUE(group.GroupChanged);
    ASSERT_EQ(rows().size(), 1);
    EXPECT_TRUE(rows().at(0).startsWith(a));
}

} // namespace
} // namespace quarn::test
