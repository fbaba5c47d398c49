/*
 * Checks line sinks from the stored row to the picture: the fields derived from the kind, the
 * presets, the colours, shadows, markers, picked segments and stream linkages, and the highlight
 * put on a selected element after a redraw. Most strings are written to the database by addString
 * and drawn by id or all together; the polyline test passes its vertices directly. Display options
 * live in the fixture and ctx() picks them up at each call, so an option must be set before the
 * draw it is meant for.
 */
#include "elements/Linesinks.h"

#include "ElementFixture.h"
#include "elements/SelectionHighlight.h"
#include "elements/VertexRecords.h"
#include "elements/Wells.h"

#include <cmath>

namespace quarn {
namespace {

using Linesinks = test::ElementFixture;

// Stores a complete string and returns its pid. The polygon comes first because the line sink row
// and the vertices both refer to the pid it hands out; the points are added in drawing order.
std::int32_t addString(Database &db, Prompter &prompter, const LinesinkProperties &p,
                       std::initializer_list<std::pair<double, double>> points)
{
    const std::int32_t pid = ElemAddPolygon(db, false);
    insertLinesinkRow(db, pid, p);
    std::int32_t next = 1;
    for (auto [x, y] : points)
        ElemAddVertex(db, x, y, pid, -1, next, prompter);
    return pid;
}

LinesinkProperties named(const char *label, LinesinkKind kind)
{
    LinesinkProperties p;
    p.Label = QString::fromLatin1(label);
    p.kind = kind;
    return p;
}

TEST_F(Linesinks, RowFieldsFollowTheKindOption)
{
    struct Case
    {
        LinesinkKind kind;
        int headSpecified, drain, gallery, lake, farfield;
    };
    // After the kind come the expected HeadSpecified, Drain, Gallery, Lake and Farfield. Each case
    // asks for FarField = 1, yet only the plain head-specified kind stores it. Drain, gallery and
    // lake strings are stored as head-specified too, and Lake is marked with -1 where the other
    // columns use 1.
    const Case cases[] = {
        {LinesinkKind::HeadSpecified, 1, 0, 0, 0, 1},
        {LinesinkKind::DischargeSpecified, 0, 0, 0, 0, 0}, // no far-field value but head-specified
        {LinesinkKind::Drain, 1, 1, 0, 0, 0},
        {LinesinkKind::Gallery, 1, 0, 1, 0, 0},
        {LinesinkKind::Lake, 1, 0, 0, -1, 0},
    };
    int n = 0;
    for (const Case &c : cases) {
        LinesinkProperties p = named("", c.kind);
        // Gives each case its own label, S1 to S5, since the rows all stay in the same table.
        p.Label = QStringLiteral("S%1").arg(++n);
        p.FarField = 1;
        p.Scenario_Resistance.clear(); // an empty tag box stores one blank
        p.StartHead = 12.5;
        const std::int32_t pid = ElemAddPolygon(db, false);
        insertLinesinkRow(db, pid, p);
        // The values come back in the order of the SELECT list, and the indexes below depend on
        // it.
        const QVariantList row = db.firstRow(
            QStringLiteral("SELECT HeadSpecified, Drain, Gallery, Lake, Farfield, ScenResistance, ScenFluxName, "
                           "StartingHead, RoutePID, AutoSWIZC, OutletTable FROM LinesinkStrings WHERE PID = ?"),
            {pid});
        EXPECT_EQ(row.value(0).toInt(), c.headSpecified) << n;
        EXPECT_EQ(row.value(1).toInt(), c.drain) << n;
        EXPECT_EQ(row.value(2).toInt(), c.gallery) << n;
        EXPECT_EQ(row.value(3).toInt(), c.lake) << n;
        EXPECT_EQ(row.value(4).toInt(), c.farfield) << n;
        EXPECT_EQ(row.value(5).toString(), QStringLiteral(" "));
        EXPECT_EQ(row.value(6).toString(), QStringLiteral("__NONE__"));
        EXPECT_EQ(row.value(7).toDouble(), 12.5);
        EXPECT_EQ(row.value(8).toInt(), 0); // defaults of the table
        EXPECT_EQ(row.value(9).toInt(), 0);
        EXPECT_EQ(row.value(10).toString(), QStringLiteral("__NONE__"));
    }
}

TEST_F(Linesinks, PresetsOfANewString)
{
    // Each field is given a value other than its preset, so that a reset can be told from a field
    // that was never touched.
    LinesinkProperties last = named("Old", LinesinkKind::Gallery);
    last.Routing = 1;
    last.Resistance = 3;
    last.OverlandFlow = 8;
    last.chkScenario = true;
    last.Scenario_FluxName = QStringLiteral("Q1");
    const LinesinkProperties p = linesinkPresets(last);
    EXPECT_TRUE(p.Label.isEmpty());
    EXPECT_EQ(p.kind, LinesinkKind::HeadSpecified);
    EXPECT_EQ(p.Routing, 0);
    EXPECT_EQ(p.Resistance, 0);
    EXPECT_FALSE(p.chkScenario);
    EXPECT_EQ(p.Scenario_FluxName, QStringLiteral("__NONE__"));
    EXPECT_EQ(p.OverlandFlow, 8); // kept from the last use
}

TEST_F(Linesinks, ColourOfEveryKind)
{
    struct Case
    {
        LinesinkStyle style;
        ColorRef colour;
    };
    auto style = [](int hs, int drain, int routing, int farfield, int gallery) {
        LinesinkStyle s;
        s.HeadSpecified = hs;
        s.Drain = drain;
        s.Routing = routing;
        s.Farfield = farfield;
        s.Gallery = gallery;
        return s;
    };
    // The rows fix the order of precedence: discharge-specified first, then gallery, drain,
    // routing and far-field, with blue when none applies. The second row, for instance, sets both
    // drain and routing and must get the drain's colour.
    const Case cases[] = {
        {style(0, 1, 1, 1, 1), rgbColor(128, 0, 128)}, // discharge-specified decides alone
        {style(1, 1, 1, 0, 0), rgbColor(128, 128, 0)},
        {style(1, 0, 1, 1, 0), rgbColor(90, 47, 0)},
        {style(1, 0, 0, 1, 0), rgbColor(0, 128, 128)},
        {style(1, 0, 0, 0, 0), rgbColor(0, 0, 255)},
        {style(1, 1, 1, 1, 1), rgbColor(0, 255, 0)},   // a head-specified gallery
    };
    for (const Case &c : cases)
        EXPECT_EQ(linesinkColor(c.style), c.colour);
}

TEST_F(Linesinks, SegmentsOverAWhiteShadowWithMarkersOnlyWhenWanted)
{
    addString(db, prompter, named("River", LinesinkKind::HeadSpecified), {{20, 100}, {100, 100}, {180, 60}});
    ElemDrawAllLinesinks(ctx());
    EXPECT_EQ(at(60, 100), rgb(0, 0, 255));
    EXPECT_EQ(at(20, 103), rgb(255, 255, 255)); // no marker
    box->clear();
    // Changes the fixture's options; the next ctx() hands them to the drawing.
    display.showLinesinkVertices = true;
    ElemDrawAllLinesinks(ctx());
    EXPECT_EQ(at(20, 103), rgb(0, 0, 255)); // the filled diamond reaches above the line
    // The shadow is white in every mode: over a black ground it shows beside the line.
    box->image().fill(Qt::black);
    display.showLinesinkVertices = false;
    // With a width of 8 the shadow reaches 4 to each side of the line, so (60, 104) is white while
    // (60, 100) stays blue. The shadow must be painted before the segment, or it would hide it.
    display.linesinkShadow = 8;
    ElemDrawAllLinesinks(ctx());
    EXPECT_EQ(at(60, 100), rgb(0, 0, 255));
    EXPECT_EQ(at(60, 104), rgb(255, 255, 255));
}

TEST_F(Linesinks, SelectedStringTurnsThePickedSegmentYellow)
{
    const std::int32_t pid = addString(db, prompter, named("Creek", LinesinkKind::Drain), {{20, 100}, {100, 100}, {180, 100}});
    const QList<VertexRow> v = loadVertices(db, pid);
    // The pick is given as a vertex id and means the segment ending at that vertex: the third
    // vertex selects the stretch from (100, 100) to (180, 100), where x = 140 is probed. This is
    // why picking the first vertex colours nothing.
    ElemDrawLinesinkString(ctx(), pid, 2, v[2].VID);
    EXPECT_EQ(at(60, 100), rgb(255, 0, 0));
    EXPECT_EQ(at(140, 100), rgb(255, 255, 0));
    EXPECT_EQ(at(20, 100), rgb(0, 0, 0)); // the first vertex's marker
    // The first vertex picked: no segment turns yellow.
    box->clear();
    ElemDrawLinesinkString(ctx(), pid, 2, v[0].VID);
    EXPECT_EQ(at(140, 100), rgb(255, 0, 0));
    // Erasing leaves nothing of the string on white.
    ElemDrawLinesinkString(ctx(), pid, 1);
    // The picture still holds the selected drawing from above under the normal one, so mode 3 must
    // cover the red lines and the marker as well.
    ElemDrawLinesinkString(ctx(), pid, 3);
    EXPECT_TRUE(blank());
}

TEST_F(Linesinks, StreamLinkagesNeedTheItemAndAValidSolution)
{
    addString(db, prompter, named("Up", LinesinkKind::HeadSpecified), {{20, 150}, {80, 150}});
    addString(db, prompter, named("Down", LinesinkKind::HeadSpecified), {{120, 50}, {180, 50}});
    // Adds one solved segment. Label names the string it belongs to, QuarnLabel names the segment
    // itself, and LinkedTo holds the QuarnLabel of the segment downstream.
    auto result = [&](const char *label, const char *quarnLabel, double x1, double y1, double x2, double y2,
                      const char *linkedTo) {
        db.execute(QStringLiteral("INSERT INTO LSResults (Label, QuarnLabel, X1, Y1, X2, Y2, SpecifiedHead, Discharge, "
                                  "CalculatedHead, Resistance, LinkedTo) VALUES (?, ?, ?, ?, ?, ?, 0, 0, 0, 0, ?)"),
                   {QString::fromLatin1(label), QString::fromLatin1(quarnLabel), x1, y1, x2, y2,
                    QString::fromLatin1(linkedTo)});
    };
    result("Up", "LS_1", 20, 150, 80, 150, "LS_2");
    // The end of a stream is marked by this word with its leading blank, instead of a segment's
    // label.
    result("Down", "LS_2", 120, 50, 180, 50, " END_LINESINK");
    display.showStreamLinkages = true;
    ElemDrawAllLinesinks(ctx()); // no valid solution: no linkage
    EXPECT_EQ(at(100, 100), rgb(255, 255, 255));
    display.validSolution = true;
    ElemDrawAllLinesinks(ctx());
    // The linkage runs from the end of the upper segment to the start of the lower one, and (100,
    // 100) is its midpoint.
    EXPECT_EQ(at(100, 100), rgb(255, 0, 0)); // from (80,150) to (120,50)
    EXPECT_EQ(at(180, 55), rgb(0, 0, 0));    // the dot at the stream's end
    // A link to no row is the drawing's failure, reported once per string.
    result("Up", "LS_3", 0, 0, 0, 0, "LS_9");
    // The expected box must be scripted before the draw that raises it. Only one is scripted, so a
    // second report from the same string would not match.
    expectFailureBox(QStringLiteral("ElemDrawLinesinkString"), QStringLiteral("No current record."));
    ElemDrawAllLinesinks(ctx());
}

} // namespace
} // namespace quarn

