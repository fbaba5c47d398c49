// Highlighting single search matches on the map: each kind of row drawn in
// its highlight look and drawn back in its normal look, the "% error"
// criteria, and the rows a search cannot reach.

#include "results/display/SearchHighlight.h"

#include "ImageProbe.h"
#include "ScriptedPrompter.h"
#include "db/Database.h"
#include "db/NewDatabase.h"
#include "elements/ElementDraw.h"
#include "view/PictureBox.h"
#include "view/VGraphGDI.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace quarn;
using namespace quarn::test;

TEST(ErrorCriterion, ComparisonsAndBetweenExcludesBounds)
{
    const struct
    {
        const char *criterion;
        double value;
        bool meets;
    } cases[] = {{">=5", 5, true},  {">=5", 4.99, false}, {">5", 6, true},   {">5", 3, false},
                 {"<=2", 2, true},  {"<2", 2, false},     {"=1.5", 1.5, true}, {"=1.5", 1, false},
                 {" BETWEEN 1 AND 5", 1, false}, {" BETWEEN 1 AND 5", 5, false}, {" BETWEEN 1 AND 5", 3, true},
                 {"QuarnLabel", 3, false}};
    for (const auto &c : cases)
        EXPECT_EQ(meetsErrorCriterion(QString::fromLatin1(c.criterion), c.value), c.meets)
            << c.criterion << " " << c.value;
    EXPECT_ANY_THROW(meetsErrorCriterion(QStringLiteral(" BETWEEN a AND 5"), 3));
}

namespace {

constexpr QRgb kRed = 0xFF0000u;
constexpr QRgb kYellow = 0xFFFF00u;
constexpr QRgb kWhite = 0xFFFFFFu;

QRgb rgbOf(ColorRef c)
{
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)) & 0x00FFFFFFu;
}

} // namespace

