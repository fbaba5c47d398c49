// The projection list, the index files of the base-map browser and what a
// click on a region does.

#include "BaseMapFixtures.h"
#include "BaseMapToolsSupport.h"

#include "base/QuarnError.h"
#include "basemaps/BaseMapBrowser.h"
#include "basemaps/ProjectionList.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace quarn;
using namespace quarn::test;

// Fixes the size of the list, a sample of captions and the places of certain codes. A caption is
// always 40 characters: the code right-aligned in five, then " - ", then the name padded to 32. "
// 5201 - PUERTO RICO AND VIRGIN ISLANDS  " has a name of 30 letters and blanks, so two blanks of
// padding follow it.
TEST(ProjectionList, HoldsTheEntriesInTheirOrderWithTheirCaptions)
{
    const QList<ProjectionEntry> &list = projectionList();
    ASSERT_EQ(list.size(), 171);
    const struct
    {
        int code;
        const char *caption;
    } telling[] = {
        {0, "    0 - UNKNOWN                         "},    {1, "    1 - UTM ZONE  1                     "},
        {36, "   36 - UTM ZONE 36                     "},   {101, "  101 - ALABAMA         EAST            "},
        {600, "  600 - CONNECTICUT     ---             "},  {2102, " 2102 - MICHIGAN        CENTRAL/M       "},
        {5010, " 5010 - ALASKA          ZONE NO. 10     "}, {5201, " 5201 - PUERTO RICO AND VIRGIN ISLANDS  "},
        {5202, " 5202 - VIRGIN ISLANDS  ST. CROIX       "}, {5300, " 5300 - AMERICAN SAMOA                  "},
        {5400, " 5400 - GUAM ISLAND                     "},
    };
    for (const auto &t : telling) {
        SCOPED_TRACE(t.code);
        const int index = projectionIndexOf(t.code);
        // A code without an entry gives -1, which at() must not be given, so the test stops here
        // in that case.
        ASSERT_GE(index, 0);
        EXPECT_EQ(list.at(index).caption.toStdString(), std::string(t.caption));
    }
    for (const ProjectionEntry &e : list) {
        EXPECT_EQ(e.caption.size(), 40) << e.code;
        // The caption alone leads back to its code, so code that holds only the displayed text can
        // still find the entry.
        EXPECT_EQ(projectionCodeOfCaption(e.caption), e.code);
    }
    // States in alphabetical order, the territories last, not the codes.
    EXPECT_EQ(projectionIndexOf(101), 37);
    // 5001 stands at 39, ten places before 201, so a search that took the codes for ascending
    // would miss entries.
    EXPECT_EQ(projectionIndexOf(5001), 39);
    EXPECT_EQ(projectionIndexOf(201), 49);
    EXPECT_EQ(projectionIndexOf(5400), 170);
    // 37 falls in the gap between 36 and 101. It is answered with -1, not with the nearest entry.
    EXPECT_EQ(projectionIndexOf(37), -1);
}

TEST(ProjectionList, ChoiceReadsBackEveryCodeAndRefusesUnknownOnes)
{
    // A new choice is UNKNOWN (0) on both sides and on NAD27. Later tests that leave the
    // projections alone build on these defaults.
    ProjectionChoice choice;
    EXPECT_EQ(choice.sourceProjection(), 0);
    EXPECT_EQ(choice.targetProjection(), 0);
    EXPECT_EQ(choice.datum(), QStringLiteral("NAD27"));
    for (const ProjectionEntry &e : projectionList()) {
        choice.setSourceProjection(e.code);
        choice.setTargetProjection(e.code);
        EXPECT_EQ(choice.sourceProjection(), e.code);
        EXPECT_EQ(choice.targetProjection(), e.code);
    }
    // A valid code other than the default is set first, so that the check after the loop can tell
    // a kept value from one reset to 0.
    choice.setSourceProjection(5300);
    for (int bad : {37, -1, 100, 5500}) {
        try {
            choice.setSourceProjection(bad);
            // Reached only when the setter accepts the code. A refusal has to be a QuarnError
            // carrying number 5.
            ADD_FAILURE() << bad;
        } catch (const QuarnError &error) {
            EXPECT_EQ(error.number(), 5);
        }
    }
    EXPECT_EQ(choice.sourceProjection(), 5300);
    choice.setDatum(QStringLiteral("NAD83"));
    EXPECT_EQ(choice.datum(), QStringLiteral("NAD83"));
    // Unlike a bad projection, a bad datum is ignored without an exception. The comparison is
    // case-sensitive, so "nad27" leaves NAD83 in place.
    choice.setDatum(QStringLiteral("nad27"));
    EXPECT_EQ(choice.datum(), QStringLiteral("NAD83"));
    choice.setDatum(QStringLiteral("NAD27"));
    EXPECT_EQ(choice.datum(), QStringLiteral("NAD27"));
}

