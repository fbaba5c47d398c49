#include "view/ProjectExtents.h"

#include "NewProjectFixture.h"

namespace quarn {
namespace {

class ProjectExtentsTest : public test::NewProjectFixture
{
protected:
    void addPoint(double x, double y)
    {
        db.execute(QStringLiteral("INSERT INTO Vertices (PID, Seq, X, Y) VALUES (-1, 0, ?, ?)"), {x, y});
    }

    MapPoint storedOrigin()
    {
        const QVariantList row = db.firstRow(QStringLiteral("SELECT SOLVERX0, SOLVERY0 FROM Model"));
        return MapPoint{row.at(0).toDouble(), row.at(1).toDouble()};
    }

    const WorldWindow view{-100, 100, 100, -100};
};

// The origin in the Model row is the one the valid solution was computed
// under: the continued solve, the regrid, the result drawing and the result
// exports all convert with it.  A point added after the solve (a particle or a
// test point beyond the elements) followed by Zoom Extents, or a base map
// added, must not move it, or every result would be drawn and recomputed
// shifted by the difference.
TEST_F(ProjectExtentsTest, MapCheckKeepsTheOriginOfAValidSolution)
{
    addPoint(1000, 2000); // a well
    ExtentsResult r = checkMapExtents(db, view, std::nullopt, false, false);
    EXPECT_EQ(r.origin.X, 999.0);
    EXPECT_EQ(storedOrigin().X, 999.0);
    EXPECT_EQ(storedOrigin().Y, 1999.0);

    addPoint(500, 1500); // a particle start, after the solve
    struct Case
    {
        const char *what;
        bool suppressTranslation;
        std::optional<WorldWindow> baseMaps;
    };
    const Case cases[] = {
        {"zoom extents", false, std::nullopt},
        {"coordinate translation suppressed", true, std::nullopt},
        {"a base map added", false, WorldWindow{0, 3000, 3000, 0}},
    };
    for (const Case &c : cases) {
        r = checkMapExtents(db, view, c.baseMaps, c.suppressTranslation, true);
        EXPECT_EQ(storedOrigin().X, 999.0) << c.what;
        EXPECT_EQ(storedOrigin().Y, 1999.0) << c.what;
        // The map still zooms to everything there is.
        EXPECT_EQ(r.extents.X1, c.baseMaps ? 0.0 : 500.0) << c.what;
        EXPECT_EQ(r.extents.Y1, c.baseMaps ? 0.0 : 1500.0) << c.what;
        EXPECT_EQ(r.extents.X2, c.baseMaps ? 3000.0 : 1000.0) << c.what;
    }

    // Without a valid solution the check stores the origin of the data.
    r = checkMapExtents(db, view, std::nullopt, false, false);
    EXPECT_EQ(storedOrigin().X, 500.0);
    EXPECT_EQ(storedOrigin().Y, 1500.0);
    r = checkMapExtents(db, view, std::nullopt, true, false);
    EXPECT_EQ(storedOrigin().X, 0.0);
    EXPECT_EQ(storedOrigin().Y, 0.0);
}

} // namespace
} // namespace quarn
