// Highlighting single search matches: the figure of each kind of row, the
// "% error" criteria, and the inversion that a second drawing undoes exactly.

#include "results/display/SearchHighlight.h"

#include "ScriptedPrompter.h"
#include "db/Database.h"
#include "db/NewDatabase.h"
#include "view/PictureBox.h"
#include "view/VGraphGDI.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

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
                 "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (11, -1, 0, 20, 30)",
                 "INSERT INTO Wells (VID, Label, Radius) VALUES (11, 'O''Brien', 0.3)",
                 "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (1, 5, 1, 10, 10), (2, 5, 2, 60, 10), (3, 5, 3, 60, 60)",
                 "INSERT INTO Polygons (PID, Closed) VALUES (5, 1)",
                 "INSERT INTO Inhomogeneities (PID, Label) VALUES (5, 'Zone')",
                 "INSERT INTO INResults (Label, QuarnLabel, Conductivity, BottomElev, ExtractRate, Porosity, "
                 "DomainArea, AvgPotJump, X1, Y1, XC, YC, StrPotJumpNode, ParabStrPotJump, RealStrExtrNode, "
                 "ImagStrExtrNode, RealStrExtrCntr, Tfac, DeltaPNode, DeltaPCntr) "
                 "VALUES ('Zone', 'IN_000005_0001', 0, 0, 0, 0, 0, 0, 10, 10, 35, 10, 0, 0, 0, 0, 0, 0, 6, 4)",
                 "INSERT INTO LSResults (Label, QuarnLabel, X1, Y1, X2, Y2, SpecifiedHead, Discharge, CalculatedHead, "
                 "Resistance) VALUES ('River', 'LS_000007_0001', 0, 90, 80, 90, 1, 1, 1, 0)"})
            db.execute(QString::fromLatin1(sql));
    }

    static SearchQuery query(const char *table, const char *where, const QString &criterion = QString())
    {
        SearchQuery q;
        q.table = QString::fromLatin1(table);
        q.sql = QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY rowid").arg(q.table, QString::fromLatin1(where));
        q.secondCriterion = criterion;
        return q;
    }

    QTemporaryDir dir;
    Database db;
};

TEST_F(HighlightProject, FigureOfEachKindOfRow)
{
    const auto points = [](const std::vector<MapPoint> &line) {
        QStringList out;
        for (const MapPoint &p : line)
            out << QStringLiteral("%1,%2").arg(p.X).arg(p.Y);
        return out.join(QLatin1Char(' '));
    };
    HighlightFigure f = searchHighlightFigure(db, query("Wells", "Label = 'O''Brien'"), QStringLiteral("Wells"), 0);
    ASSERT_EQ(f.marks.size(), 1u);
    EXPECT_EQ(f.marks[0], (MapPoint{20, 30}));
    EXPECT_TRUE(searchHighlightFigure(db, query("Wells", "1"), QStringLiteral("Wells"), 1).marks.empty());

    f = searchHighlightFigure(db, query("Inhomogeneities", "1"), QStringLiteral("Inhomogeneities"), 0);
    ASSERT_EQ(f.lines.size(), 1u);
    EXPECT_EQ(points(f.lines[0]), QStringLiteral("10,10 60,10 60,60 10,10"));

    f = searchHighlightFigure(db, query("INResults", "1", QStringLiteral("QuarnLabel")),
                              QStringLiteral("Inhomogeneities"), 0);
    ASSERT_EQ(f.lines.size(), 1u);
    EXPECT_EQ(points(f.lines[0]), QStringLiteral("10,10 35,10 60,10"));
    EXPECT_TRUE(f.marks.empty());

    f = searchHighlightFigure(db, query("INResults", "1", QStringLiteral(">=5")), QStringLiteral("Inhomogeneities"), 0);
    EXPECT_EQ(points(f.lines.at(0)), QStringLiteral("10,10 35,10"));
    ASSERT_EQ(f.marks.size(), 1u); // the vertex error 6 passes, the centre's 4 does not
    EXPECT_EQ(f.marks[0], (MapPoint{10, 10}));
    f = searchHighlightFigure(db, query("INResults", "1", QStringLiteral(">10")), QStringLiteral("Inhomogeneities"), 0);
    EXPECT_TRUE(f.lines.empty() && f.marks.empty());

    f = searchHighlightFigure(db, query("LSResults", "1"), QStringLiteral("Linesinks"), 0);
    EXPECT_EQ(points(f.lines.at(0)), QStringLiteral("0,90 80,90"));
}

// A search the tables cannot answer (a "% error" search names a column the
// result tables lack) draws nothing and raises nothing.
TEST_F(HighlightProject, SearchThatCannotRunDrawsNothingSilently)
{
    HighlightFigure f;
    EXPECT_NO_THROW(f = searchHighlightFigure(db, query("Wells", "PercentError > 5"), QStringLiteral("Wells"), 0));
    EXPECT_TRUE(f.lines.empty());
    EXPECT_TRUE(f.marks.empty());
}

TEST_F(HighlightProject, InversionIsUndoneExactly)
{
    ScriptedPrompter prompter;
    VGraphGDI gdi{prompter};
    PictureBox box{QSize(120, 120)};
    WorldWindow window{.X1 = 0, .X2 = 100, .Y2 = 100, .Y1 = 0};
    ASSERT_EQ(gdi.vgGDIInitObject(box, window, false, 0), 0);
    // Something under the highlight, so that the inversion meets colours.
    const double x[2] = {0, 100};
    const double y[2] = {0, 100};
    gdi.vgGDIPolyline(x, y, 2, rgbColor(0, 0, 255), 4, 0);
    const QImage before = box.image().copy();

    HighlightFigure figure = searchHighlightFigure(db, query("Inhomogeneities", "1"), QString(), 0);
    figure.marks.push_back(MapPoint{20, 30});
    SearchHighlighter highlighter;
    const auto draw = [&] { invertHighlightFigure(gdi, box, figure); };
    EXPECT_FALSE(highlighter.setEntry(0, false, 1, draw)); // never drawn: nothing to erase
    EXPECT_EQ(box.image(), before);
    EXPECT_TRUE(highlighter.setEntry(0, true, 1, draw));
    EXPECT_NE(box.image(), before);
    EXPECT_FALSE(highlighter.setEntry(0, true, 1, draw)); // already drawn
    EXPECT_TRUE(highlighter.setEntry(0, false, 1, draw));
    EXPECT_EQ(box.image(), before);

    // After a redraw of the map nothing is drawn any more.
    EXPECT_TRUE(highlighter.setEntry(0, true, 1, draw));
    box.image() = before;
    EXPECT_FALSE(highlighter.setEntry(0, false, 2, draw));
    EXPECT_EQ(box.image(), before);
}
