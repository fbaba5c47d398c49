// Loading the model settings from the Model row, the reactions of the
// controls (change flags, enabling, layouts) and the properties other
// subsystems set.

#include "settings/ModelSettingsForm.h"

#include "SettingsProject.h"
#include "base/QuarnError.h"

#include <functional>

using namespace quarn;
using namespace quarn::test;

namespace {

using FormTest = SettingsProject;

// Checks the factor that turns map lengths into model lengths, and the unit names. The names
// follow the model's flag alone; the map's flag only affects the factor.
TEST_F(FormTest, UnitsFromTheTwoFlags)
{
    struct Case
    {
        bool computeMeters, basemapMeters;
        double factor;
        const char *length, *velocity;
    };
    // A feet map over a metre model multiplies by 0.3048, and the reverse case by 1 / 0.3048 =
    // 3.2808. When both flags agree the factor is 1, whichever unit it is.
    const Case cases[] = {{true, false, 0.3048, "meters", "meters/day"},
                          {false, true, 3.280839895013123, "feet", "feet/day"},
                          {true, true, 1, "meters", "meters/day"},
                          {false, false, 1, "feet", "feet/day"}};
    for (const Case &c : cases) {
        makeProject(c.computeMeters, c.basemapMeters);
        ModelSettingsForm form;
        form.load(project);
        EXPECT_DOUBLE_EQ(form.basemapConvert(), c.factor);
        EXPECT_EQ(form.lengthUnit(), QLatin1String(c.length));
        EXPECT_EQ(form.velocityUnit(), QLatin1String(c.velocity));
        // The parameters handed to other code must carry the same factor as the form.
        EXPECT_DOUBLE_EQ(form.parameters().basemapConvert(), c.factor);
    }
}

TEST_F(FormTest, LoadFillsTheControlsAndLeavesTheRow)
{
    setField(QStringLiteral("AQThickness"), QStringLiteral("25.5"));
    // Stored as a number, not as text, to pin down how small values are written: the box shows
    // 1E-05.
    setField(QStringLiteral("AQHydCond"), 0.00001);
    // The size of the code is the contour type, 5 for the stream function, and the minus sign
    // means that contours are not computed.
    setField(QStringLiteral("CONTOURShow"), -5);
    setField(QStringLiteral("NumberStreamLines"), 12);
    setField(QStringLiteral("CONTOURInterval"), 2.5);
    setField(QStringLiteral("SOLVERConjunctive"), 1);
    setField(QStringLiteral("OuterIterationsFlag"), 1);
    setField(QStringLiteral("chkScenarioBaseElev"), 1);
    setField(QStringLiteral("ScenBaseElev"), QStringLiteral("BASE1"));
    // Taken after the edits above and before the load, so the comparison at the end shows that
    // loading writes nothing back.
    const QStringList before = row();

    ModelSettingsForm form;
    form.load(project);
    const ModelSettingsValues &v = form.values();
    EXPECT_EQ(v.thickness, "25.5");
    EXPECT_EQ(v.hydCond, "1E-05");
    EXPECT_EQ(v.porosity, "0.2");
    EXPECT_EQ(v.saltGravity, "1.035");
    EXPECT_EQ(v.contourType, ContourType::StreamFunction);
    EXPECT_FALSE(v.computeContours);
    EXPECT_EQ(v.contourInt, "12"); // the stored number of stream lines
    EXPECT_EQ(form.contourIntervalCaption(), "Number of Stream Lines");
    EXPECT_TRUE(form.streamLineLayout());
    EXPECT_TRUE(v.conjunctive);
    EXPECT_TRUE(v.outsideLoop);
    EXPECT_TRUE(v.scenarioBaseElev);
    EXPECT_EQ(v.scenarioBaseElevTag, "BASE1");
    EXPECT_EQ(v.scenarioHydCondTag, "__NONE__");
    EXPECT_EQ(v.iterations, "1");
    // Loading shows the stored step as it is, even with the default ticked and set to 1000. The
    // step takes over the default only when the default is set or the tick is put back.
    EXPECT_EQ(v.stepSize, "1");
    EXPECT_TRUE(v.useDefaultStep);
    EXPECT_EQ(v.defaultStepSize, "1000");

    const ModelSettingsEnabling e = form.enabling();
    // These follow from the negative code: with contours off their controls are closed.
    EXPECT_FALSE(e.contourControls);
    EXPECT_FALSE(e.contourLevel);
    EXPECT_TRUE(e.relaxButton);
    EXPECT_TRUE(e.outerIterations);
    // A tag box is open only while its own switch is ticked, whatever text it holds.
    EXPECT_TRUE(e.scenarioBaseElevTag);
    EXPECT_FALSE(e.scenarioHydCondTag);
    EXPECT_FALSE(e.stepSize);

    const ModelSettingsFlags &f = form.flags();
    // Filling the controls goes through no change reaction that leaves a mark, so a freshly loaded
    // form counts as unchanged.
    EXPECT_FALSE(f.modelSettingsChanged || f.contoursChanged || f.contourGridChanged || f.pathsChanged);
    EXPECT_EQ(row(), before); // a stored negative code keeps its sign
}

TEST_F(FormTest, GridResolutionAndContourTypeFromTheRow)
{
    struct Case
    {
        int level;
        int show;
        GridResolution resolution;
        bool levelEnabled;
        ContourType type;
        bool computeContours;
        bool drawdownNote;
    };
    // Level 40 reads as coarse, 80 as detailed and 120 as custom. The level box needs both a
    // custom grid and contours switched on, so 120 with code -3 leaves it closed. Codes 0 and 9
    // name no type and fall back to heads with contours on.
    const Case cases[] = {
        {40, 1, GridResolution::Coarse, false, ContourType::Heads, true, false},
        {80, 2, GridResolution::Detailed, false, ContourType::Potentials, true, false},
        {120, 6, GridResolution::Custom, true, ContourType::Drawdowns, true, true},
        {120, -3, GridResolution::Custom, false, ContourType::Discharge, false, false},
        {40, 0, GridResolution::Coarse, false, ContourType::Heads, true, false},
        {40, 9, GridResolution::Coarse, false, ContourType::Heads, true, false},
    };
    for (const Case &c : cases) {
        // Both fields are overwritten in each round, so the cases can share one project.
        setField(QStringLiteral("CONTOURLevel"), c.level);
        setField(QStringLiteral("CONTOURShow"), c.show);
        ModelSettingsForm form;
        form.load(project);
        EXPECT_EQ(form.values().gridResolution, c.resolution) << c.level;
        EXPECT_EQ(form.values().contourLevel, QString::number(c.level));
        EXPECT_EQ(form.enabling().contourLevel, c.levelEnabled) << c.level << " " << c.show;
        EXPECT_EQ(form.values().contourType, c.type) << c.show;
        EXPECT_EQ(form.values().computeContours, c.computeContours) << c.show;
        // Only the drawdown type comes with an explanation.
        EXPECT_EQ(form.contourExplanation().isEmpty(), !c.drawdownNote) << c.show;
        EXPECT_EQ(form.contourIntervalCaption(), "Contour Interval");
    }
}

TEST_F(FormTest, SaltwaterInterfaceEnabling)
{
    setField(QStringLiteral("AddASaltWaterInterface"), 1);
    setField(QStringLiteral("StoreMatrixOnDisk"), 1);
    ModelSettingsForm form;
    form.load(project);
    EXPECT_TRUE(form.enabling().interfaceType);
    EXPECT_TRUE(form.enabling().interfaceBoxes);
    // The interface closes the disk storage switch but does not untick it, so the choice is back
    // in force once the interface is turned off.
    EXPECT_FALSE(form.enabling().storeMatrixOnDisk);
    EXPECT_TRUE(form.values().storeMatrixOnDisk); // the value stays
    // Chosen while the interface is still on. Turning it off afterwards closes this type without
    // moving the choice to another one.
    form.chooseContourType(ContourType::Interface);
    form.setSaltwaterInterface(false);
    EXPECT_EQ(form.values().contourType, ContourType::Interface); // chosen, now disabled
    EXPECT_FALSE(form.enabling().interfaceType);
    EXPECT_TRUE(form.enabling().storeMatrixOnDisk);
}

TEST_F(FormTest, ChangeFlags)
{
    // One change, or a few of the same kind, with the marks it must leave. The name is printed
    // when a case fails.
    struct Case
    {
        const char *what;
        std::function<void(ModelSettingsForm &)> change;
        bool model, contours, grid, paths;
    };
    // In these cases a grid mark comes together with a contour mark, because a new level,
    // resolution or type needs new grid values, while an interval or minimum only redraws from the
    // grid. Porosity, iterations, scenario tags and solver switches leave no mark. Setting a value
    // that is already there, such as base 0 or type heads, leaves none either.
    const Case cases[] = {
        {"base", [](auto &f) { f.setText(SettingsBox::Base, "5"); }, true, false, false, false},
        {"sea level", [](auto &f) { f.setText(SettingsBox::AvgSeaLevel, "5"); }, true, false, false, false},
        {"interface", [](auto &f) { f.setSaltwaterInterface(true); }, true, false, false, false},
        {"conjunctive", [](auto &f) { f.setConjunctive(true); }, true, false, false, false},
        {"porosity", [](auto &f) { f.setText(SettingsBox::Porosity, "0.3"); }, false, false, false, false},
        {"iterations", [](auto &f) { f.setText(SettingsBox::Iterations, "9"); }, false, false, false, false},
        {"scenario", [](auto &f) { f.setText(SettingsBox::ScenarioHydCond, "K"); f.setScenarioHydCond(true); },
         false, false, false, false},
        {"solver switches",
         [](auto &f) {
             f.setOutsideLoop(true);
             f.setFastSolution(true);
             f.setStoreMatrixOnDisk(false);
             f.setViewErrorLog(true);
             f.setViewMessageLog(true);
         },
         false, false, false, false},
        {"contour elevation", [](auto &f) { f.setContourAtElevation(true); f.setText(SettingsBox::ContourElevation, "3"); },
         false, false, false, false},
        {"interval", [](auto &f) { f.setText(SettingsBox::ContourInt, "2"); }, false, true, false, false},
        {"minimum", [](auto &f) { f.setText(SettingsBox::ContourMin, "-1"); }, false, true, false, false},
        {"level", [](auto &f) { f.setText(SettingsBox::ContourLevel, "50"); }, false, true, true, false},
        {"contours off", [](auto &f) { f.setComputeContours(false); }, false, true, false, false},
        {"resolution", [](auto &f) { f.setGridResolution(GridResolution::Custom); }, false, true, true, false},
        {"type", [](auto &f) { f.chooseContourType(ContourType::Potentials); }, false, true, true, false},
        {"same type", [](auto &f) { f.chooseContourType(ContourType::Heads); }, false, false, false, false},
        {"travel time", [](auto &f) { f.setText(SettingsBox::MaxTime, "10"); }, false, false, false, true},
        {"paths off", [](auto &f) { f.setComputePaths(false); }, false, false, false, true},
        {"own step", [](auto &f) { f.setUseDefaultStep(false); }, false, false, false, true},
        {"default step", [](auto &f) { f.setDefaultStepSize(250); }, false, false, false, true},
        {"same text", [](auto &f) { f.setText(SettingsBox::Base, "0"); }, false, false, false, false},
    };
    for (const Case &c : cases) {
        makeProject(); // a type choice is stored at once: each case starts anew
        ModelSettingsForm form;
        form.load(project);
        c.change(form);
        const ModelSettingsFlags &f = form.flags();
        EXPECT_EQ(f.modelSettingsChanged, c.model) << c.what;
        EXPECT_EQ(f.contoursChanged, c.contours) << c.what;
        EXPECT_EQ(f.contourGridChanged, c.grid) << c.what;
        EXPECT_EQ(f.pathsChanged, c.paths) << c.what;
    }
}

TEST_F(FormTest, ContoursBackOnMarksTheGridAndActivationKeepsTheModelFlag)
{
    // Loads as heads with contours off, so switching them on below is a real change.
    setField(QStringLiteral("CONTOURShow"), -1);
    ModelSettingsForm form;
    form.load(project);
    form.setComputeContours(true);
    // Switching contours off marks the contours alone, but switching them on marks the grid too.
    EXPECT_TRUE(form.flags().contourGridChanged);
    form.setText(SettingsBox::Base, "3");
    form.setComputePaths(false);
    // Activation clears the contour, grid and path marks just set, and leaves the one from the
    // base.
    form.activate();
    EXPECT_TRUE(form.flags().modelSettingsChanged);
    EXPECT_FALSE(form.flags().contoursChanged || form.flags().contourGridChanged || form.flags().pathsChanged);
}

TEST_F(FormTest, ContourTypeIsStoredAtOnceWithTheSignOfComputeContours)
{
    // The two numbers live in separate fields but share one box on the form, so a change of type
    // has to swap the box's content.
    setField(QStringLiteral("CONTOURInterval"), 2.5);
    setField(QStringLiteral("NumberStreamLines"), 14);
    ModelSettingsForm form;
    form.load(project);
    form.setText(SettingsBox::ContourInt, "7");
    form.chooseContourType(ContourType::StreamFunction);
    // No store call is needed: choosing the type writes it to the row.
    EXPECT_EQ(field("CONTOURShow").toInt(), 5);
    EXPECT_EQ(form.values().contourInt, "14"); // the stored number, not the typed one
    EXPECT_TRUE(form.streamLineLayout());

    form.chooseContourType(ContourType::Drawdowns);
    // Leaving the stream function fetches the interval from the row again. The 7 typed earlier was
    // never stored and is gone.
    EXPECT_EQ(form.values().contourInt, "2.5");
    EXPECT_EQ(form.contourExplanation(), ModelSettingsForm::drawdownNote());
    EXPECT_TRUE(form.contourExplanation().startsWith("Note on Drawdowns:\rSubtracts current heads"));
    EXPECT_FALSE(form.streamLineLayout());

    form.setComputeContours(false);
    form.chooseContourType(ContourType::StreamFunction);
    // The sign is taken from the switch at the moment of choosing: 5 with contours off becomes -5.
    EXPECT_EQ(field("CONTOURShow").toInt(), -5);
    EXPECT_TRUE(form.contourExplanation().isEmpty());
}

TEST_F(FormTest, BoxReactions)
{
    ModelSettingsForm form;
    form.load(project);
    form.setText(SettingsBox::Base, "");
    // Clears the mark left by emptying the box, so the one checked below can only come from
    // leaving it.
    form.clearFlags();
    form.leaveBox(SettingsBox::Base);
    // A number box left empty is filled with 0, and that counts as a change like any typed text.
    EXPECT_EQ(form.values().base, "0");
    EXPECT_TRUE(form.flags().modelSettingsChanged);

    form.setText(SettingsBox::Thickness, " ");
    form.leaveBox(SettingsBox::Thickness);
    EXPECT_EQ(form.values().thickness, " "); // a blank is not empty

    form.setText(SettingsBox::ScenarioHydCond, "");
    form.leaveBox(SettingsBox::ScenarioHydCond);
    // A tag is free text, so an empty one stays empty instead of turning into 0.
    EXPECT_EQ(form.values().scenarioHydCondTag, "");
    form.setText(SettingsBox::ScenarioHydCond, "ABCDEFGHIJKLMNOP");
    // Tags are cut at 12 characters: of the 16 letters typed, A to L remain.
    EXPECT_EQ(form.values().scenarioHydCondTag, "ABCDEFGHIJKL");

    form.setGridResolution(GridResolution::Detailed);
    // Detailed sets the level to 80 and coarse to 40. Custom keeps the current level and only
    // opens the box, so the user starts from the last value.
    EXPECT_EQ(form.values().contourLevel, "80");
    form.setGridResolution(GridResolution::Custom);
    EXPECT_EQ(form.values().contourLevel, "80");
    EXPECT_TRUE(form.enabling().contourLevel);
    form.setGridResolution(GridResolution::Coarse);
    EXPECT_EQ(form.values().contourLevel, "40");
    EXPECT_EQ(form.detailedContours(), 40);
}

TEST_F(FormTest, TracingStepFollowsTheDefaultWhileTicked)
{
    ModelSettingsForm form;
    form.load(project);
    // While the default is ticked, a new default is copied into the step box as well.
    form.setDefaultStepSize(125.5);
    EXPECT_EQ(form.values().defaultStepSize, "125.5");
    EXPECT_EQ(form.values().stepSize, "125.5");
    form.setUseDefaultStep(false);
    EXPECT_TRUE(form.enabling().stepSize);
    form.setText(SettingsBox::StepSize, "3");
    // With the tick removed the two part: the default becomes 90 and the user's 3 stays.
    form.setDefaultStepSize(90);
    EXPECT_EQ(form.values().stepSize, "3");
    form.setUseDefaultStep(true);
    // Ticking again drops the user's own step and takes the current default, 90, not the 125.5
    // that held when the tick was removed.
    EXPECT_EQ(form.values().stepSize, "90");
    EXPECT_EQ(form.parameters().tracingStep(), 90);
}

// The default step is a distance on the map: a feet map over a metre model
// takes it in metres, as its box's unit and the solver's trace do.
TEST_F(FormTest, DefaultStepTurnsTheMapsUnitsIntoTheModels)
{
    // The model is in metres and the map in feet, so the factor is 0.3048.
    makeProject(true, false);
    ModelSettingsForm form;
    form.load(project);
    form.setDefaultStepSize(1000);
    // 1000 feet on the map times 0.3048 gives 304.8 metres. The box and the parameters both hold
    // the converted value, so it must not be converted again further on.
    EXPECT_EQ(form.values().defaultStepSize, "304.8");
    EXPECT_EQ(form.parameters().tracingStep(), 304.8);
}

TEST_F(FormTest, IterationsProperty)
{
    ModelSettingsForm form;
    form.load(project);
    // Zero and negative counts are raised to 1, the smallest count a solve can use; 7 passes
    // unchanged.
    for (auto [value, text] : {std::pair{0.0, "1"}, std::pair{-4.0, "1"}, std::pair{7.0, "7"}}) {
        form.setIterations(value);
        EXPECT_EQ(form.iterationsText(), QLatin1String(text));
    }
    form.setOuterIterations(4);
    EXPECT_EQ(form.outerIterations(), 4);
}

TEST_F(FormTest, LoadFailsWithoutARow)
{
    {
        // The block ends this database object before the form reads the same file.
        Database db = Database::open(dbPath);
        db.execute(QStringLiteral("DELETE FROM Model"));
    }
    ModelSettingsForm form;
    EXPECT_THROW(form.load(project), QuarnError);
    // A load that throws must leave the form marked as not loaded, so callers can tell it from a
    // usable one.
    EXPECT_FALSE(form.isLoaded());
}

TEST_F(FormTest, LiveParametersFollowTheControls)
{
    ModelSettingsForm form;
    form.load(project);
    form.setText(SettingsBox::Base, "12.5");
    form.setText(SettingsBox::Thickness, "40");
    form.setComputeContours(false);
    // The type has to be chosen before the 20 is typed, because choosing it refills the box from
    // the row.
    form.chooseContourType(ContourType::StreamFunction);
    form.setText(SettingsBox::ContourInt, "20");
    form.setContourAtElevation(true);
    form.setText(SettingsBox::ContourElevation, "30");
    // Built from the controls as they stand; the typed values have not been stored in the row.
    const ModelParameters p = form.parameters();
    EXPECT_EQ(p.AQBase, 12.5);
    // The top is the base plus the thickness: 12.5 + 40 = 52.5.
    EXPECT_EQ(p.aquiferTop(), 52.5);
    EXPECT_EQ(p.CONTOURShow, -5);
    // With the stream function chosen, the shared box feeds this number and leaves the contour
    // interval at its loaded value.
    EXPECT_EQ(p.NumberStreamLines, 20);
    EXPECT_EQ(p.CONTOURInterval, 1); // the contour interval is not the number of stream lines
    EXPECT_TRUE(p.contourAtElevation);
    EXPECT_EQ(p.contourElevation, 30);
}

} // namespace
