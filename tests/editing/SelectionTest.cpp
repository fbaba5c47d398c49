/*
 * Tests how a click becomes a selection and how a selection becomes a line of text. The Selection
 * fixture picks through ElemSelectElement and checks the kind, owner and vertex, the menu state
 * and feedback kept by the recording view, and the pixels drawn. The Descriptions fixture skips
 * the click and hands describeSelection an element reference with a flag that says whether the
 * solution is valid. Both write elements and result rows straight into the fixture's database, so
 * the numbers in an expected text can be traced to an insert.
 */
#include "editing/ElementSelection.h"
#include "editing/SelectionDescription.h"
#include "elements/Wells.h"

#include "EditingFixture.h"

namespace quarn {
namespace {

// The feedback when there is nothing to describe: after clearing, after a click that hits nothing,
// and also for a selected uniform flow, which has no description.
const QString kClick = QStringLiteral("Click mouse button to select element");

class Selection : public test::EditingFixture
{
protected:
    // Places the click, ends any running cycle and then picks with 0, which means by the click and
    // not by a given vertex. With the cycle left open, a second pick at the same spot could step
    // on to another element there.
    void select(double x, double y)
    {
        click(x, y);
        selection.cycle.close();
        ElemSelectElement(ec(), 0);
    }
    // One element of every kind, each away from the others.
    void layOutModel()
    {
        well = addWell(20, 20);
        uniform = addVertex(kUniformFlowPID, 0, 180, 20);
        lake = addElement(QStringLiteral("Lakes"), QStringLiteral("Lk"), {{40, 150}, {60, 150}, {50, 170}});
        // The values fill the named columns in order: 1 makes the heads specified, and 12.5 and 10
        // come back in the feedback as "12.5" and "10.00", since the two heads are formatted
        // differently.
        linesink = addElement(QStringLiteral("LinesinkStrings"), QStringLiteral("S1"), {{100, 40}, {140, 40}},
                              QStringLiteral("HeadSpecified, StartingHead, EndingHead"), {1, 12.5, 10});
        barrier = addElement(QStringLiteral("NoFlowStrings"), QStringLiteral("B1"), {{20, 100}, {20, 130}});
        flux = addElement(QStringLiteral("FluxInspect"), QStringLiteral("F1"), {{160, 100}, {160, 130}});
        inho = addElement(QStringLiteral("Inhomogeneities"), QStringLiteral("I1"),
                          {{60, 60}, {90, 60}, {90, 90}, {60, 90}}, QStringLiteral("Recharge, Porosity"),
                          {0.00025, 0.2});
        domain = addElement(QStringLiteral("Domains"), QStringLiteral("D1"),
                            {{110, 110}, {140, 110}, {140, 140}, {110, 140}});
        capzone = addElement(QStringLiteral("Capzones"), QStringLiteral("C1"), {{90, 180}, {110, 180}, {100, 195}});
        testPoint = addVertex(kPointElementPID, 0, 180, 180);
        // The observed head has more decimals than the feedback shows, so the rounding to 3.14 is
        // tested too.
        db.execute(QStringLiteral("INSERT INTO TestPoints (VID, Label, Type, ObsHead) VALUES (?, 'T1', 'Piezometer', "
                                  "3.14159)"),
                   {testPoint});
        particle = addPoint(QStringLiteral("Particles"), 180, 60);
        db.execute(QStringLiteral("INSERT INTO TextLabels (Text, X, Y, FontName, FontSize) VALUES ('Hello', 20, 180, "
                                  "'Arial', 10)"));
    }
    // These stay zero until layOutModel has run, so a test that compares against them has to call
    // it first.
    std::int32_t well = 0, uniform = 0, lake = 0, linesink = 0, barrier = 0, flux = 0, inho = 0, domain = 0,
                 capzone = 0, testPoint = 0, particle = 0;
};

TEST_F(Selection, AClickSelectsTheOwnerOfEveryKindWithItsMenuAndDescription)
{
    layOutModel();
    struct Case
    {
        double x, y;
        int kind;
        std::int32_t *pid; // null: CurrentPID -1
        const char *properties;
        bool refine;
        const char *feedback;
    };
    // Strings and polygons are clicked on one of their vertices, such as 60,150 for the lake; the
    // test point, particle and text are clicked one or two units off. The last click, 100,100, is
    // about 14 units from the nearest corners, at 90,90 and 110,110, and must find nothing.
    const Case cases[] = {
        {20, 20, SelWell, nullptr, "Well &Properties", false, "Well: W1 Pumping Rate:  0 Radius:  1"},
        {180, 20, SelUniformFlow, nullptr, "Uniform Flow &Properties", false, "Click mouse button to select element"},
        {60, 150, SelLake, &lake, "&Properties...", true,
         "Label: Lk   Evapotranspiration: 0.00  Interrior Conductivity: 0.00 Lambda Parameter: 0.000e+00"},
        {140, 40, SelLinesink, &linesink, "&Properties...", true, "Label: S1  Starting Head: 12.5 Ending Head: 10.00"},
        {90, 90, SelInhomogeneity, &inho, "&Properties...", true, "Label: I1 Recharge: 2.500e-04 Porosity: 0.20"},
        {20, 130, SelNoFlow, &barrier, "&Properties...", true, "Horizontal barrier: B1"},
        {160, 100, SelFluxInspect, &flux, "&Properties...", true, "Flux inspector: F1"},
        {140, 140, SelDomain, &domain, "&Properties...", true, "Domain: D1"},
        {100, 195, SelCapzone, &capzone, "&Properties...", true, "Protection area delineation: C1"},
        {181, 180, SelTestPoint, nullptr, "Test Point &Properties", false, "Piezometer Label: T1   Observed head: 3.14"},
        {180, 62, SelParticle, nullptr, "Particle &Properties", false, "Direction: Forward   "},
        {21, 181, SelTextLabel, nullptr, "Text &Properties", false, "Text: Hello"},
        {100, 100, SelNone, nullptr, "&Properties", false, "Click mouse button to select element"},
    };
    // The selection is not cleared between cases, so each pick also has to replace the captions
    // and switches left by the one before. Only the feedback is emptied, so that an old text
    // cannot pass for a new one.
    for (const Case &c : cases) {
        view->feedback.clear();
        select(c.x, c.y);
        EXPECT_EQ(selection.kind, c.kind) << c.x << "," << c.y;
        // A single point belongs to no polygon and must reset CurrentPID to -1; otherwise the id
        // of the string picked before would remain.
        EXPECT_EQ(selection.CurrentPID, c.pid ? *c.pid : -1) << c.kind;
        EXPECT_EQ(view->menu.captions[0], QLatin1String(c.properties)) << c.kind;
        EXPECT_EQ(view->menu.enabled[0], c.kind != SelNone) << c.kind;
        EXPECT_EQ(view->menu.enabled[3], c.refine) << c.kind;
        // This item is off for uniform flow alone and stays on even when nothing is selected,
        // unlike the properties item checked above.
        EXPECT_EQ(view->menu.enabled[4], c.kind != SelUniformFlow) << c.kind;
        EXPECT_EQ(view->feedback, QLatin1String(c.feedback)) << c.kind;
    }
}

TEST_F(Selection, ASelectedElementIsDrawnInTheHighlightColour)
{
    const std::int32_t vid = addWell(100, 100);
    select(100, 100);
    ASSERT_EQ(selection.vid, vid);
    EXPECT_EQ(at(100, 100), rgb(255, 0, 0));
    ElemTurnOffSelection(ec());
    // Only a change away from red is asked for, since the pixel after clearing depends on how the
    // view is redrawn.
    EXPECT_NE(at(100, 100), rgb(255, 0, 0));
}

// A selected line-sink string is red, and the segment that ends at the
// picked vertex yellow; picking the first vertex turns no segment yellow.
TEST_F(Selection, ASelectedLinesinkShowsTheSegmentEndingAtThePickedVertex)
{
    // Three vertices give two segments, 40 to 100 and 100 to 160, whose middles at 70 and 130 are
    // the pixels read below.
    addElement(QStringLiteral("LinesinkStrings"), QStringLiteral("S1"), {{40, 100}, {100, 100}, {160, 100}},
               QStringLiteral("HeadSpecified, StartingHead, EndingHead"), {1, 12.5, 10});
    const QRgb red = rgb(255, 0, 0), yellow = rgb(255, 255, 0);
    struct Case
    {
        double x; // the vertex picked
        QRgb first, second; // the middle of each segment
    };
    // Vertex 100 ends the first segment, so 70 is yellow and 130 red; vertex 160 ends the second
    // and swaps them; vertex 40 ends none, so both stay red.
    const Case cases[] = {{100, yellow, red}, {160, red, yellow}, {40, red, red}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.x);
        select(c.x, 100);
        ASSERT_EQ(selection.kind, SelLinesink);
        EXPECT_EQ(at(70, 100), c.first);
        EXPECT_EQ(at(130, 100), c.second);
        // Saves a picture of each case when the variable names a directory; no check depends on
        // it.
        if (qEnvironmentVariableIsSet("QUARN_SCREENSHOT_DIR"))
            box->image().save(qEnvironmentVariable("QUARN_SCREENSHOT_DIR")
                              + QStringLiteral("/linesink-selected-%1.png").arg(int(c.x)));
        ElemTurnOffSelection(ec());
    }
}

// While a solution is valid the selected test point shows its result: with
// View > Test Points > Numerical Values the residual stands beside the
// highlighted symbol, as the layer draws it.
TEST_F(Selection, ASelectedTestPointShowsItsResultWhileASolutionIsValid)
{
    const std::int32_t vid = addVertex(kPointElementPID, 0, 60, 100);
    db.execute(QStringLiteral("INSERT INTO TestPoints (VID, Label, Type, ObsHead) VALUES (?, 'P', 'Piezometer', 10)"),
               {vid});
    // The result row is present in both runs, so only the validSolution flag can make the
    // difference. Its Difference of 4 is the model head 14 less the observed 10.
    db.execute(QStringLiteral("INSERT INTO TPResults (VID, Label, Type, X, Y, ObsHead, ModelHead, Difference) "
                              "VALUES (?, 'P', 'Piezometer', 60, 100, 10, 14, 4)"),
               {vid});
    display.tpMode = 1; // numerical values
    // Draws and selects the test point from scratch and returns the width of what was painted. The
    // box is cleared first, so that nothing from the run before is measured, and the editing
    // context is rebuilt right after the view because it is made on *view.
    const auto selectedWidth = [&](bool valid) {
        display.validSolution = valid;
        box->clear();
        view = std::make_unique<test::RecordingView>(ctx());
        editing = std::make_unique<EditingContext>(EditingContext{db, selection, *view, prompter, 0.0, {}});
        setWindow(WorldWindow{0, 200, 200, 0});
        select(60, 100);
        EXPECT_EQ(selection.kind, SelTestPoint);
        return painted().width();
    };
    const int plain = selectedWidth(false);
    const int withResult = selectedWidth(true);
    // The margin of 15 pixels asks for a text beside the symbol; a slightly larger symbol would
    // not be enough.
    EXPECT_GT(withResult, plain + 15) << "the residual \"+4.00\" beside the symbol";
    EXPECT_EQ(at(60, 100), rgb(255, 0, 0));
}

TEST_F(Selection, ClearingReturnsToSelectModeAndDrawsOnlyOnce)
{
    addWell(20, 20);
    select(20, 20);
    ASSERT_EQ(selection.kind, SelWell);
    // Puts the view into another mode by hand, so the checks below prove that clearing sets mode 0
    // and "Select" and does not merely leave them as they were.
    view->mouseMode = 5;
    view->activity = QStringLiteral("Add Line Sink");
    ElemTurnOffSelection(ec());
    EXPECT_EQ(selection.kind, SelNone);
    EXPECT_EQ(selection.CurrentPID, -1);
    EXPECT_EQ(view->mouseMode, 0);
    EXPECT_EQ(view->activity, QStringLiteral("Select"));
    EXPECT_EQ(view->feedback, kClick);
    EXPECT_EQ(view->menu.captions[2], QStringLiteral("&Delete"));
    EXPECT_FALSE(view->menu.enabled[2]);
    // With nothing selected the delete item is off, but this one has to stay usable.
    EXPECT_TRUE(view->menu.enabled[4]);
}

TEST_F(Selection, ClearingTheSelectedPolygonsSwitchesTheirMenuItemsOff)
{
    layOutModel();
    // 90,90 is a corner of the inhomogeneity and 140,140, used further down, one of the domain.
    // Each kind switches on its own items, so both have to be selected and cleared to see them go
    // off.
    select(90, 90);
    EXPECT_TRUE(view->items[EditItem::ExportInhomogeneity]);
    ElemTurnOffSelection(ec());
    EXPECT_FALSE(view->items[EditItem::ExportInhomogeneity]);
    select(140, 140);
    EXPECT_TRUE(view->items[EditItem::AddFarFieldBoundary]);
    ElemTurnOffSelection(ec());
    EXPECT_FALSE(view->items[EditItem::AddFarFieldBoundary]);
    EXPECT_FALSE(view->items[EditItem::AddModelBoundary]);
    EXPECT_FALSE(view->items[EditItem::ExportHydrologicUnit]);
}

TEST_F(Selection, AClickInsideANeighbouringInhomogeneityTakesTheNeighbour)
{
    // The two squares share the edge at x = 100, so the corners 100,60 and 100,100 exist twice,
    // once as a vertex of each polygon.
    const std::int32_t left = addElement(QStringLiteral("Inhomogeneities"), QStringLiteral("L"),
                                         {{60, 60}, {100, 60}, {100, 100}, {60, 100}});
    const std::int32_t right = addElement(QStringLiteral("Inhomogeneities"), QStringLiteral("R"),
                                          {{100, 60}, {140, 60}, {140, 100}, {100, 100}});
    select(102, 97); // nearest vertex is the left one's corner; the click lies in the right
    EXPECT_EQ(selection.kind, SelInhomogeneity);
    EXPECT_EQ(selection.CurrentPID, right);
    // The fourth vertex of the right square is 100,100. The vertex has to change together with the
    // polygon, or the selection would pair the right square's PID with a vertex of the left one.
    EXPECT_EQ(selection.vid, vids(right).at(3)); // its own corner at the click
    select(98, 97);
    EXPECT_EQ(selection.CurrentPID, left);
    select(103, 103); // outside both: the picked polygon stays
    EXPECT_EQ(selection.CurrentPID, left);
}

TEST_F(Selection, ABarrierVertexInsideAnInhomogeneitySelectsTheInhomogeneity)
{
    const std::int32_t in = addElement(QStringLiteral("Inhomogeneities"), QStringLiteral("I"),
                                       {{60, 60}, {100, 60}, {100, 100}, {60, 100}});
    // The barrier's vertex lies exactly under the click, while the nearest corner of the square,
    // 100,100, is about 4 units away. The inhomogeneity wins because it contains the click, not
    // because it is nearer.
    addElement(QStringLiteral("NoFlowStrings"), QStringLiteral("B"), {{97, 97}, {80, 80}});
    select(97, 97);
    EXPECT_EQ(selection.kind, SelInhomogeneity);
    EXPECT_EQ(selection.CurrentPID, in);
}

TEST_F(Selection, HiddenDomainsAndTestPointsAreNotSelected)
{
    addElement(QStringLiteral("Domains"), QStringLiteral("Far_Field_A"), {{10, 10}, {190, 10}, {190, 190}},
               QStringLiteral("FarFieldBoundary"), {1});
    addElement(QStringLiteral("Domains"), QStringLiteral("A"), {{50, 50}, {90, 50}, {90, 90}});
    addPoint(QStringLiteral("TestPoints"), 150, 40);
    // The visibility flags are changed on the view between picks with nothing else rebuilt, so the
    // pick has to ask for them each time.
    view->farField = false;
    select(190, 190);
    EXPECT_EQ(selection.kind, SelNone);
    view->farField = true;
    select(190, 190);
    EXPECT_EQ(selection.kind, SelDomain);
    // The far field is visible again here, but its nearest corner, 10,10, is more than 50 units
    // from the click and cannot stand in for the hidden unit.
    view->units = false;
    select(50, 50);
    EXPECT_EQ(selection.kind, SelNone);
    view->testPoints = false;
    select(150, 40);
    EXPECT_EQ(selection.kind, SelNone);
    view->testPoints = true;
    select(150, 40);
    EXPECT_EQ(selection.kind, SelTestPoint);
}

TEST_F(Selection, AHydrologicUnitOffersTheBoundaryItLacks)
{
    addElement(QStringLiteral("Domains"), QStringLiteral("A"), {{50, 50}, {90, 50}, {90, 90}},
               QStringLiteral("NearFieldHU"), {1});
    select(50, 50);
    // The boundaries are offered one after the other: the far field while it is missing, the model
    // boundary once the far field exists, and neither when both are there. Export does not wait
    // for either.
    EXPECT_TRUE(view->items[EditItem::AddFarFieldBoundary]);
    EXPECT_FALSE(view->items[EditItem::AddModelBoundary]);
    EXPECT_TRUE(view->items[EditItem::ExportHydrologicUnit]);
    ElemTurnOffSelection(ec());
    addElement(QStringLiteral("Domains"), QStringLiteral("Far_Field_A"), {{10, 10}, {190, 10}, {190, 190}},
               QStringLiteral("FarFieldBoundary"), {1});
    select(50, 50);
    EXPECT_FALSE(view->items[EditItem::AddFarFieldBoundary]);
    EXPECT_TRUE(view->items[EditItem::AddModelBoundary]);
    ElemTurnOffSelection(ec());
    // This domain is inserted without any flag column, so its label has to tell that it is the
    // model boundary of unit A.
    addElement(QStringLiteral("Domains"), QStringLiteral("Model_A"), {{0, 0}, {199, 0}, {199, 199}});
    select(50, 50);
    EXPECT_FALSE(view->items[EditItem::AddFarFieldBoundary]);
    EXPECT_FALSE(view->items[EditItem::AddModelBoundary]);
}

TEST_F(Selection, TheModflowCellPickLeavesEverythingAlone)
{
    addWell(20, 20);
    select(20, 20);
    click(150, 150);
    // The last argument asks for the cell pick. Nothing lies at 150,150, so an ordinary pick would
    // end with no selection; here the well picked before must remain.
    ElemSelectElement(ec(), 0, 0, true);
    EXPECT_EQ(selection.kind, SelWell);
}

TEST_F(Selection, ADoubleClickSelectsTheGivenVertexOrLabel)
{
    layOutModel();
    // No click is placed in this test, so the vertex id alone has to lead to the string that owns
    // it.
    ElemSelectElement(ec(), vids(barrier).at(0));
    EXPECT_EQ(selection.kind, SelNoFlow);
    ElemSelectElement(ec(), 99999); // a vertex deleted since: nothing
    EXPECT_EQ(selection.kind, SelNone);
    const qint64 label = db.scalar(QStringLiteral("SELECT rowid FROM TextLabels")).toLongLong();
    // A text label has no vertex. The -2 in place of a vertex id says so, and the row id passed
    // after it finds the label.
    ElemSelectElement(ec(), -2, label);
    EXPECT_EQ(selection.kind, SelTextLabel);
    EXPECT_EQ(selection.labelRowId, label);
}

class Descriptions : public test::EditingFixture
{
protected:
    QString describe(int kind, std::int32_t pid, std::int32_t vid, bool valid)
    {
        return describeSelection(db, ElementRef{kind, pid, vid, 0}, valid).value_or(QStringLiteral("<none>"));
    }
    // The statement binds the discharge before the head, the reverse of the parameter order, so
    // the value list must keep following the columns. The description finds the row by QuarnLabel.
    void wellResult(const QString &label, double head, double discharge)
    {
        db.execute(QStringLiteral("INSERT INTO WLResults (Label, QuarnLabel, X, Y, Radius, SpecifiedHead, Discharge, "
                                  "Head) VALUES ('w', ?, 0, 0, 1, 0, ?, ?)"),
                   {label, discharge, head});
    }
};

TEST_F(Descriptions, WellsWithAndWithoutTheirResults)
{
    struct Case
    {
        int headSpecified, pond;
        double head;         // the result row's head
        const char *without; // no valid solution
        const char *with;
    };
    // The well's Head column holds 12 throughout: HeadSpecified decides whether it reads as a head
    // or a rate, and Pond changes the wording. The result adds what was not given, such as the
    // discharge 250 for a well with a given head or the head 9.5 for a pumped one; a pond with a
    // recharge rate adds only its label. A head of -1001 reads as dry while -1000 is still
    // printed, so the bound itself does not count as dry.
    const Case cases[] = {
        {1, 0, 9.5, "Well: W Head:  12 Radius:  .5", "Well: W Head:  12 Radius:  .5 Discharge:  250  qnlabel: %1"},
        {1, 1, 9.5, "Pond: W Head:  12 Radius:  .5", "Pond: W Head:  12 Radius:  .5 Head:  9.5  qnlabel: %1"},
        {0, 1, 9.5, "Pond: W Recharge Rate:  12 Radius:  .5", "Pond: W Recharge Rate:  12 Radius:  .5  qnlabel: %1"},
        {0, 0, 9.5, "Well: W Pumping Rate:  12 Radius:  .5",
         "Well: W Pumping Rate:  12 Radius:  .5 Head:  9.5  qnlabel: %1"},
        {0, 0, -1001, "Well: W Pumping Rate:  12 Radius:  .5",
         "Well: W Pumping Rate:  12 Radius:  .5 Aquifer is DRY   qnlabel: %1"},
        {0, 0, -1000, "Well: W Pumping Rate:  12 Radius:  .5",
         "Well: W Pumping Rate:  12 Radius:  .5 Head: -1000  qnlabel: %1"},
    };
    for (const Case &c : cases) {
        // Removes the previous case's result, so that the first check below really runs without a
        // row. The earlier wells may stay, as each case has its own vertex.
        db.execute(QStringLiteral("DELETE FROM WLResults"));
        const std::int32_t vid = addVertex(-1, 0, 10, 10);
        db.execute(QStringLiteral("INSERT INTO Wells (VID, Label, Head, Radius, HeadSpecified, Pond) VALUES (?, 'W', "
                                  "12, 0.5, ?, ?)"),
                   {vid, c.headSpecified, c.pond});
        EXPECT_EQ(describe(SelWell, -1, vid, true), QLatin1String(c.without)) << "no result row";
        wellResult(wellSolverLabel(vid), c.head, 250);
        // The row exists now, but without a valid solution it must not show: the longer text needs
        // both the row and the flag.
        EXPECT_EQ(describe(SelWell, -1, vid, false), QLatin1String(c.without));
        EXPECT_EQ(describe(SelWell, -1, vid, true), QString::fromLatin1(c.with).arg(wellSolverLabel(vid)));
    }
}

TEST_F(Descriptions, AWellNeverShowsTheResultsOfALongerLabel)
{
    db.execute(QStringLiteral("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (123456, -1, 0, 1, 1)"));
    db.execute(QStringLiteral("INSERT INTO Wells (VID, Label, Head, Radius, HeadSpecified) VALUES (123456, 'W', 1, 1, "
                              "1)"));
    // The only result belongs to number 1234567, which begins with all the digits of 123456. A
    // match by prefix would show its discharge of 77 here, so labels have to be compared whole.
    wellResult(QStringLiteral("WL_1234567"), 5, 77);
    EXPECT_EQ(describe(SelWell, -1, 123456, true), QStringLiteral("Well: W Head:  1 Radius:  1"));
}

TEST_F(Descriptions, LinesinkSegmentsShowTheResultsOfTheSegmentEndingAtTheVertex)
{
    const std::int32_t pid = addElement(QStringLiteral("LinesinkStrings"), QStringLiteral("S"), {{0, 0}, {10, 0}},
                                        QStringLiteral("HeadSpecified, StartingHead, EndingHead, Routing"),
                                        {1, 12, 10.5, 1});
    const QList<std::int32_t> v = vids(pid);
    // Only one segment has a result, the one ending at the vertex with sequence number 101, which
    // is the second vertex of the string.
    db.execute(QStringLiteral("INSERT INTO LSResults (Label, QuarnLabel, X1, Y1, X2, Y2, SpecifiedHead, Discharge, "
                              "CalculatedHead, Resistance, BaseFlow, OverlandFlow) VALUES ('S', ?, 0, 0, 10, 0, 11.25, "
                              "-0.5, 11, 1, 2, 3)"),
               {linesinkSegmentLabel(pid, 101)});
    const QString first = QStringLiteral("Label: S  Starting Head: 12. Ending Head: 10.50");
    // No segment ends at the first vertex, so even a valid solution leaves the string's own heads,
    // 12 and 10.5.
    EXPECT_EQ(describe(SelLinesink, pid, v[0], true), first);
    EXPECT_EQ(describe(SelLinesink, pid, v[1], false), first);
    // The specified head 11.25 and the discharge -0.5 come from the segment's row, and the
    // streamflow 5 is the base flow 2 plus the overland flow 3.
    EXPECT_EQ(describe(SelLinesink, pid, v[1], true),
              QStringLiteral("Label: S  Specified Head: 11.25  Discharge: -.5  qnlabel: %1  Streamflow:  5")
                  .arg(linesinkSegmentLabel(pid, 101)));
    // The same columns now read as discharges, 0.25 printed as ".25". The segment's result row is
    // still there and the solution valid, but a string with a given discharge shows its own
    // values.
    db.execute(QStringLiteral("UPDATE LinesinkStrings SET HeadSpecified = 0, StartingHead = 0.25"));
    EXPECT_EQ(describe(SelLinesink, pid, v[1], true),
              QStringLiteral("Label: S  Starting Discharge: .25 Ending Discharge: 10.50"));
}

TEST_F(Descriptions, PolygonsLinesAndPoints)
{
    // ChangeB and ChangeK are set, which adds the bottom elevation and the conductivity to the
    // text; the inhomogeneity in the click table sets neither and shows only recharge and
    // porosity. One vertex is enough, as the description uses no geometry.
    const std::int32_t in = addElement(QStringLiteral("Inhomogeneities"), QStringLiteral("I"), {{0, 0}},
                                       QStringLiteral("Recharge, Porosity, BottomElevation, HydCond, ChangeB, ChangeK"),
                                       {0.00025, 0.25, 234.5, 3.14159, 1, 1});
    EXPECT_EQ(describe(SelInhomogeneity, in, 0, false),
              QStringLiteral("Label: I Recharge: 2.500e-04 Porosity: 0.25 Bottom 2.345E+02  Conductivity: 3.14"));
    const std::int32_t lake = addElement(QStringLiteral("Lakes"), QStringLiteral("L"), {{0, 0}},
                                         QStringLiteral("Evapotranspiration, Resistance"), {0.0015, 250});
    // Two decimals turn the evapotranspiration 0.0015 into 0.00, and the resistance 250 is the
    // value shown as the lambda parameter.
    EXPECT_EQ(describe(SelLake, lake, 0, true),
              QStringLiteral("Label: L   Evapotranspiration: 0.00  Interrior Conductivity: 0.00 Lambda Parameter: "
                             "2.500e+02"));
    const std::int32_t flux = addElement(QStringLiteral("FluxInspect"), QStringLiteral("F"), {{0, 0}});
    EXPECT_EQ(describe(SelFluxInspect, flux, 0, false), QStringLiteral("Flux inspector: F"));
    // With a valid solution but no result row a flux inspector has no description at all, whereas
    // wells and test points fall back to their short text.
    EXPECT_EQ(describe(SelFluxInspect, flux, 0, true), QStringLiteral("<none>"));
    db.execute(QStringLiteral("INSERT INTO FIResults (Label, PID, TotalFlux) VALUES ('F', ?, 234.5)"), {flux});
    EXPECT_EQ(describe(SelFluxInspect, flux, 0, true), QStringLiteral("Flux inspector: F  Total flux: 2.34500E+02"));
    const std::int32_t particle = addPoint(QStringLiteral("Particles"), 1, 1);
    db.execute(QStringLiteral("UPDATE Particles SET Forward = 0"));
    EXPECT_EQ(describe(SelParticle, -1, particle, false), QStringLiteral("Direction: Backward   "));
    EXPECT_EQ(describe(SelUniformFlow, -1, 0, true), QStringLiteral("<none>"));
}

TEST_F(Descriptions, TestPointsFromTheirRowOrTheirResults)
{
    struct Case
    {
        const char *type;
        const char *without;
        const char *with;
    };
    // The difference is printed as stored and not worked out from the values beside it: for the
    // gage, 2 less 1.25 would be 0.75, but the row's 0.50 appears. A type outside the first three
    // gets no description, with or without a result.
    const Case cases[] = {
        {"Piezometer", "Piezometer Label: T   Observed head: 10.00",
         "Piezometer Label: T   Observed head: 10.00   Model Head 9.50   Difference: 0.50"},
        {"Gage", "Gage Label: T   Observed Streamflow: 2.00",
         "Gage Label: T   Observed Streamflow: 2.00   Model Streamflow 1.25   Model Difference: 0.50"},
        {"Lake Stage", "Lake Stage Label: T   Observed Stage: 10.00",
         "Lake Stage Label: T   Observed Stage: 10.00   Model Stage 9.50   Difference: 0.50"},
        {"Other", "<none>", "<none>"},
    };
    for (const Case &c : cases) {
        const std::int32_t vid = addVertex(-1, 0, 5, 5);
        db.execute(QStringLiteral("INSERT INTO TestPoints (VID, Label, Type, ObsHead, ObsStreamFlow) VALUES (?, 'T', "
                                  "?, 10, 2)"),
                   {vid, QLatin1String(c.type)});
        // The vertex is new in each case, so results stored for earlier types cannot match it and
        // the short text is expected even with a valid solution.
        EXPECT_EQ(describe(SelTestPoint, -1, vid, true), QLatin1String(c.without)) << c.type;
        db.execute(QStringLiteral("INSERT INTO TPResults (VID, Label, Type, X, Y, ObsHead, ModelHead, ObsStreamFlow, "
                                  "ModelFlow, Difference) VALUES (?, 'T', ?, 5, 5, 10, 9.5, 2, 1.25, 0.5)"),
                   {vid, QLatin1String(c.type)});
        EXPECT_EQ(describe(SelTestPoint, -1, vid, false), QLatin1String(c.without)) << c.type;
        EXPECT_EQ(describe(SelTestPoint, -1, vid, true), QLatin1String(c.with)) << c.type;
    }
}

} // namespace
} // namespace quarn
