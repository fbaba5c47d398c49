// The model-size estimate and its report.

#include "solver/input/ModelSize.h"

#include "ScriptedPrompter.h"
#include "db/Database.h"
#include "db/NewDatabase.h"
#include "solver/input/ElementLoader.h"
#include "solver/input/SolverWriteTypes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quarn;

namespace {

// Gives n points one unit apart along the x axis. The checks below depend on how many there are,
// not on where they lie.
QList<VertexRecord> vertices(int n)
{
    QList<VertexRecord> list;
    for (int i = 0; i < n; ++i)
        list.append(VertexRecord { i, i, double(i), 0 });
    return list;
}

TEST(ModelSize, EmptyProjectReportAndEstimate)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("size.qrn");
    createProjectDatabase(path);
    Database db = Database::open(path);
    test::ScriptedPrompter prompter;
    prompter.expectMessage("Model Size",
        "Current model size:\r\rNumber of wells (2-D):  0\rNumber of partially penetrating wells:  0"
        "\rNumber of transient wells:  0\rNumber of linesink strings:  0\rNumber of linesinks:  0"
        "\rNumber of inhomogeneities:  0\rNumber of inhomogeneity elements (line doublets):  0"
        "\rNumber of barriers:  0\rNumber of barrier elements (line doublets):  0\r\r"
        "Maximum number of wells (2-D) allowed:  2000\rMaximum number of partially penetrating "
        "wells allowed:  200\rMaximum number of transient wells allowed:  500\rMaximum number of "
        "line-sinks allowed:  5000\rMaximum number of inhomogeneities + barriers allowed:  1000\r"
        "Maximum number of line doublets allowed:  3000\rMaximum number of equations allowed: "
        "7000\r\rEstimated number of equations is less than:  26",
        MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    // The returned figure is not the one in the report: for the same empty project the message
    // ends with 26 while the call gives 61. Both are pinned, so a change to either shows up.
    EXPECT_EQ(ModelGetSize(db, CouplingSettings {}, true, prompter), 61);
    // Without the report nothing is shown.
    EXPECT_EQ(ModelGetSize(db, CouplingSettings {}, false, prompter), 61);
}

TEST(ModelSize, FailureIsReportedAndGivesNoEstimate)
{
    test::ScriptedPrompter prompter;
    prompter.expectMessage("Unhandled Error -- Contact the Authors",
        "Unhandled error in ModelGetSize\rQUARN may have become unstable.  For best results, exit "
        "QUARN and restart\rIf the problem persists, contact the authors\rObject invalid or no longer set.",
        MsgButtons::Ok, MsgIcon::None, MsgAnswer::Ok);
    // The null database raises an error inside the command, which turns it into the message above
    // and an empty result. A caller has to test the result before using it as a number.
    EXPECT_FALSE(ModelGetSizeCommand(nullptr, CouplingSettings {}, true, prompter).has_value());
}

TEST(ModelSize, WellsAreCountedFromTheirTableAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("size.qrn");
    createProjectDatabase(path);
    Database db = Database::open(path);
    // Well 2 has no vertex row: it is a well all the same.
    db.execute("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (1, -1, 0, 10, 20)");
    db.execute("INSERT INTO Wells (VID, Label, HeadSpecified, PPWell) VALUES (1, 'A', 1, 0)");
    db.execute("INSERT INTO Wells (VID, Label, HeadSpecified, PPWell) VALUES (2, 'B', 0, 1)");
    const ModelSizeCounts counts = countModelSize(loadSizeElements(db), 0);
    EXPECT_EQ(counts.wells2D, 1);
    EXPECT_EQ(counts.ppWells, 1);
    // The head-specified 2-D well adds one equation, and the partially penetrating well without a
    // specified head adds two, although it has no vertex.
    EXPECT_EQ(counts.wellEquations, 1 + 2);
}

TEST(ModelSize, CountsPerElementKind)
{
    ModelElements e;
    auto well = [](qint64 h, qint64 pp, qint64 t) {
        WellRecord w;
        w.HeadSpecified = h;
        w.PPWell = pp;
        w.Transient = t;
        return w;
    };
    // The fourth well is both partially penetrating and transient. It counts as partially
    // penetrating alone, which is why transientWells is 1 and not 2.
    e.wells = { well(1, 1, 0), well(0, 0, 0), well(1, 0, 0), well(0, 1, 1), well(0, 0, 1) };
    LinesinkRecord emptyString; // its vertices were all deleted
    LinesinkRecord string3;
    string3.vertices = vertices(3);
    e.linesinks = { emptyString, string3 };
    BarrierRecord closed;
    closed.Closed = 1;
    closed.vertices = vertices(4);
    BarrierRecord open = closed;
    open.Closed = 0;
    e.barriers = { closed, open };
    InhomogeneityRecord same;
    same.vertices = vertices(5);
    InhomogeneityRecord changed = same;
    changed.ChangeB = true;
    e.inhomogeneities = { same, changed };

    const ModelSizeCounts c = countModelSize(e, 4);
    EXPECT_EQ(c.wells2D, 2);
    EXPECT_EQ(c.ppWells, 2);
    EXPECT_EQ(c.transientWells, 1);
    // The terms follow the order of the list: two equations for a partially penetrating well, none
    // for the others, and one more where the head is specified.
    EXPECT_EQ(c.wellEquations, 3 + 0 + 1 + 2 + 0);
    EXPECT_EQ(c.linesinkStrings, 2);
    // Three vertices make two linesinks. The string without vertices adds 0 rather than -1, yet it
    // still counts as a string.
    EXPECT_EQ(c.linesinks, 2);
    // The closed barrier has a doublet for each of its 4 vertices; the open one has no closing
    // side and so has 3.
    EXPECT_EQ(c.barrierDoublets, 7);
    EXPECT_EQ(c.inhomogeneityDoublets, 10);
    // Both inhomogeneities count as doublets, 5 + 5, but just the one with a changed property
    // brings equations.
    EXPECT_EQ(c.changedDoublets, 5);
    // The terms are 2 linesinks, two equations for each of the 7 barrier doublets and 5 changed
    // doublets, 6 for the wells, 4 leakage cells and the 26 that an empty project reports as well.
    EXPECT_EQ(c.total(), 2 + 14 + 10 + 6 + 4 + 26);
    EXPECT_EQ(c.estimate(), 62);

    const QString report = modelSizeReport(c, true);
    EXPECT_TRUE(
        report.contains("\rNumber of barrier elements (line doublets):  7\rNumber of Leakage cells: 4\r\r"))
        << qPrintable(report);
    EXPECT_TRUE(report.endsWith("Estimated number of equations is less than:  62"));
}

} // namespace
