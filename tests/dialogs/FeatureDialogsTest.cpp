// The checks and option logic of the barrier, inhomogeneity, lake, test
// point, particle, uniform-flow and named-feature dialogs: tables of entries
// and the first check each fails.

#include "dialogs/BarrierDialogValues.h"
#include "dialogs/InhomogeneityDialogValues.h"
#include "dialogs/LakeDialogValues.h"
#include "dialogs/NamedFeatureDialogValues.h"
#include "dialogs/ParticleDialogValues.h"
#include "dialogs/TestPointDialogValues.h"
#include "dialogs/UniformFlowDialogValues.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <map>

// googletest finds PrintTo through the namespace of the argument's type, and QString lives in the
// global one; inside quarn::test the function would not be found for it. Failed comparisons then
// show readable quoted text.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace quarn::test {
namespace {

// Stored labels, looked up ignoring letter case as the database does.
LabelLookup storedLabels(QStringList labels)
{
    // The list is captured by value, because the look-up is called after this function has
    // returned. It hands back the stored spelling, not the typed one, which is why typing "other"
    // gives a message that quotes 'Other'.
    return [labels](const QString &label) -> std::optional<QString> {
        for (const QString &l : labels)
            if (l.compare(label, Qt::CaseInsensitive) == 0)
                return l;
        return std::nullopt;
    };
}

// Joins title and message so that one comparison covers both. The box and tab of a failure are
// left out and compared on their own where they matter.
QString failureText(const std::optional<DialogCheckFailure> &f) { return f ? f->title + ": " + f->message : "ok"; }

TEST(BarrierPropertiesDialog, ChecksInOrder)
{
    const QString porosity =
        "Bad Entry: Porosity must be greater than 0 and less than or equal to 1.\r\nPlease enter a new value.";
    struct Case
    {
        QString label, opening, k, thickness, porosity;
        QString expected;
    };
    // Text that is no number counts as 0. Conductivity and thickness allow 0, so "abc" passes
    // there, while porosity must lie above 0, so the same "abc" fails. The row with an empty label
    // and a conductivity of -1 shows that the label is checked before the conductivity.
    const Case cases[] = {
        {"B1", "B1", "0", "0", "0.2", "ok"},
        {"B1", "B1", "-0.5", "1", "0.2", "Bad Entry: Conductivity must be positive.\rPlease enter a new value."},
        {"B1", "B1", "1", "-0.5", "0.2", "Bad Entry: Thickness must be positive.\rPlease enter a new value."},
        {"B1", "B1", "1", "1", "0", porosity},
        {"B1", "B1", "1", "1", "1", "ok"},
        {"B1", "B1", "1", "1", "1.2", porosity},
        {"B1", "B1", "abc", "abc", "0.2", "ok"},
        {"B1", "B1", "1", "1", "abc", porosity},
        {"", "B1", "-1", "1", "0.2", "Data Missing: Label must be specified. "},
        {"other", "B1", "1", "1", "0.2", "Duplicate Label: Barrier Label ('Other') already exists!\rPlease enter a new label."},
        // Its own label passes even when another barrier bears it too.
        {"Other", "Other", "1", "1", "0.2", "ok"},
    };
    for (const Case &c : cases) {
        BarrierDialogValues v;
        v.label = c.label;
        v.boxes = {c.k, c.thickness, c.porosity, "0"};
        EXPECT_EQ(failureText(checkBarrierDialog(v, {c.opening, storedLabels({"B1", "Other"})})), c.expected)
            << c.label.toStdString() << ' ' << c.k.toStdString();
    }
    // The look-up comes first: an emptied label meets a stored empty one.
    BarrierDialogValues empty;
    empty.label = "";
    EXPECT_EQ(checkBarrierDialog(empty, {"B1", storedLabels({""})})->title, "Duplicate Label");
}

TEST(BarrierPropertiesDialog, ClosedCodeAndSwitches)
{
    for (int code = 0; code <= 3; ++code) {
        BarrierDialogForm form;
        form.setClosedCode(code);
        EXPECT_EQ(form.closedCode(), code);
    }
    BarrierDialogForm form;
    form.setClosedCode(2);
    form.setClosedCode(7); // outside the codes: the switches stay
    EXPECT_EQ(form.closedCode(), 2);
    form.setIgnoreOutside(true);
    EXPECT_FALSE(form.values().ignoreInside);
    EXPECT_EQ(form.closedCode(), 3);
    // Clearing the closed domain disables the ignore options without erasing them. The code
    // depends on the closed switch first: it is 0 even though the outside mark is still set.
    form.setClosedDomain(false);
    EXPECT_FALSE(form.ignoreEnabled());
    EXPECT_TRUE(form.values().ignoreOutside); // keeps its mark
    EXPECT_EQ(form.closedCode(), 0);

    form.activate();
    form.init();
    EXPECT_EQ(form.values().boxes, (std::array<QString, 4>{"0", "1", "0.2", "0"}));
    EXPECT_FALSE(form.invalidate());
    // Giving the label the focus is enough to raise the change flag, even if no text is changed.
    // After activate and init it is down, although switches were set before.
    form.labelFocused();
    EXPECT_TRUE(form.invalidate());
}

class InhomogeneityForm : public ::testing::Test
{
protected:
    // The three texts are the model-wide conductivity, base and average head. googletest builds a
    // new fixture object for each test, so each one starts from an unused form.
    InhomogeneityDialogForm form{true, InhomogeneityDefaults{"25", "-10", "90"}};
};

TEST_F(InhomogeneityForm, FirstUseShowsTheModelWideValues)
{
    // The boxes run conductivity, recharge, porosity, base, average head. Recharge 0 and porosity
    // 0.2 are the form's own values, not among those handed to it.
    EXPECT_EQ(form.values().boxes, (std::array<QString, 5>{"25", "0", "0.2", "-10", "90"}));
    const InhomogeneityLayout l = form.layout();
    EXPECT_EQ(l.rowEnabled, (std::array<bool, 5>{}));
    EXPECT_FALSE(l.changeAEnabled);
    EXPECT_EQ(l.scenarioEnabled, (std::array<bool, 2>{}));
    EXPECT_FALSE(form.invalidate());
}

TEST_F(InhomogeneityForm, SwitchesKeepOrReplaceTheirValues)
{
    form.setText(InhoHydCond, "5");
    form.setChange(InhoHydCond, true);
    // Switching on keeps the text in the box. Switching off overwrites it with the model's 25 and
    // forgets the 5, so switching on again shows 25.
    EXPECT_EQ(form.values().boxes[InhoHydCond], "5");
    form.setChange(InhoHydCond, false);
    EXPECT_EQ(form.values().boxes[InhoHydCond], "25");
    form.setChange(InhoHydCond, true);
    EXPECT_EQ(form.values().boxes[InhoHydCond], "25");

    form.setChange(InhoBase, true);
    form.setChange(InhoAverageHead, true);
    form.setText(InhoAverageHead, "40");
    // The average head may differ only together with the base. Taking the base back clears the
    // head's switch and turns the typed 40 into the model's 90, and a later attempt to check it
    // alone is ignored.
    form.setChange(InhoBase, false);
    EXPECT_FALSE(form.values().change[InhoAverageHead]);
    EXPECT_EQ(form.values().boxes[InhoAverageHead], "90");
    form.setChange(InhoAverageHead, true); // cannot be checked while the base is the model's
    EXPECT_FALSE(form.values().change[InhoAverageHead]);

    form.setChange(InhoRecharge, true);
    form.setScenario(InhoTagRecharge, true);
    // The recharge scenario depends on the recharge switch, so clearing the switch clears the
    // scenario mark too.
    form.setChange(InhoRecharge, false);
    EXPECT_FALSE(form.values().scenario[InhoTagRecharge]);
    EXPECT_EQ(form.values().boxes[InhoRecharge], "0");
}

TEST_F(InhomogeneityForm, ChangeFlag)
{
    form.activate();
    form.setColor(0xff);
    form.setScenario(0, true);
    form.setTag(0, "x");
    // Colour, scenario mark and tag do not raise the change flag. A change switch does, and
    // setting it back does not lower the flag: it records that something was touched, not that the
    // values differ.
    EXPECT_FALSE(form.invalidate());
    form.setChange(InhoPorosity, true);
    form.setChange(InhoPorosity, false);
    EXPECT_TRUE(form.invalidate());
}

TEST_F(InhomogeneityForm, ChecksInOrder)
{
    const QString tagText = "Bad Entry: You must specify a valid scenario tag.\r\nScenario tags may not include "
                            "spaces or the characters - , or _.\r\nScenario tags may also not be '__NONE__'.";
    struct Case
    {
        QString label, k, porosity;
        bool changeP;
        QString tagK;
        bool scenarioK;
        QString expected;
        // -1 is for failures tied to no tab, which lets the label rows leave it out. 0 is the tab
        // with the values and 1 the tab with the scenario tags.
        int tab = -1;
    };
    // Conductivity is checked though its change switch is off, while porosity and tag are checked
    // only when their switch is on: a porosity of 0 or 3 passes with the switch off. Blanks around
    // a tag are ignored, so "  ab  " passes and "  " counts as empty. The row with everything
    // wrong reports the label, ahead of numbers and tag.
    const Case cases[] = {
        {"I1", "0", "0.2", true, "", false, "ok"},
        {"I1", "-1", "0.2", false, "", false,
         "QUARN: Hydraulic Conductivity cannot be negative.\r\nPlease enter a positive value.", 0},
        {"I1", "abc", "0.2", false, "", false, "ok"},
        {"I1", "1", "0", false, "", false, "ok"},
        {"I1", "1", "3", false, "", false, "ok"},
        {"I1", "1", "0", true, "", false,
         "Bad Entry: Porosity must be greater than 0 and no larger than 1.\r\nPlease enter a new value.", 0},
        {"I1", "1", "1.5", true, "", false,
         "Bad Entry: Porosity must be greater than 0 and no larger than 1.\r\nPlease enter a new value.", 0},
        {"I1", "1", "1", true, "", false, "ok"},
        {"", "-1", "0", true, "a_b", true, "Data Missing: Label must be specified. "},
        {"i2", "1", "1", false, "", false,
         "Duplicate Label: Inhomogeneity Label ('I2') already exists!\rPlease enter a new label."},
        {"I1", "1", "1", false, "a_b", true, tagText, 1},
        {"I1", "1", "1", false, "a-b", true, tagText, 1},
        {"I1", "1", "1", false, "a,b", true, tagText, 1},
        {"I1", "1", "1", false, "a b", true, tagText, 1},
        {"I1", "1", "1", false, "__NONE__", true, tagText, 1},
        {"I1", "1", "1", false, "  ab  ", true, "ok"},
        // The one check of every tag: the template marker and tabs are refused too.
        {"I1", "1", "1", false, "a!b", true, tagText, 1},
        {"I1", "1", "1", false, "a\tb", true, tagText, 1},
        {"I1", "1", "1", false, "  ", true, tagText, 1},
        {"I1", "1", "1", false, "a_b", false, "ok"},
    };
    for (const Case &c : cases) {
        InhomogeneityDialogValues v;
        v.label = c.label;
        v.boxes = {c.k, "0", c.porosity, "0", "0"};
        v.change[InhoPorosity] = c.changeP;
        v.scenario[0] = c.scenarioK;
        v.tags[0] = c.tagK;
        const auto f = checkInhomogeneityDialog(v, {"I1", storedLabels({"I1", "I2"})});
        EXPECT_EQ(failureText(f), c.expected) << c.label.toStdString() << ' ' << c.tagK.toStdString();
        if (f)
            EXPECT_EQ(f->tab, c.tab);
    }
    // With both tags bad, the conductivity's is named.
    InhomogeneityDialogValues v;
    v.label = "I1";
    v.boxes = {"1", "0", "0.2", "0", "0"};
    v.scenario = {true, true};
    v.tags = {"a b", "c d"};
    EXPECT_EQ(checkInhomogeneityDialog(v, {"I1", {}})->box, kInhoTagBox0 + InhoTagHydCond);
}

TEST_F(InhomogeneityForm, EmptyTagIsHandedOverAsOneBlank)
{
    form.setTag(0, "");
    form.setTag(1, "__NONE__");
    // An emptied tag becomes a single blank in the row handed over. No check happens here:
    // "__NONE__", which the dialog's check refuses, goes through unchanged.
    EXPECT_EQ(form.gets().ScenHydCond, " ");
    EXPECT_EQ(form.gets().ScenRecharge, "__NONE__");
}

TEST(LakePropertiesDialog, Checks)
{
    struct Case
    {
        QString label, stage, expected;
    };
    const QString bad = "Bad Entry: Filename must be no more than 12 characters including the dos extension, with no spaces";
    // "abcdefgh.stg" has exactly 12 characters and passes; one more letter fails. Blanks at the
    // ends are allowed, a blank inside the name is not. A label of one blank passes, since only an
    // empty one counts as missing.
    const Case cases[] = {
        {" ", "", "ok"},
        {"", "", "Data Missing: Label must be specified. "},
        {"L", "abcdefgh.stg", "ok"},
        {"L", "abcdefghi.stg", bad},
        {"L", "  lake.stg  ", "ok"},
        {"L", "la ke.stg", bad},
    };
    for (const Case &c : cases) {
        LakeDialogValues v;
        v.label = c.label;
        v.boxes = {"-1", "abc", "0", "0", "0", c.stage};
        EXPECT_EQ(failureText(checkLakeDialog(v)), c.expected) << c.stage.toStdString();
    }
    LakeDialogValues v;
    v.boxes = {"-1", "abc", "2", "3", "4", "  lake.stg  "};
    // The check does not look at the number boxes, so the conversion must cope with their text: -1
    // stays, "abc" turns into 0, and the file name keeps its outer blanks.
    const LakeRow r = lakeRowOf(v);
    EXPECT_EQ(r.InterriorConductivity, -1);
    EXPECT_EQ(r.AddedRechargeRate, 0);
    EXPECT_EQ(r.StageTableFilename, "  lake.stg  ");
}

TEST(TestPointDialog, ChecksInOrder)
{
    const QString invalidLabel = "Invalid Label: Test Point label cannot contain spaces or commas, be blank, or be "
                                 "larger than 20 characters.\rPlease enter a new label";
    struct Case
    {
        QString label, observed, x;
        QString expected;
    };
    // Text that is no number is refused here, for the observed value and the position alike,
    // instead of counting as 0 as in the barrier's boxes. A label of 20 characters is the longest
    // accepted, and an empty one gets the same message as one with a blank or comma.
    const Case cases[] = {
        {"TP2", "12.5", "10", "ok"},
        {"tp1", "1", "10", "Duplicate Label: Test Point Label ('TP1') already exists!\rPlease enter a new label."},
        {"TP2", "1", "10", "ok"},
        {"", "1", "10", invalidLabel},
        {"a b", "1", "10", invalidLabel},
        {"a,b", "1", "10", invalidLabel},
        {QString(21, 'a'), "1", "10", invalidLabel},
        {QString(20, 'a'), "1", "10", "ok"},
        {"TP2", "abc", "10", "Invalid Entry: Invalid data value.  Please re-enter"},
        {"TP2", "1", "ten", "Invalid Entry: Invalid data value.  Please re-enter"},
    };
    for (const Case &c : cases) {
        TestPointDialogValues v;
        v.label = c.label;
        v.observed = c.observed;
        v.x = c.x;
        EXPECT_EQ(failureText(checkTestPointDialog(v, {"TP2", storedLabels({"TP1"})})), c.expected)
            << c.label.toStdString();
    }
}

TEST(TestPointDialog, ObservedValueFollowsTheType)
{
    TestPointDialogForm form(false, true);
    // The row holds the head before the flow, so a gage shows 40 and not 0. Changing the type
    // keeps the text and changes only its meaning: after accept 40 is the head, and the flow, no
    // longer in use, is 0.
    form.load({"G1", "Gage", 0, 40, 1, 2});
    EXPECT_EQ(form.values().observed, "40");
    EXPECT_EQ(form.observedUnits(), "ft^3/day");
    form.setType(TestPointType::Piezometer);
    EXPECT_EQ(form.observedPrompt(), "Observed Head");
    EXPECT_EQ(form.values().observed, "40");
    form.accept();
    EXPECT_EQ(form.gets().ObsHead, 40);
    EXPECT_EQ(form.gets().ObsStreamFlow, 0);
    EXPECT_EQ(form.gets().Type, "Piezometer");

    // An unknown type loads as a piezometer with its own head, not the last use's value.
    form.load({"P1", "gage", 7, 99, 0, 0});
    EXPECT_EQ(form.values().type, TestPointType::Piezometer);
    EXPECT_EQ(form.values().observed, "7");

    form.setObservedText("abc");
    form.restoreObserved();
    // A value put back is written with a leading blank unless it is negative; a minus sign takes
    // that place, so -2 comes back as "-2".
    EXPECT_EQ(form.values().observed, " 7");
    form.load({"P1", "Piezometer", -2, 0, 0, 0});
    form.restoreObserved();
    EXPECT_EQ(form.values().observed, "-2");
}

// The boxes show at most 15 digits: an OK that leaves them as loaded stores
// the position and the observed value exactly as they were, and a box the
// user typed into stores what was typed.
TEST(TestPointDialog, UnchangedBoxesKeepEveryDigit)
{
    const double x = 2345678.1234567891; // state-plane feet, 17 digits
    const double y = -0.1 - 0.2;         // -0.30000000000000004
    const double head = 1234.5678901234567;
    TestPointDialogForm form;
    form.load({"P1", "Piezometer", head, 0, x, y});
    // The 17 digits are cut to 15 for display. Reading that text back would shift the point
    // slightly, so the form has to remember the loaded number and use it as long as the box has
    // not been changed.
    EXPECT_EQ(form.values().x, "2345678.12345679");
    form.accept();
    TestPointRow r = form.gets();
    EXPECT_EQ(r.X, x);
    EXPECT_EQ(r.Y, y);
    EXPECT_EQ(r.ObsHead, head);

    // "Invalid Entry" puts the kept value back (with its blank): still exact.
    form.setObservedText("abc");
    form.restoreObserved();
    form.accept();
    EXPECT_EQ(form.gets().ObsHead, head);

    form.setX("2345678.5");
    form.setObservedText("1234.5");
    form.accept();
    r = form.gets();
    EXPECT_EQ(r.X, 2345678.5);
    EXPECT_EQ(r.Y, y);
    EXPECT_EQ(r.ObsHead, 1234.5);

    // A gage keeps its flow the same way; a new load forgets the last point.
    form.load({"G1", "Gage", 0, 0.1 + 0.7, 1, 2});
    form.accept();
    EXPECT_EQ(form.gets().ObsStreamFlow, 0.1 + 0.7);
    // This text is how the first point's X was shown. Typed after a new load it must be stored as
    // it reads, not exchanged for the exact number of an earlier point.
    form.setY("2345678.12345679");
    EXPECT_EQ(form.gets().Y, 2345678.12345679);
}

TEST(BarrierPropertiesDialog, UnchangedBoxesKeepEveryDigit)
{
    BarrierRow stored;
    stored.Label = "B1";
    stored.HydCond = 0.1 + 0.2;
    stored.Thickness = 1.0 / 3.0;
    stored.Porosity = 0.2;
    stored.BottomElevation = 812.34567890123456;
    BarrierDialogForm form(false);
    form.init();
    form.load(stored);
    EXPECT_EQ(form.values().boxes[BarrierHydCond], "0.3");
    BarrierRow r = form.gets();
    EXPECT_EQ(r.HydCond, stored.HydCond);
    EXPECT_EQ(r.Thickness, stored.Thickness);
    EXPECT_EQ(r.BottomElevation, stored.BottomElevation);

    // 0.1 + 0.2 gives 0.30000000000000004, shown as "0.3". What counts is the text, not its value:
    // "0.30" differs from "0.3", so it is taken as typed and stores 0.3. The untouched thickness
    // still returns its exact third.
    form.setText(BarrierHydCond, "0.30");
    form.setText(BarrierBottom, "812.5");
    r = form.gets();
    EXPECT_EQ(r.HydCond, 0.3);
    EXPECT_EQ(r.BottomElevation, 812.5);
    EXPECT_EQ(r.Thickness, stored.Thickness);

    // A new barrier starts from the dialog's own values, not the last one's numbers.
    form.load(stored);
    // Calling init after load drops the remembered numbers along with the texts. Otherwise typing
    // "0.3" for a new barrier would match the last one's text and bring back 0.30000000000000004.
    form.init();
    form.setText(BarrierHydCond, "0.3");
    EXPECT_EQ(form.gets().HydCond, 0.3);
}

TEST_F(InhomogeneityForm, UnchangedBoxesKeepEveryDigit)
{
    InhomogeneityRow stored;
    stored.Label = "I1";
    stored.ChangeK = stored.ChangeB = stored.ChangeA = true;
    stored.HydCond = 0.1 + 0.2;
    stored.Recharge = 0.00123456789012345678;
    stored.Porosity = 0.2;
    stored.BottomElevation = -1.0 / 3.0;
    stored.AverageHead = 95.123456789012345;
    form.load(stored);
    // Here init comes after load and leaves the loaded numbers in place, unlike in the barrier
    // form, where it starts a new element.
    form.init();
    InhomogeneityRow r = form.gets();
    EXPECT_EQ(r.HydCond, stored.HydCond);
    EXPECT_EQ(r.Recharge, stored.Recharge);
    EXPECT_EQ(r.BottomElevation, stored.BottomElevation);
    EXPECT_EQ(r.AverageHead, stored.AverageHead);

    form.setText(InhoHydCond, "7");
    // The remembered base and head must give way as well: were they still used, -1/3 and 95.12
    // would come back in place of -10 and 90.
    form.setChange(InhoBase, false); // the model's base and top go back in
    r = form.gets();
    EXPECT_EQ(r.HydCond, 7);
    EXPECT_EQ(r.BottomElevation, -10);
    EXPECT_EQ(r.AverageHead, 90);
}

TEST(ParticleDialog, DirectionElevationAndMultiple)
{
    ParticleDialogForm form;
    form.setElevation(12.5);
    EXPECT_EQ(form.values().elevation, " 12.5");
    form.setElevation(-3);
    EXPECT_EQ(form.values().elevation, "-3");

    // A direction clicked and cancelled is not kept.
    form.setForward(1);
    // The clicked direction stays a mere choice until accept carries it over, and gets goes on
    // returning the one set before.
    form.chooseForward(false);
    EXPECT_EQ(form.gets().Forward, 1);
    form.accept();
    EXPECT_EQ(form.gets().Forward, 0);

    // With -1 the last accepted direction is marked, here backward. With a count of 5 no direction
    // is marked, so the user has to choose one before OK can pass.
    form.setMultiple(-1);
    EXPECT_TRUE(form.values().backwardOption);
    form.setMultiple(5);
    EXPECT_EQ(failureText(checkParticleDialog(form.values())),
              "Tracing Direction: Please choose a tracing direction.");
    EXPECT_TRUE(form.elevationEnabled());
    EXPECT_EQ(form.values().count, "5");
    form.chooseForward(false);
    EXPECT_EQ(failureText(checkParticleDialog(form.values())), "ok");
    form.accept();
    EXPECT_EQ(form.gets().Forward, 0);
    EXPECT_EQ(form.gets().SatdThick, 0);

    form.setSatdThickBox(true);
    form.setElevationText("");
    EXPECT_EQ(failureText(checkParticleDialog(form.values())), "Invalid Entry: Invalid data value.  Please re-enter");
    // The value put back here is 0, not the -3 loaded at the start. Blanks round a typed number
    // are ignored, so " 4 " is stored as 4.
    form.restoreElevation();
    EXPECT_EQ(form.values().elevation, " 0");
    form.setElevationText(" 4 ");
    form.accept();
    EXPECT_EQ(form.gets().Elevation, 4);
}

// The grid's count box is checked while it is open: a count the grid cannot
// lay out (no decimal number, one that rounds to none or fewer, more than a
// grid holds) is refused with the dialog's own box and goes back to the last
// one accepted; a closed box holds any text ("Not Applicable").
TEST(ParticleDialog, AGridCountMustBeOneTheGridCanLayOut)
{
    const QString invalid = "Invalid Entry: Invalid data value.  Please re-enter";
    const QString tooMany = "Invalid Entry: A particle grid holds at most 10000 particles.  Please re-enter";
    // The expected results follow rounding to the nearest whole number with halves going to the
    // even one: 0.5 becomes 0 and is refused, 0.6 becomes 1 and passes, 10000.5 becomes 10000 and
    // still fits, 10000.6 becomes 10001 and is too many. Spellings such as "&H4" and "2D1" do not
    // count as decimal numbers.
    struct Case
    {
        const char *count;
        QString refusal; // "ok": accepted
    } const cases[] = {
        {"abc", invalid},    {"&H4", invalid},   {"2D1", invalid},      {"", invalid},
        {"0", invalid},      {" 0 ", invalid},   {"-0", invalid},       {"-4", invalid},
        {"-1e3", invalid},   {"0.4", invalid},   {"0.5", invalid},      {"10001", tooMany},
        {"10000.6", tooMany}, {"1e300", tooMany}, {"0.6", "ok"},        {"1", "ok"},
        {" 12 ", "ok"},      {"10000", "ok"},    {"10000.5", "ok"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        ParticleDialogForm form;
        // Accepting 7 first gives each case a known count to go back to after a refusal.
        form.setCount(QStringLiteral("7"), true);
        form.accept();
        form.setCount(QString::fromLatin1(c.count), true);
        const auto failure = checkParticleDialog(form.values());
        EXPECT_EQ(failureText(failure), c.refusal);
        if (failure) {
            EXPECT_EQ(failure->box, kParticleCountBox);
            form.restoreCount();
            EXPECT_EQ(form.values().count, "7");
        }
    }
    ParticleDialogForm form;
    form.setCount("abc", true);
    // Before any count is accepted there is only "0" to go back to. Afterwards restoreCount
    // returns the accepted text itself, blanks included, and not a number written anew.
    form.restoreCount();
    EXPECT_EQ(form.values().count, "0");
    form.setCount(" 12 ", true);
    form.accept();
    form.setCount("twelve", true);
    form.restoreCount();
    EXPECT_EQ(form.values().count, " 12 ");
    for (const char *closed : {"Not Applicable", "0"}) {
        form.setCount(QString::fromLatin1(closed), false);
        EXPECT_EQ(failureText(checkParticleDialog(form.values())), "ok") << closed;
    }
    // The count is checked before the elevation.
    form.setCount("0", true);
    form.setElevationText("y");
    EXPECT_EQ(checkParticleDialog(form.values())->box, kParticleCountBox);
}

TEST(UniformFlowPropertiesDialog, ChecksInOrder)
{
    struct Case
    {
        QString head, gradient, orientation;
        double base;
        QString expected;
    };
    const QString below = "Bad Entry: Specified Reference Head is below aquifer base of 12.5.\r\n\rPress Ok to "
                          "re-enter Reference Head.";
    const QString negative = "Bad Entry: Specified gradient is negative. Gradient must be positive.\r\n\rPress Ok to "
                             "re-enter Gradient.";
    const QString orientation = "Bad Entry: Orientation must be between -180 and 180 degrees.\r\n\rPress Ok to "
                                "re-enter Orientation.";
    // The limits belong to the allowed range: a head equal to the base of 12.5 and orientations of
    // -180 and 180 pass. In the third row all three entries are wrong and the head is named, being
    // checked first. "abc" counts as 0, and with a base of 0 that head is not below it.
    const Case cases[] = {
        {"12.5", "0", "180", 12.5, "ok"},
        {"12.49", "0", "0", 12.5, below},
        {"12.49", "-1", "200", 12.5, below},
        {"20", "-0.001", "0", 12.5, negative},
        {"20", "0", "-180", 12.5, "ok"},
        {"20", "0", "180.5", 12.5, orientation},
        {"20", "0", "-180.5", 12.5, orientation},
        {"abc", "abc", "abc", 0, "ok"},
    };
    for (const Case &c : cases) {
        UniformFlowDialogValues v;
        v.boxes = {c.head, c.gradient, c.orientation};
        EXPECT_EQ(failureText(checkUniformFlowDialog(v, c.base)), c.expected) << c.head.toStdString();
    }
}

TEST(UniformFlowPropertiesDialog, UnchangedBoxesKeepEveryDigit)
{
    UniformFlowStored stored;
    stored.head = 812.34567890123456;
    stored.gradient = 0.1 + 0.2;
    stored.orientation = 100.0 / 3.0;
    UniformFlowDialogValues v = uniformFlowValuesOf(stored);
    EXPECT_EQ(v.boxes[UniformGradient], "0.3");
    EXPECT_EQ(uniformFlowNumber(v, UniformHead), stored.head);
    EXPECT_EQ(uniformFlowNumber(v, UniformGradient), stored.gradient);
    EXPECT_EQ(uniformFlowNumber(v, UniformOrientation), stored.orientation);
    // The added blank makes the text differ from the loaded "0.3", so the number is read afresh as
    // 0.3. Values that were never loaded have nothing remembered, and the head then comes out as
    // 0.
    v.boxes[UniformGradient] = "0.3 ";
    v.boxes[UniformOrientation] = "-45";
    EXPECT_EQ(uniformFlowNumber(v, UniformGradient), 0.3);
    EXPECT_EQ(uniformFlowNumber(v, UniformOrientation), -45);
    EXPECT_EQ(uniformFlowNumber(UniformFlowDialogValues{}, UniformHead), 0);
}

TEST(LakePropertiesDialog, UnchangedBoxesKeepEveryDigit)
{
    LakeRow stored;
    stored.InterriorConductivity = 1000.0 / 3.0;
    stored.AddedRechargeRate = 0.1 + 0.2;
    stored.Evapotranspiration = 0.00123456789012345678;
    stored.Resistance = 2.0 / 3.0;
    stored.Width = 12.345678901234567;
    stored.StageTableFilename = "lake.stg";
    // The exact numbers have to travel inside the values object, since lakeRowOf is given nothing
    // else to take them from.
    LakeDialogValues v = lakeValuesOf(stored);
    LakeRow r = lakeRowOf(v);
    EXPECT_EQ(r.InterriorConductivity, stored.InterriorConductivity);
    EXPECT_EQ(r.AddedRechargeRate, stored.AddedRechargeRate);
    EXPECT_EQ(r.Evapotranspiration, stored.Evapotranspiration);
    EXPECT_EQ(r.Resistance, stored.Resistance);
    EXPECT_EQ(r.Width, stored.Width);
    v.boxes[LakeRecharge] = "0.30";
    EXPECT_EQ(lakeRowOf(v).AddedRechargeRate, 0.3);
}

TEST(ParticleDialog, AnUnchangedElevationKeepsEveryDigit)
{
    const double elevation = 812.34567890123456;
    ParticleDialogForm form;
    form.setElevation(elevation);
    EXPECT_EQ(form.values().elevation, " 812.345678901235");
    form.accept();
    EXPECT_EQ(form.gets().Elevation, elevation);
    form.restoreElevation();
    form.accept();
    EXPECT_EQ(form.gets().Elevation, elevation);
    // The loaded text began with a blank. The same digits without it are a different text, so they
    // count as typed and the 15-digit number replaces the exact one.
    form.setElevationText("812.345678901235");
    form.accept();
    EXPECT_EQ(form.gets().Elevation, 812.345678901235);
}

TEST(NamedFeaturePropertiesDialog, ChecksAndKinds)
{
    NamedFeatureValues v;
    v.label = "f1";
    // The context holds the label the dialog opened with and a list of look-ups, so a label can be
    // checked against more than one set of names. An apostrophe is allowed in a label.
    NamedFeatureCheckContext context{"F2", {storedLabels({"F1"})}};
    EXPECT_EQ(failureText(checkNamedFeatureDialog(v, context)),
              "Duplicate Label: Label ('F1') already exists!\rPlease enter a new label.");
    v.label = "F2";
    EXPECT_EQ(failureText(checkNamedFeatureDialog(v, context)), "ok");
    v.label = "it's";
    EXPECT_EQ(failureText(checkNamedFeatureDialog(v, context)), "ok");
    v.label = "";
    EXPECT_EQ(failureText(checkNamedFeatureDialog(v, context)), "Data Missing: Label must be specified. ");

    // The kind is read from the label's prefix, letter case included, so "model_North" is an
    // ordinary domain. Whether a colour is shown is then decided from the caption: yes for a
    // domain and a model boundary, no for a far field.
    EXPECT_EQ(domainRowKindOf("Model_North"), DomainRowKind::ModelBoundary);
    EXPECT_EQ(domainRowKindOf("Far_Field_North"), DomainRowKind::FarField);
    EXPECT_EQ(domainRowKindOf("model_North"), DomainRowKind::Domain);
    EXPECT_TRUE(namedFeatureShowsColor(domainCaption(DomainRowKind::Domain)));
    EXPECT_TRUE(namedFeatureShowsColor(domainCaption(DomainRowKind::ModelBoundary)));
    EXPECT_FALSE(namedFeatureShowsColor(domainCaption(DomainRowKind::FarField)));
    EXPECT_FALSE(namedFeatureShowsColor("Capzone Properties"));
}

} // namespace
} // namespace quarn::test