// The check looks only at whether one side is 0 while the other is not. Two unknowns pass, since 0
// to 0 needs no reprojection, and so do two equal known zones such as 15 and 15. An empty string
// means accepted.
TEST(MapTargetCheck, RefusesExactlyOneUnknownProjection)
{
    const struct
    {
        int source, target;
        bool refused;
    } cases[] = {{0, 0, false}, {0, 15, true}, {15, 0, true}, {15, 16, false}, {15, 15, false}, {1501, 101, false}};
    for (const auto &c : cases) {
        ProjectionChoice p;
        p.setSourceProjection(c.source);
        p.setTargetProjection(c.target);
        EXPECT_EQ(checkMapTarget(p), c.refused ? QStringLiteral("Projections may not be set to 'UNKNOWN'") : QString())
            << c.source << " " << c.target;
    }
}

namespace {

// Gives each test its own temporary folder, deleted with the fixture, and two helpers that fill it
// with index files and pictures.
class BmiFiles : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path() const { return dir.path(); }
    // Opening with WriteOnly empties an existing file, so a test can write the same name again and
    // again. A failed ASSERT leaves only this helper, not the test that called it.
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The suffix of the name decides the format in which QImage saves the picture.
    void picture(const QString &name, int w, int h)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::white);
        ASSERT_TRUE(image.save(dir.filePath(name)));
    }
};

} // namespace

TEST_F(BmiFiles, RegionsPictureAndCaption)
{
    picture(QStringLiteral("state.png"), 300, 200);
    picture(QStringLiteral("second.png"), 320, 240);
    // Only these two of the map files named below exist. That is enough, because just the fifth
    // name of a region is looked up in the folder.
    write(QStringLiteral("d2.bbm"), "x");
    write(QStringLiteral("e5.bbm"), "x");
    // The first line is the caption and the others are told apart by their first field. The line
    // with gone.bbm ends in a bare carriage return, which ends a line as well as the pair does.
    // "img" in small letters and " MAP" with a leading blank are not recognised, and so are
    // skipped without failing the index.
    write(QStringLiteral("state.bmi"),
          "Minnesota BBM Maps\r\n"
          "IMG,state.png\r\n"
          "MAP,AREA1,10,100,90,20\r\n"
          "FIL,100, 150 ,180.5,60,a1.bbm,,b2.bbm,c3.bbm,d2.bbm\r\n"
          "FIL,200,150,280,60,a1.bbm,b2.bbm,c3.bbm,d4.bbm,e5.bbm,extra\r\n"
          "FIL,1,2,3,4,a,b,c,d,gone.bbm\r"
          "img,ignored.png\r\n"
          " MAP,X,1,2,3,4\r\n"
          "IMG,second.png\r\n");
    const std::optional<BmiIndex> index = readBmiIndex(path(), QStringLiteral("state.bmi"));
    ASSERT_TRUE(index);
    EXPECT_EQ(index->caption, QStringLiteral("Minnesota BBM Maps"));
    // Of several IMG lines the last one counts.
    EXPECT_EQ(index->picture, path() + QStringLiteral("/second.png"));
    ASSERT_EQ(index->Regions.size(), 4);
    const Selector &map = index->Regions[0];
    EXPECT_EQ(map.Command, QStringLiteral("MAP"));
    EXPECT_EQ(map.Tag, QStringLiteral("AREA1"));
    EXPECT_EQ(map.LLx, 10);
    EXPECT_EQ(map.URy, 20);
    // Two commas in a row leave four names; the fifth, present, counts.
    const Selector &fil = index->Regions[1];
    EXPECT_EQ(fil.Command, QStringLiteral("FIL"));
    EXPECT_EQ(fil.LLy, 150); // blanks around a corner
    EXPECT_EQ(fil.URx, 180); // 180.5 rounds to the even neighbour
    // a1.bbm, b2.bbm and c3.bbm do not exist in the folder and are listed all the same; "NONE" in
    // File5 is left out of the list.
    EXPECT_EQ(regionFiles(fil), (QStringList{"a1.bbm", "b2.bbm", "c3.bbm", "d2.bbm"}));
    EXPECT_EQ(fil.File5, QStringLiteral("NONE"));
    // e5.bbm exists and is kept; the field after it, "extra", is ignored.
    EXPECT_EQ(index->Regions[2].File5, QStringLiteral("e5.bbm"));
    EXPECT_EQ(index->Regions[3].File5, QStringLiteral("NONE")); // absent from the folder

    // Clicks: edges count, the first region wins, an empty spot does nothing.
    EXPECT_EQ(regionAt(index->Regions, 10, 20), &index->Regions[0]);
    EXPECT_EQ(regionAt(index->Regions, 90, 100), &index->Regions[0]);
    EXPECT_EQ(regionAt(index->Regions, 2, 3), nullptr); // FIL,1,2,3,4 stands upside down: never hit
    EXPECT_EQ(regionAt(index->Regions, 95, 50), nullptr);
    EXPECT_EQ(regionAt(index->Regions, 150, 100), &index->Regions[1]);
}