class HighlightProject : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ScriptedPrompter creation;
        ASSERT_TRUE(DBNewDatabase(dir.filePath(QStringLiteral("p.qrn")), NewDatabaseSettings(), creation));
        db = Database::open(dir.filePath(QStringLiteral("p.qrn")));
        for (const char *sql : {
                 "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (11, -1, 0, 150, 150)",
                 "INSERT INTO Wells (VID, Label, Radius) VALUES (11, 'O''Brien', 0.3)",
                 "INSERT INTO WLResults (Label, QuarnLabel, X, Y, Radius, SpecifiedHead, Discharge, Head) VALUES ('O''Brien', 'WL_000011', 0, 0, 0.3, 0, 1, 1)",
                 "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (1, 5, 1, 10, 10), (2, 5, 2, 60, 10), (3, 5, 3, 60, 60)",
                 "INSERT INTO Polygons (PID, Closed) VALUES (5, 1)",
                 "INSERT INTO Inhomogeneities (PID, Label, Color) VALUES (5, 'Zone', 16711680)",
                 "INSERT INTO INResults (Label, QuarnLabel, Conductivity, BottomElev, ExtractRate, Porosity, "
                 "DomainArea, AvgPotJump, X1, Y1, XC, YC, StrPotJumpNode, ParabStrPotJump, RealStrExtrNode, "
                 "ImagStrExtrNode, RealStrExtrCntr, Tfac, DeltaPNode, DeltaPCntr) "
                 "VALUES ('Zone', 'IN_000005_0001', 0, 0, 0, 0, 0, 0, 10, 10, 35, 10, 0, 0, 0, 0, 0, 0, 6, 4)",
                 "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (21, 7, 1, 20, 120), (22, 7, 2, 180, 120)",
                 "INSERT INTO Polygons (PID, Closed) VALUES (7, 0)",
                 "INSERT INTO LinesinkStrings (PID, Label, HeadSpecified, Drain) VALUES (7, 'River', 1, 1)",
                 "INSERT INTO LSResults (Label, QuarnLabel, X1, Y1, X2, Y2, SpecifiedHead, Discharge, CalculatedHead, "
                 "Resistance) VALUES ('River', 'LS_000007_0001', 20, 120, 180, 120, 1, 1, 1, 0)",
                 "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (31, -1, 0, 100, 60)",
                 "INSERT INTO TestPoints (VID, Label, Type, ObsHead) VALUES (31, 'P1', 'Piezometer', 10)",
                 "INSERT INTO TPResults (Label, VID, ObsHead, ModelHead, Difference, X, Y, Type) "
                 "VALUES ('P1', 31, 10, 12, 2, 100, 60, 'Piezometer')"})
            db.execute(QString::fromLatin1(sql));
        box = std::make_unique<PictureBox>(QSize(200, 200));
        box->clear();
        ASSERT_EQ(gdi.vgGDIInitObject(*box, window, false, 0), 0);
    }

    ElementDrawContext ctx()
    {
        return ElementDrawContext{gdi, db, prompter, display, 1.0, window, rgbColor(255, 255, 255)};
    }

    static SearchQuery query(const char *table, const char *where, const QString &criterion = QString(),
                             bool results = false)
    {
        SearchQuery q;
        q.table = QString::fromLatin1(table);
        q.sql = QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY rowid").arg(q.table, QString::fromLatin1(where));
        q.secondCriterion = criterion;
        q.resultsQuery = results;
        return q;
    }

    bool highlight(const SearchQuery &q, const char *category, bool selected, int index = 0)
    {
        return searchHighlight(ctx(), q, QString::fromLatin1(category), index, selected);
    }

    QRgb at(double x, double y)
    {
        box->endPainting();
        const QPoint p = gdi.vgGDIWorldToDevice(x, y);
        return pixel(box->image(), p.x(), p.y());
    }
    int count(QRgb colour)
    {
        box->endPainting();
        int n = 0;
        for (int y = 0; y < box->image().height(); ++y)
            for (int x = 0; x < box->image().width(); ++x)
                n += pixel(box->image(), x, y) == colour;
        return n;
    }
    QRect painted()
    {
        box->endPainting();
        return paintedRect(box->image());
    }
    void clear()
    {
        box->clear();
    }

    QTemporaryDir dir;
    Database db;
    ScriptedPrompter prompter;
    VGraphGDI gdi{prompter};
    std::unique_ptr<PictureBox> box;
    WorldWindow window{0, 200, 200, 0};
    ElementDisplay display;
};

// A line-sink result segment: yellow with end markers in the highlight
// colour while selected; drawn back in its kind's colour (a drain's) with the
// markers erased.
TEST_F(HighlightProject, LinesinkSegmentYellowWithMarkersThenItsKindColour)
{
    const SearchQuery q = query("LSResults", "1", QString(), true);
    ASSERT_TRUE(highlight(q, "Linesinks", true));
    EXPECT_EQ(at(100, 120), kYellow);
    EXPECT_EQ(at(20, 120), kRed);
    EXPECT_EQ(at(180, 120), kRed);

    ASSERT_TRUE(highlight(q, "Linesinks", false));
    EXPECT_EQ(at(100, 120), rgbOf(paletteColor(6)));
    EXPECT_EQ(count(kRed), 0);
    EXPECT_EQ(count(kYellow), 0);
    EXPECT_EQ(linesinkSegmentColor(db, QStringLiteral("Linesink Strings (Stream)"), QStringLiteral("River")),
              rgbColor(255, 26, 209));
    EXPECT_EQ(linesinkSegmentColor(db, QStringLiteral("Linesink Strings (All)"), QStringLiteral("River")),
              paletteColor(6));
}

