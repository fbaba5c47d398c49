// The checks of the model settings' OK: each boundary, in order, with the
// exact "Bad Entry" message, its tab and the box that gets the focus; and the
// scenario tags.

#include "settings/ModelSettingsValues.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quarn;

namespace {

// Values that pass every check.
ModelSettingsValues passing()
{
    // The boxes not set here keep the defaults of ModelSettingsValues, which have to pass as well.
    // The tests start from this set and change a box or a small group, so a reported failure can
    // be traced to that change.
    ModelSettingsValues v;
    v.porosity = QStringLiteral("0.2");
    v.contourLevel = QStringLiteral("40");
    v.iterations = QStringLiteral("1");
    return v;
}

// The baseline for the tables below: if the unchanged values failed a check, the rows that expect
// 0 would say nothing about their own change.
TEST(ModelSettingsChecks, DefaultsOfALoadedRowPass)
{
    EXPECT_FALSE(checkModelSettings(passing()).has_value());
}

// Each row applies its change to passing values and compares the number of the failing check, with
// 0 for none. Checks 1 to 5 concern the aquifer, 6 to 10 the contours, 11 and 12 the tracing, 13
// and 14 the solver counts, 15 and 16 the scenario tags, and 17 to 19 counts too large for their
// field. Several checks depend on a switch, so the same text may appear once with the switch on
// and once with it off.
TEST(ModelSettingsChecks, Boundaries)
{
    struct Case
    {
        const char *what;
        // The change is a function and not a box with a text, because some rows also need a
        // switch, a contour type or several boxes together to reach their check.
        std::function<void(ModelSettingsValues &)> change;
        int check; // 0: passes
    };
    // Counts are judged after rounding, with a half going to the even number: 0.5 becomes 0 and
    // fails, 0.51 becomes 1, 32767.4 becomes 32767 and passes, 32767.5 becomes 32768 and fails.
    // The contour level's upper limit looks at the typed number, since 200.5 fails although it
    // would round to 200. The elevation limits are inclusive: base 5 and thickness 10 allow 5 to
    // 15. With stream lines the interval box holds a count from 2 to 32767 and the minimum/maximum
    // check does not apply.
    const Case cases[] = {
        {"thickness 0", [](auto &v) { v.thickness = "0"; }, 1},
        {"thickness not a number", [](auto &v) { v.thickness = "abc"; }, 1},
        {"thickness with a unit", [](auto &v) { v.thickness = " 12 m"; }, 0},
        {"conductivity 0", [](auto &v) { v.hydCond = "0"; }, 2},
        {"conductivity negative", [](auto &v) { v.hydCond = "-1"; }, 2},
        {"porosity 1", [](auto &v) { v.porosity = "1"; }, 0},
        {"porosity 1.01", [](auto &v) { v.porosity = "1.01"; }, 3},
        {"porosity 0", [](auto &v) { v.porosity = "0"; }, 3},
        {"fresh gravity 0 without interface", [](auto &v) { v.freshGravity = "0"; }, 0},
        {"fresh gravity 0 with interface", [](auto &v) { v.saltwaterInterface = true; v.freshGravity = "0"; }, 4},
        {"salt gravity 0 with interface", [](auto &v) { v.saltwaterInterface = true; v.saltGravity = "0"; }, 5},
        {"contour level 200", [](auto &v) { v.contourLevel = "200"; }, 0},
        {"contour level 200.5", [](auto &v) { v.contourLevel = "200.5"; }, 6},
        {"contour level 0", [](auto &v) { v.contourLevel = "0"; }, 6},
        {"contour level empty", [](auto &v) { v.contourLevel = ""; }, 6},
        {"minimum equals maximum", [](auto &v) { v.contourMin = "10"; v.contourMax = "10"; }, 7},
        {"minimum above maximum", [](auto &v) { v.contourMin = "11"; v.contourMax = "10"; }, 7},
        {"equal range with stream lines",
         [](auto &v) { v.contourType = ContourType::StreamFunction; v.contourMin = "10"; v.contourMax = "10"; v.contourInt = "2"; }, 0},
        {"one stream line", [](auto &v) { v.contourType = ContourType::StreamFunction; v.contourInt = "1"; }, 8},
        {"interval 0", [](auto &v) { v.contourInt = "0"; }, 9},
        {"elevation at base",
         [](auto &v) { v.contourAtElevation = true; v.base = "5"; v.thickness = "10"; v.contourElevation = "5"; }, 0},
        {"elevation at top",
         [](auto &v) { v.contourAtElevation = true; v.base = "5"; v.thickness = "10"; v.contourElevation = "15"; }, 0},
        {"elevation above top",
         [](auto &v) { v.contourAtElevation = true; v.base = "5"; v.thickness = "10"; v.contourElevation = "15.1"; }, 10},
        {"elevation below base",
         [](auto &v) { v.contourAtElevation = true; v.base = "5"; v.thickness = "10"; v.contourElevation = "4"; }, 10},
        {"elevation unticked", [](auto &v) { v.contourElevation = "-99"; }, 0},
        {"travel time 0", [](auto &v) { v.maxTime = "0"; }, 0},
        {"travel time -1", [](auto &v) { v.maxTime = "-1"; }, 11},
        {"step -1 with default step", [](auto &v) { v.stepSize = "-1"; }, 0},
        {"step 0 own step", [](auto &v) { v.useDefaultStep = false; v.stepSize = "0"; }, 0},
        {"step -1 own step", [](auto &v) { v.useDefaultStep = false; v.stepSize = "-1"; }, 12},
        {"iterations 0", [](auto &v) { v.iterations = "0"; }, 13},
        {"iterations rounding to 0", [](auto &v) { v.iterations = "0.5"; }, 13},
        {"iterations rounding to 1", [](auto &v) { v.iterations = "0.51"; }, 0},
        {"level rounding to 0", [](auto &v) { v.contourLevel = "0.4"; }, 6},
        {"outer iterations rounding to 0", [](auto &v) { v.outsideLoop = true; v.outerIterations = "0.2"; }, 14},
        {"outer iterations 0 unticked", [](auto &v) { v.outerIterations = "0"; }, 0},
        {"outer iterations 0 ticked", [](auto &v) { v.outsideLoop = true; v.outerIterations = "0"; }, 14},
        {"bad tag unticked", [](auto &v) { v.scenarioHydCondTag = "a b"; }, 0},
        {"bad conductivity tag", [](auto &v) { v.scenarioHydCond = true; v.scenarioHydCondTag = "a-b"; }, 15},
        {"bad base tag", [](auto &v) { v.scenarioBaseElev = true; v.scenarioBaseElevTag = "__NONE__"; }, 16},
        {"iterations 32767", [](auto &v) { v.iterations = "32767.4"; }, 0},
        {"iterations 32768", [](auto &v) { v.iterations = "32767.5"; }, 18},
        {"iterations 99999", [](auto &v) { v.iterations = "99999"; }, 18},
        {"stream lines 32767", [](auto &v) { v.contourType = ContourType::StreamFunction; v.contourInt = "32767"; }, 0},
        {"stream lines 99999", [](auto &v) { v.contourType = ContourType::StreamFunction; v.contourInt = "99999"; }, 17},
        {"interval 99999 without stream lines", [](auto &v) { v.contourInt = "99999"; }, 0},
        {"outer iterations beyond Long unticked", [](auto &v) { v.outerIterations = "2147483648"; }, 19},
        {"outer iterations at Long", [](auto &v) { v.outsideLoop = true; v.outerIterations = "2147483647"; }, 0},
        {"first failing check wins", [](auto &v) { v.thickness = "0"; v.iterations = "0"; }, 1},
    };
    for (const Case &c : cases) {
        // Fresh values for each row, because changes such as a ticked interface would otherwise
        // leak into the next one.
        ModelSettingsValues v = passing();
        c.change(v);
        // An outer count of 0 fails when the outside loop is ticked, but one beyond its field
        // fails even unticked, as it would still have to be stored.
        const auto failure = checkModelSettings(v);
        // Maps an empty result to 0, so passing and failing rows share one comparison, and a wrong
        // check shows up as a wrong number.
        EXPECT_EQ(failure ? failure->number : 0, c.check) << c.what;
    }
}

// Complements the boundary table: there the number of the check matters, here what the user sees.
// Each row breaks one rule and compares the whole message, the tab to open and the box to focus.
// One box can belong to several rules: the interval box has separate texts for too few stream
// lines, too many, and an interval not above zero.
TEST(ModelSettingsChecks, MessagesTabsAndBoxes)
{
    struct Case
    {
        std::function<void(ModelSettingsValues &)> change;
        SettingsTab tab;
        SettingsBox box;
        const char *message;
    };
    // The line breaks are part of the comparison: aquifer and scenario messages use a carriage
    // return with a line feed, while contouring, tracing and solver messages use a carriage return
    // alone. Some rows lean on the defaults: a maximum of 0 fails because the default minimum is
    // not below it. The outer count "x" reads as 0 and fails the lower bound, while "1e10" fails
    // the upper bound without its switch.
    const Case cases[] = {
        {[](auto &v) { v.thickness = "0"; }, SettingsTab::Aquifer, SettingsBox::Thickness,
         "Thickness must be greater than 0.\r\nPlease enter a new value."},
        {[](auto &v) { v.hydCond = "0"; }, SettingsTab::Aquifer, SettingsBox::HydCond,
         "Hydraulic Conductivity must be greater than 0.\r\nPlease enter a positive value."},
        {[](auto &v) { v.porosity = "2"; }, SettingsTab::Aquifer, SettingsBox::Porosity,
         "Porosity must be greater than 0 and less than or equal to 1.\r\nPlease enter a new value."},
        {[](auto &v) { v.saltwaterInterface = true; v.freshGravity = "0"; }, SettingsTab::Aquifer,
         SettingsBox::FreshGravity, "Fresh Water Specific Gravity must be greater than 0.\r\nPlease enter a new value."},
        {[](auto &v) { v.saltwaterInterface = true; v.saltGravity = "0"; }, SettingsTab::Aquifer,
         SettingsBox::SaltGravity, "Salt Water Specific Gravity must be greater than 0.\r\nPlease enter a new value."},
        {[](auto &v) { v.contourLevel = "201"; }, SettingsTab::Contouring, SettingsBox::ContourLevel,
         "Invalid Contour Level.\rPlease enter a Contour Level between 0 and 200."},
        {[](auto &v) { v.contourMax = "0"; }, SettingsTab::Contouring, SettingsBox::ContourMax,
         "Maximum Contour must be greater than Minimum Contour.\rPlease enter a new Maximum Contour."},
        {[](auto &v) { v.contourType = ContourType::StreamFunction; v.contourInt = "1"; }, SettingsTab::Contouring,
         SettingsBox::ContourInt, "Invalid Number of Stream Lines.\rPlease enter a number greater than 1."},
        {[](auto &v) { v.contourInt = "-1"; }, SettingsTab::Contouring, SettingsBox::ContourInt,
         "Contour Interval must be greater than zero.\rPlease enter a new Contour Interval."},
        {[](auto &v) { v.contourAtElevation = true; v.contourElevation = "-1"; }, SettingsTab::Contouring,
         SettingsBox::ContourElevation, "Contour Elevation must be between the.\raquifer base and the aquifer top."},
        {[](auto &v) { v.maxTime = "-1"; }, SettingsTab::Tracing, SettingsBox::MaxTime,
         "Maximum Travel Time must be positive.\rPlease enter a new Maximum Travel Time."},
        {[](auto &v) { v.useDefaultStep = false; v.stepSize = "-1"; }, SettingsTab::Tracing, SettingsBox::StepSize,
         "Tracing Step Size must be positive.\rPlease enter a new Tracing Step Size."},
        {[](auto &v) { v.iterations = "-3"; }, SettingsTab::Solver, SettingsBox::Iterations,
         "Number of Iterations must be positive.\rPlease enter a new value for the Number of Iterations."},
        {[](auto &v) { v.outsideLoop = true; v.outerIterations = "x"; }, SettingsTab::Solver,
         SettingsBox::OuterIterations,
         "Number of Iterations (Outside Loop) must be positive.\rPlease enter a new value for the Number of "
         "Iterations for the Outside Loop."},
        // Counts beyond their field are refused here, never by the store.
        {[](auto &v) { v.contourType = ContourType::StreamFunction; v.contourInt = "99999"; },
         SettingsTab::Contouring, SettingsBox::ContourInt,
         "Number of Stream Lines is too large.\rPlease enter a number up to 32767."},
        {[](auto &v) { v.iterations = "99999"; }, SettingsTab::Solver, SettingsBox::Iterations,
         "Number of Iterations is too large.\rPlease enter a value up to 32767."},
        {[](auto &v) { v.outerIterations = "1e10"; }, SettingsTab::Solver, SettingsBox::OuterIterations,
         "Number of Iterations (Outside Loop) is too large.\rPlease enter a value up to 2147483647."},
        {[](auto &v) { v.scenarioHydCond = true; v.scenarioHydCondTag = "k!1"; }, SettingsTab::Scenarios,
         SettingsBox::ScenarioHydCond,
         "Scenario tags may not include spaces or the characters - , or _.\r\nScenario tags may also not be "
         "'__NONE__'."},
        {[](auto &v) { v.scenarioHydCond = true; v.scenarioHydCondTag = "k,1"; }, SettingsTab::Scenarios,
         SettingsBox::ScenarioHydCond,
         "Scenario tags may not include spaces or the characters - , or _.\r\nScenario tags may also not be "
         "'__NONE__'."},
        {[](auto &v) { v.scenarioBaseElev = true; v.scenarioBaseElevTag = "b_1"; }, SettingsTab::Scenarios,
         SettingsBox::ScenarioBaseElev,
         "Scenario tags may not include spaces or the characters - , or _.\r\nScenario tags may also not be "
         "'__NONE__'."},
    };
    for (const Case &c : cases) {
        ModelSettingsValues v = passing();
        c.change(v);
        const auto failure = checkModelSettings(v);
        // Stops the test when no check failed, since the lines below read through the optional.
        ASSERT_TRUE(failure.has_value()) << c.message;
        EXPECT_EQ(failure->message, QString::fromLatin1(c.message));
        EXPECT_EQ(failure->tab, c.tab) << c.message;
        // Tab and box are compared separately because several boxes share a tab; a right tab with
        // the wrong box would put the focus in the wrong place.
        EXPECT_EQ(failure->box, c.box) << c.message;
    }
    // The title comes from its own function because the failures carry just the text, tab and box.
    EXPECT_EQ(badEntryTitle(), "Bad Entry");
}

// Calls the tag rule directly, without the switches that decide in the settings check whether a
// tag is looked at. The model settings test of unticked rows shows that a refused tag may still be
// stored.
TEST(ModelSettingsChecks, ScenarioTags)
{
    // Blanks around a tag are ignored, including a leading tab, so "  KAQ  " passes while "a b"
    // and an inner tab fail. An empty or all-blank tag passes, meaning no tag. Twelve characters
    // are accepted and thirteen are not. "__NONE__" is refused because it is the stored marker for
    // no tag, and a typed one could not be told from it.
    const std::pair<const char *, bool> cases[] = {
        {"", true},           {"KAQ1", true},         {"  KAQ  ", true},      {"abcdefghijkl", true},
        {"abcdefghijklm", false}, {"a b", false},     {"a-b", false},         {"a_b", false},
        {"a,b", false},       {"__NONE__", false},    {"   ", true},
        // The template marker and a tab would break the marker pairs.
        {"K!1", false},       {"!", false},           {"a\tb", false},       {"\tKAQ", true},
    };
    for (const auto &[tag, ok] : cases)
        EXPECT_EQ(scenarioTagAcceptable(QString::fromLatin1(tag)), ok) << tag;
}

} // namespace