namespace quarn {
namespace {

// The drawing of a string in one polyline (no markers, a shadow no wider than
// the segments) gives exactly the picture of shadow and segment drawn one
// segment at a time.
TEST_F(Linesinks, OnePolylineGivesThePictureOfSegmentByShadowAndSegment)
{
    // The vertices form a walk with changing direction and length that crosses itself often, which
    // is where the two ways of drawing could differ. Each step starts from the point before it,
    // and clamping to 5 to 195 keeps the lines away from the picture's border.
    QList<VertexRow> fan;
    for (int i = 0; i < 40; ++i) {
        const double angle = i * 0.37;
        const double length = 3 + (i * 7) % 60;
        const double x = fan.isEmpty() ? 100 : fan.last().X, y = fan.isEmpty() ? 100 : fan.last().Y;
        fan.append(VertexRow{i + 1, 0, i, std::clamp(x + length * std::cos(angle), 5.0, 195.0),
                             std::clamp(y + length * std::sin(angle), 5.0, 195.0)});
    }
    // The values stop at 2.5, the width of the segments. A wider shadow would let each segment's
    // white show over the end of the segment before it, which one polyline cannot reproduce.
    for (double shadow : {0.0, 1.0, 2.0, 2.5}) {
        display.linesinkShadow = shadow;
        // On a black ground the white shadow shows up in the comparison; on white it would go
        // unnoticed.
        box->image().fill(Qt::black);
        drawLinesinkString(ctx(), LinesinkStyle{}, fan, 1, 0, nullptr);
        box->endPainting();
        // A deep copy is needed because the same image is filled and painted again for the
        // reference.
        const QImage fast = box->image().copy();
        box->image().fill(Qt::black);
        for (qsizetype i = 1; i < fan.size(); ++i) {
            const double xs[] = {fan[i - 1].X, fan[i].X};
            const double ys[] = {fan[i - 1].Y, fan[i].Y};
            // The shadow comes first within each segment, then the blue line over it.
            gdi.vgGDIPolyline(xs, ys, 2, rgbColor(255, 255, 255), shadow, PenSolid);
            gdi.vgGDIPolyline(xs, ys, 2, rgbColor(0, 0, 255), 2.5, PenSolid);
        }
        box->endPainting();
        EXPECT_TRUE(fast == box->image()) << shadow;
    }
}

} // namespace
} // namespace quarn