// The result rows of inhomogeneities: a label search shows the whole segment
// in red, a "% error" search only the markers of the points that meet it.
TEST_F(HighlightProject, InhomogeneityResultsByLabelAndByError)
{
    ASSERT_TRUE(highlight(query("INResults", "1", QStringLiteral("QuarnLabel"), true), "Inhomogeneities", true));
    EXPECT_EQ(at(22, 10), kRed);
    EXPECT_EQ(at(55, 10), kRed); // to the far end: vertex, centre and beyond
    EXPECT_TRUE(highlight(query("INResults", "1", QStringLiteral("QuarnLabel"), true), "Inhomogeneities", false));
    EXPECT_EQ(at(22, 10), rgbOf(ColorRef(16711680)));

    clear();
    ASSERT_TRUE(highlight(query("INResults", "1", QStringLiteral(">=5"), true), "Inhomogeneities", true));
    EXPECT_EQ(at(10, 10), kRed);  // the vertex error 6 passes
    EXPECT_EQ(at(35, 10), kWhite); // the centre's 4 does not
    EXPECT_EQ(at(22, 10), kWhite); // markers only
    clear();
    ASSERT_TRUE(highlight(query("INResults", "1", QStringLiteral(">10"), true), "Inhomogeneities", true));
    EXPECT_TRUE(painted().isNull());
}

// Element rows go through the elements' own drawing: highlight colour while
// selected, the row's colour when drawn back.
TEST_F(HighlightProject, InhomogeneityElementThroughItsOwnDrawing)
{
    const SearchQuery q = query("Inhomogeneities", "Label LIKE 'Z%'");
    ASSERT_TRUE(highlight(q, "Inhomogeneities", true));
    EXPECT_EQ(at(35, 10), kRed);
    EXPECT_EQ(at(60, 35), kRed);
    ASSERT_TRUE(highlight(q, "Inhomogeneities", false));
    EXPECT_EQ(at(35, 10), rgbOf(ColorRef(16711680)));
    EXPECT_EQ(count(kRed), 0);
}

// A well is found by its label, from its element row and from its result row
// alike, and highlighted where its vertex is.
TEST_F(HighlightProject, WellFoundByItsLabelFromElementAndResultRows)
{
    const struct
    {
        SearchQuery query;
    } cases[] = {{query("Wells", "Label = 'O''Brien'")}, {query("WLResults", "QuarnLabel LIKE 'WL%'", {}, true)}};
    for (const auto &c : cases) {
        clear();
        ASSERT_TRUE(highlight(c.query, "Wells", true)) << c.query.table.toStdString();
        const QRect r = painted();
        ASSERT_FALSE(r.isNull()) << c.query.table.toStdString();
        EXPECT_TRUE(r.contains(gdi.vgGDIWorldToDevice(150, 150))) << c.query.table.toStdString();
        EXPECT_GT(count(kRed), 0) << c.query.table.toStdString();
        ASSERT_TRUE(highlight(c.query, "Wells", false));
        EXPECT_EQ(count(kRed), 0) << c.query.table.toStdString();
    }
}

// A test point is drawn by the test points' own routine; with a valid
// solution from its result row.
TEST_F(HighlightProject, TestPointThroughItsOwnDrawing)
{
    for (const bool valid : {false, true}) {
        clear();
        display.validSolution = valid;
        const SearchQuery q = valid ? query("TPResults", "Type = 'Piezometer'", {}, true)
                                    : query("TestPoints", "Type = 'Piezometer'");
        ASSERT_TRUE(highlight(q, "Piezometers", true));
        const QRect r = painted();
        ASSERT_FALSE(r.isNull()) << valid;
        EXPECT_TRUE(r.contains(gdi.vgGDIWorldToDevice(100, 60))) << valid;
        EXPECT_GT(count(kRed), 0) << valid;
    }
    EXPECT_TRUE(prompter.records().isEmpty());
}

// A search the tables cannot answer (a column the tables lack) and an entry
// beyond the rows draw nothing and raise nothing; a row whose element is gone
// raises, for the caller's box.
TEST_F(HighlightProject, RowsBeyondReachDrawNothingAndAMissingElementRaises)
{
    EXPECT_FALSE(highlight(query("Wells", "PercentError > 5"), "Wells", true));
    EXPECT_FALSE(highlight(query("Wells", "1"), "Wells", true, 1));
    EXPECT_TRUE(painted().isNull());
    db.execute(QStringLiteral("DELETE FROM Wells"));
    EXPECT_ANY_THROW(highlight(query("WLResults", "1", {}, true), "Wells", true));
}