TEST_F(BmiFiles, OddFilesLoadOrFailAsTheFormatSays)
{
    picture(QStringLiteral("p.png"), 10, 10);
    // A bare line feed does not end a line, so the second text is one long caption and its IMG and
    // MAP are never read. A single bad line makes the whole index fail: FIL needs four file names
    // at least, and 3000000000 exceeds the largest 32-bit corner, 2147483647.
    const struct
    {
        const char *bytes;
        bool loads;
        int regions;
    } cases[] = {
        {"Only a caption", true, 0},
        {"Line feeds alone\nIMG,p.png\nMAP,A,1,2,3,4\n", true, 0}, // one caption line
        {"C\rMAP,A,1,2,3,4\r\r", false, 0},                        // an empty line after the regions
        {"C\r,,,\r", false, 0},                                    // commas only
        {"C\rMAP,A,1,2,3\r", false, 0},                            // too few fields
        {"C\rFIL,1,2,3,4,a,b,c\r", false, 0},
        {"C\rMAP,A,one,2,3,4\r", false, 0},                        // a corner that is no number
        {"C\rMAP,A,3000000000,2,3,4\r", false, 0},                 // beyond 32 bits
        {"C\rIMG,missing.png\r", false, 0},                        // a picture that cannot be loaded
        {"C\rMAP,A,9,1,1,9\r", true, 1},                           // a box that can never be hit
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes);
        write(QStringLiteral("i.bmi"), c.bytes);
        const std::optional<BmiIndex> index = readBmiIndex(path(), QStringLiteral("i.bmi"));
        EXPECT_EQ(index.has_value(), c.loads);
        if (index) {
            EXPECT_EQ(index->Regions.size(), c.regions);
            // The grid from 0 to 10 covers the corners 9,1 and 1,9 of the last case with a margin,
            // so no spot in or around that box is hit.
            for (int x = 0; x <= 10; ++x)
                for (int y = 0; y <= 10; ++y)
                    EXPECT_EQ(regionAt(index->Regions, x, y), nullptr);
        }
    }
}

namespace {

// Sets up a source folder "cd" with five small maps, an empty "work" folder as target and a region
// that names four of the maps. The target's projections keep their defaults, which are equal, so a
// fetch copies unless a test sets them apart.
class RegionFetch : public BaseMapTools
{
protected:
    void SetUp() override
    {
        BaseMapTools::SetUp();
        QDir(mDir.path()).mkpath(QStringLiteral("cd"));
        QDir(mDir.path()).mkpath(QStringLiteral("work"));
        for (int i = 1; i <= 5; ++i) {
            // The first coordinate differs by i from map to map, so comparing bytes also shows up
            // a file copied under the wrong name.
            BbmWriter w;
            w.projection = 15;
            w.addLine({{70000000 + i, 450000000}, {70010000, 450010000}});
            w.x1 = 70000000, w.y1 = 450000000, w.x2 = 70010000, w.y2 = 450010000;
            w.write(file(QStringLiteral("cd/m%1.bbm").arg(i)));
        }
        region.Command = QStringLiteral("FIL");
        region.File1 = QStringLiteral("m1.bbm");
        region.File2 = QStringLiteral("m2.bbm");
        region.File3 = QStringLiteral("m3.bbm");
        region.File4 = QStringLiteral("m4.bbm");
        // "NONE" stands for no fifth file, as the index reader writes it.
        region.File5 = QStringLiteral("NONE");
        target.TargetPath = file(QStringLiteral("work"));
    }
    Selector region;
    MapTargetValues target;
};

} // namespace

