/*
 * Checks the particle grid from the pure layout to the stored and drawn particles.
 * particleGridPoints turns a rectangle and the count as typed into points, or throws a numbered
 * error. ModelAddParticleGrid refuses a rectangle without area, asks the dialog, lays out the
 * grid, writes it and draws it, and marks the pathlines stale through the hooks. The tests stand
 * in for the dialog with a lambda and count the hook calls, which shows how far each path got.
 */
#include "elements/ParticleGrid.h"

#include "ElementFixture.h"
#include "base/QuarnError.h"

#include <cmath>

namespace quarn {
namespace {

using ParticleGrids = test::ElementFixture;

// Sets the corners by name, so the result does not depend on the order of the struct's members.
WorldWindow rect(double x1, double y1, double x2, double y2)
{
    WorldWindow w;
    w.X1 = x1;
    w.Y1 = y1;
    w.X2 = x2;
    w.Y2 = y2;
    return w;
}

QList<QPointF> pointsOf(const QList<MapPoint> &points)
{
    QList<QPointF> out;
    for (const MapPoint &p : points)
        out << QPointF(p.X, p.Y);
    return out;
}

TEST(ParticleGridLayout, RowsRiseFromTheLowerLeftCorner)
{
    struct Case
    {
        WorldWindow rectangle;
        const char *count;
        // The spacing is the square root of area over count, and each row is filled up to and
        // including the right edge before the next begins. For 100 by 100 and a count of 4 it is
        // 50, so three points fit in the bottom row and the fourth starts the second. With 2.5 the
        // spacing is about 63.2 and two points are placed; with 3.5 it is about 53.5 and four are
        // placed.
        QList<QPointF> expected;
    } const cases[] = {
        {rect(0, 0, 100, 100), "4", {{0, 0}, {50, 0}, {100, 0}, {0, 50}}},
        {rect(0, 0, 100, 100), "1", {{0, 0}}},
        {rect(0, 0, 200, 100), "2", {{0, 0}, {100, 0}}},
        {rect(0, 0, 100, 100), " 9 ", {{0, 0}, {100.0 / 3, 0}, {200.0 / 3, 0}, {100, 0}, {0, 100.0 / 3},
                                        {100.0 / 3, 100.0 / 3}, {200.0 / 3, 100.0 / 3}, {100, 100.0 / 3},
                                        {0, 200.0 / 3}}},
        // A half rounds to the even count; the spacing uses the count as entered.
        {rect(0, 0, 100, 100), "2.5", {{0, 0}, {std::sqrt(10000 / 2.5), 0}}},
        {rect(0, 0, 100, 100), "3.5", {{0, 0}, {std::sqrt(10000 / 3.5), 0}, {0, std::sqrt(10000 / 3.5)},
                                        {std::sqrt(10000 / 3.5), std::sqrt(10000 / 3.5)}}},
        // A flat rectangle puts every particle in the bottom row.
        {rect(10, 5, 1010, 6), "3", {{10, 5}, {10 + std::sqrt(1000 / 3.0), 5}, {10 + 2 * std::sqrt(1000 / 3.0), 5}}},
    };
    for (const Case &c : cases) {
        const QList<QPointF> got = pointsOf(particleGridPoints(c.rectangle, QString::fromLatin1(c.count)));
        ASSERT_EQ(got.size(), c.expected.size()) << c.count;
        for (qsizetype i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x(), c.expected[i].x(), 1e-9) << c.count << " #" << i;
            EXPECT_NEAR(got[i].y(), c.expected[i].y(), 1e-9) << c.count << " #" << i;
        }
    }
}

TEST(ParticleGridLayout, RefusesWhatCannotBeLaidOut)
{
    struct Case
    {
        WorldWindow rectangle;
        const char *count;
        // Expected error numbers: 11 when the count or the area is zero, 5 for a negative count,
        // 13 for text that is no usable number, which includes the empty text and "inf", and 6 for
        // more than 10000 particles.
        int error;
    } const cases[] = {
        {rect(0, 0, 100, 100), "0", 11},      {rect(0, 0, 100, 100), "-4", 5},
        {rect(0, 0, 100, 100), "four", 13},   {rect(0, 0, 100, 100), "", 13},
        {rect(0, 0, 0, 100), "4", 11},        {rect(0, 0, 100, 0), "4", 11},
        {rect(0, 0, 100, 100), "10001", 6},   {rect(0, 0, 100, 100), "1e300", 6},
        {rect(0, 0, 100, 100), "inf", 13},
    };
    for (const Case &c : cases) {
        try {
            particleGridPoints(c.rectangle, QString::fromLatin1(c.count));
            // Reached only if nothing was thrown, which is itself the failure.
            ADD_FAILURE() << c.count;
        } catch (const QuarnError &e) {
            EXPECT_EQ(e.number(), c.error) << c.count;
        }
    }
    // The limit is inclusive: 10000 still works and 10001 does not.
    EXPECT_EQ(particleGridPoints(rect(0, 0, 100, 100), QStringLiteral("10000")).size(), 10000);
}

TEST_F(ParticleGrids, GridIsWrittenWithTheDialogsOptions)
{
    int pathsStale = 0;
    ElementEditHooks hooks;
    hooks.invalidatePaths = [&] { ++pathsStale; };
    // A call to this hook fails the test at once.
    hooks.invalidateSolution = [] { ADD_FAILURE() << "a grid leaves the solution valid"; };
    ParticleGridEntry seen;
    QString countText = QStringLiteral("7");
    // Stands in for the user: it keeps the preset it was offered for checking below, and answers
    // with other options and a count of 4.
    const ParticleGridDialog dialog = [&](const ParticleGridEntry &preset) {
        seen = preset;
        ParticleGridEntry e;
        e.options = ParticleProperties{0, 0, 42.5};
        e.count = QStringLiteral("4");
        return std::optional<ParticleGridEntry>(e);
    };
    // The count text is passed in to fill the dialog and is overwritten with the accepted entry,
    // so 7 becomes 4 and would be offered next time.
    EXPECT_EQ(ModelAddParticleGrid(ctx(), rect(20, 20, 120, 120), countText, dialog, hooks), 4);
    // The dialog opens forward, from the top, at 0, with the count box as it was.
    EXPECT_EQ(seen.options, (ParticleProperties{1, 1, 0.0}));
    EXPECT_EQ(seen.count, QStringLiteral("7"));
    EXPECT_EQ(countText, QStringLiteral("4"));
    EXPECT_EQ(count(QStringLiteral("Particles")), 4);
    // MAX is used where the preset was 1, so a single particle that had kept it would show.
    EXPECT_EQ(db.firstRow(QStringLiteral("SELECT MIN(Forward), MAX(SatdThick), MIN(Elevation) FROM Particles")),
              (QVariantList{0, 0, 42.5}));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Vertices WHERE PID = -1 AND Seq = 0")).toInt(), 4);
    EXPECT_EQ(pathsStale, 1);
    // The spacing is 50 from (20, 20), which puts the second particle at (70, 20).
    EXPECT_EQ(at(70, 20), rgb(128, 0, 0)); // drawn at once

    // Cancel adds nothing, but the pathlines are still marked stale.
    EXPECT_EQ(ModelAddParticleGrid(ctx(), rect(0, 0, 10, 10), countText, [](const ParticleGridEntry &) {
        return std::optional<ParticleGridEntry>();
    }, hooks), 0);
    EXPECT_EQ(count(QStringLiteral("Particles")), 4);
    EXPECT_EQ(pathsStale, 2);
}

TEST_F(ParticleGrids, ABadCountShowsTwoBoxesAndAddsNothing)
{
    int pathsStale = 0;
    ElementEditHooks hooks;
    hooks.invalidatePaths = [&] { ++pathsStale; };
    struct Case
    {
        const char *count;
        QString description;
    } const cases[] = {
        {"0", QStringLiteral("Division by zero")},
        {"20000", QStringLiteral("Too many particles: a particle grid holds at most 10000 particles.")},
    };
    for (const Case &c : cases) {
        QString countText;
        // Two boxes must appear in this order: the general failure box, then an untitled one with
        // the same description.
        expectFailureBox(QStringLiteral("ModelAddParticleGrid"), c.description);
        prompter.expectMessage(QString(), c.description);
        EXPECT_EQ(ModelAddParticleGrid(ctx(), rect(0, 0, 100, 100), countText, [&](const ParticleGridEntry &) {
            ParticleGridEntry e;
            e.count = QString::fromLatin1(c.count);
            return std::optional<ParticleGridEntry>(e);
        }, hooks), 0);
        EXPECT_TRUE(prompter.allPlayed());
    }
    // The layout fails before the first row is written, so neither table is touched, and the
    // pathlines stay valid, unlike after a cancel.
    EXPECT_EQ(count(QStringLiteral("Particles")), 0);
    EXPECT_EQ(count(QStringLiteral("Vertices")), 0);
    EXPECT_EQ(pathsStale, 0);
}

TEST_F(ParticleGrids, ARectangleWithoutAreaIsRefusedBeforeTheDialog)
{
    int pathsStale = 0;
    ElementEditHooks hooks;
    hooks.invalidatePaths = [&] { ++pathsStale; };
    // A single point, a horizontal line and an upright line: one side of zero length is enough for
    // a refusal.
    const WorldWindow rectangles[] = {rect(50, 50, 50, 50), rect(0, 50, 100, 50), rect(50, 0, 50, 100)};
    for (const WorldWindow &r : rectangles) {
        QString countText = QStringLiteral("4");
        prompter.expectMessage(QStringLiteral("Invalid Entry"),
                               QStringLiteral("Drag a rectangle on the map to hold the particle grid."), MsgButtons::Ok,
                               MsgIcon::None, MsgAnswer::Ok);
        // Set only if the dialog is opened. The lambda would return a valid count, so the refusal
        // can come only from the rectangle.
        bool shown = false;
        EXPECT_EQ(ModelAddParticleGrid(ctx(), r, countText, [&](const ParticleGridEntry &) {
            shown = true;
            ParticleGridEntry e;
            e.count = QStringLiteral("4");
            return std::optional<ParticleGridEntry>(e);
        }, hooks), 0);
        EXPECT_FALSE(shown);
        EXPECT_TRUE(prompter.allPlayed());
    }
    EXPECT_EQ(count(QStringLiteral("Particles")), 0);
    EXPECT_EQ(count(QStringLiteral("Vertices")), 0);
    EXPECT_EQ(pathsStale, 0);
}

} // namespace
} // namespace quarn
