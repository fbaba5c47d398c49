/*
 * Places single particles through ModelAddParticle, reads the rows back with SQL and probes canvas
 * pixels to see what was drawn. The placement takes the options by reference, asks the dialog
 * unless repeating mode is on, stores a vertex and a particle joined by VID, draws the mark and
 * reports through the hooks. A cancelled dialog has to leave tables, options, canvas and hooks
 * untouched.
 */
#include "elements/Particles.h"

#include "ElementFixture.h"

namespace quarn {
namespace {

using Particles = test::ElementFixture;

TEST_F(Particles, SinglePlacementStoresTheAcceptedOptions)
{
    ParticleProperties options;
    int pathsDropped = 0, solutionDropped = 0;
    ElementEditHooks hooks;
    hooks.invalidatePaths = [&] { ++pathsDropped; };
    hooks.invalidateSolution = [&] { ++solutionDropped; };
    // The accepted answer is written back into options, so the caller's copy changes from its
    // defaults to 0, 0, 12.5.
    const std::int32_t vid = ModelAddParticle(ctx(), MapPoint{60, 70}, false, options,
                                              [](const ParticleProperties &, const QString &count) {
                                                  EXPECT_EQ(count, QStringLiteral("1"));
                                                  return std::optional(ParticleProperties{0, 0, 12.5});
                                              },
                                              hooks);
    ASSERT_GT(vid, 0);
    EXPECT_EQ(options, (ParticleProperties{0, 0, 12.5}));
    const QVariantList row = db.firstRow(
        QStringLiteral("SELECT Vertices.PID, Vertices.Seq, Vertices.X, Vertices.Y, Forward, SatdThick, Elevation "
                       "FROM Vertices, Particles WHERE Vertices.VID = Particles.VID AND Particles.VID = ?"),
        {vid});
    // A particle's vertex belongs to no string: it carries PID -1 and Seq 0, where the vertices of
    // an entered string count from 1.
    EXPECT_EQ(row, (QVariantList{-1, 0, 60.0, 70.0, 0, 0, 12.5}));
    EXPECT_EQ(pathsDropped, 1);
    EXPECT_EQ(solutionDropped, 0); // the solution stays valid
    EXPECT_EQ(at(60, 70), rgb(128, 0, 0));
}

TEST_F(Particles, CancelAddsNothing)
{
    // Values other than the defaults, so that a cancel which reset the options would show up
    // below.
    ParticleProperties options{1, 0, 3};
    int pathsDropped = 0;
    ElementEditHooks hooks;
    hooks.invalidatePaths = [&] { ++pathsDropped; };
    // An empty optional stands for Cancel, and the returned 0 means that no vertex was made.
    EXPECT_EQ(ModelAddParticle(ctx(), MapPoint{60, 70}, false, options,
                               [](const ParticleProperties &, const QString &) { return std::optional<ParticleProperties>(); }, hooks),
              0);
    EXPECT_EQ(count(QStringLiteral("Particles")), 0);
    EXPECT_EQ(count(QStringLiteral("Vertices")), 0);
    EXPECT_EQ(options, (ParticleProperties{1, 0, 3}));
    EXPECT_EQ(pathsDropped, 0);
    EXPECT_TRUE(blank());
}

TEST_F(Particles, RepeatingModeAddsOnePerPressWithoutADialog)
{
    ParticleProperties options{0, 1, 7};
    int dialogs = 0;
    const ParticleDialog dialog = [&](const ParticleProperties &p, const QString &) {
        ++dialogs;
        return std::optional(p);
    };
    // The hooks are left empty here, so placement has to work without callbacks.
    for (double x : {20.0, 40.0, 60.0})
        EXPECT_GT(ModelAddParticle(ctx(), MapPoint{x, 30}, true, options, dialog, {}), 0);
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Particles WHERE Forward = 0 AND SatdThick = 1 AND "
                                       "Elevation = 7")).toInt(), 3);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Vertices WHERE PID = -1 AND Seq = 0")).toInt(), 3);
}

TEST_F(Particles, LayerDrawsEveryParticleAlikeAndModesHaveTheirColours)
{
    ModelDrawAllParticles(ctx()); // none: nothing, no message
    EXPECT_TRUE(blank());
    storeParticle(db, MapPoint{30, 30}, ParticleProperties{1, 1, 0}, prompter);
    storeParticle(db, MapPoint{90, 30}, ParticleProperties{0, 0, 5}, prompter);
    ModelDrawAllParticles(ctx());
    EXPECT_EQ(at(30, 30), rgb(128, 0, 0));
    EXPECT_EQ(at(90, 30), rgb(128, 0, 0));
    ModelDrawParticle(ctx(), 150, 150, 4);
    EXPECT_EQ(at(150, 150), rgb(0, 0, 0));
    // Drawn over the black mark at the same spot: the later mode's colour has to win.
    ModelDrawParticle(ctx(), 150, 150, 2);
    EXPECT_EQ(at(150, 150), rgb(255, 0, 0));
}

} // namespace
} // namespace quarn