TEST_F(RegionFetch, EqualProjectionsCopyTheFilesReplacingOlderOnes)
{
    // QFile::copy does not overwrite, so a target that already exists takes an extra step in the
    // fetch. This file makes sure that step is run.
    QFile old(file(QStringLiteral("work/m2.bbm")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("older");
    old.close();
    mPrompter.expectMessage(QStringLiteral("Copy Complete"), QStringLiteral("File Copy Complete!"), MsgButtons::Ok,
                            MsgIcon::Information, MsgAnswer::Ok);
    EXPECT_TRUE(fetchRegionFiles(mPrompter, mRunner, region, file(QStringLiteral("cd")), target));
    for (int i = 1; i <= 4; ++i) {
        QFile a(file(QStringLiteral("cd/m%1.bbm").arg(i))), b(file(QStringLiteral("work/m%1.bbm").arg(i)));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly));
        ASSERT_TRUE(b.open(QIODevice::ReadOnly));
        EXPECT_EQ(a.readAll(), b.readAll()) << i;
    }
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("work/m5.bbm")))); // four files: exactly four
    // A fifth file is taken too.
    region.File5 = QStringLiteral("m5.bbm");
    // The missing file comes first in the region, which shows that one failure makes the result
    // false but does not stop the files after it.
    region.File1 = QStringLiteral("lost.bbm");
    mPrompter.expectMessage(QStringLiteral("Copy Failed"),
                            file(QStringLiteral("cd/lost.bbm")) + QStringLiteral(" could not be copied to ")
                                + file(QStringLiteral("work/lost.bbm")) + QStringLiteral("."),
                            MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
    EXPECT_FALSE(fetchRegionFiles(mPrompter, mRunner, region, file(QStringLiteral("cd")), target));
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("work/m5.bbm"))));
}

TEST_F(RegionFetch, ANameThatLeadsOutOfTheFoldersIsNotFollowed)
{
    // An index that names a file beside its folder, to go beside the target
    // folder: neither copied nor reprojected there; the region's other files are.
    ASSERT_TRUE(QFile::copy(file(QStringLiteral("cd/m2.bbm")), file(QStringLiteral("m2.bbm"))));
    // The target lies one folder deeper, so that a name followed out of it would land in "work",
    // where the test can look for it.
    QDir(mDir.path()).mkpath(QStringLiteral("work/deep"));
    target.TargetPath = file(QStringLiteral("work/deep"));
    region.File2 = QStringLiteral("../m2.bbm");
    // The same name is tried on both paths: 15 to 15 copies, 15 to 16 reprojects.
    for (const auto &[from, to] : {std::pair{15, 15}, std::pair{15, 16}}) {
        target.projections.setSourceProjection(from);
        target.projections.setTargetProjection(to);
        mPrompter.expectMessage(QStringLiteral("Copy Failed"),
                                file(QStringLiteral("cd/../m2.bbm")) + QStringLiteral(" could not be copied to ")
                                    + file(QStringLiteral("work/deep/../m2.bbm")) + QStringLiteral("."),
                                MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
        EXPECT_FALSE(fetchRegionFiles(mPrompter, mRunner, region, file(QStringLiteral("cd")), target));
        // Each pass has to use up its own box before the next pass queues another.
        EXPECT_TRUE(mPrompter.allPlayed());
        EXPECT_FALSE(QFile::exists(file(QStringLiteral("work/m2.bbm"))));
        EXPECT_EQ(QDir(file(QStringLiteral("work/deep"))).entryList(QDir::Files),
                  (QStringList{"m1.bbm", "m3.bbm", "m4.bbm"}));
    }
}

TEST_F(RegionFetch, DifferentProjectionsReprojectEachFileAndSayNothing)
{
    target.projections.setSourceProjection(15);
    target.projections.setTargetProjection(16);
    EXPECT_TRUE(fetchRegionFiles(mPrompter, mRunner, region, file(QStringLiteral("cd")), target));
    // Success is silent here, whereas a plain copy ends with its "Copy Complete" box.
    EXPECT_TRUE(mPrompter.records().isEmpty());
    for (int i = 1; i <= 4; ++i) {
        QFile f(file(QStringLiteral("work/m%1.bbm").arg(i)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The projection of a BBM map is the little-endian 32-bit word at offset 260, so the new
        // zone has been written into the map itself.
        EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 260), 16) << i;
    }
}