namespace quarn {
namespace {

TEST_F(Linesinks, SelectionHighlightAfterARedraw)
{
    WellProperties w;
    w.X = 40;
    w.Y = 40;
    w.Radius = 20;
    const std::int32_t well = storeWell(db, w, prompter);
    // The normal drawing has to come first: the highlight repaints only the marker, and the circle
    // is checked for the colour it had before.
    ElemDrawAllWells(ctx());
    ElemDrawSelectedElement(ctx(), SelectedWell, well);
    EXPECT_EQ(at(40, 40), rgb(255, 0, 0));   // the marker highlighted
    EXPECT_EQ(at(60, 40), rgb(128, 0, 128)); // its circle keeps the normal colour

    const std::int32_t pid = addString(db, prompter, named("Picked", LinesinkKind::HeadSpecified),
                                       {{100, 150}, {150, 150}, {190, 150}});
    const QList<VertexRow> v = loadVertices(db, pid);
    // For a line sink the id passed is that of the picked vertex, not the pid of the string.
    ElemDrawSelectedElement(ctx(), SelectedLinesink, v[1].VID);
    EXPECT_EQ(at(125, 150), rgb(255, 255, 0)); // the segment ending at the picked vertex
    EXPECT_EQ(at(170, 150), rgb(255, 0, 0));

    db.execute(QStringLiteral("INSERT INTO TextLabels (Text, X, Y, FontName, FontSize) VALUES ('L', 20, 180, 'Arial', 12)"));
    box->clear();
    // A text label is found by the row id in the last argument, so the third one is just 0.
    ElemDrawSelectedElement(ctx(), SelectedTextLabel, 0, db.lastInsertId());
    EXPECT_FALSE(blank());
    box->clear();
    ElemDrawSelectedElement(ctx(), 0, well); // nothing selected
    ElemDrawSelectedElement(ctx(), 3, well); // a barrier keeps no highlight
    EXPECT_TRUE(blank());
}

} // namespace
} // namespace quarn
