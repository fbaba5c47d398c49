// The well dialog's form: its layout by mode, its change flags, its
// properties, and OK's checks in their order.

#include "dialogs/WellDialogValues.h"

#include <gtest/gtest.h>

#include <QHash>

// Drives the well form and OK's checks directly, with no window and with lambdas in place of
// database lookups. The check tests start from a well that passes, change a value or two and
// compare the title, message, tab and box of the failure returned. The form tests load properties
// or start from a fresh form, act through the setters and read layout(), flags(), values() or
// properties(). PrintTo sits in the global namespace beside QString, where GoogleTest finds it by
// argument-dependent lookup and so prints readable text on a mismatch.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace quarn {
namespace {

// A valid well: local base 10, aquifer top 110.
WellDialogValues validWell()
{
    // Boxes not set below keep their defaults, and so does the cyclic option, which starts on; the
    // case with a negative period relies on that.
    WellDialogValues v;
    v.label = QStringLiteral("W1");
    v.boxes[WellX] = QStringLiteral("500");
    v.boxes[WellY] = QStringLiteral("600");
    v.boxes[WellRadius] = QStringLiteral("1");
    // Top and bottom lie exactly on the limits of 110 and 10, so each case that passes also shows
    // that both limits are inclusive.
    v.boxes[WellTopElev] = QStringLiteral("110");
    v.boxes[WellBottomElev] = QStringLiteral("10");
    v.boxes[WellStartElev] = QStringLiteral("50");
    return v;
}

WellCheckContext context(const QHash<QString, QString> &stored = {}, const QString &opening = QStringLiteral("W1"))
{
    WellCheckContext c;
    c.openingLabel = opening;
    // Finds a label whatever its case and returns it as stored, which is why typing w2 gives a
    // message about 'W2'. The map is captured by value, so the lambda stays usable after the
    // caller's temporary is gone.
    c.lookup = [stored](const QString &label) -> std::optional<QString> {
        for (auto it = stored.begin(); it != stored.end(); ++it)
            if (it.key().compare(label, Qt::CaseInsensitive) == 0)
                return it.value();
        return std::nullopt;
    };
    // The base is the same at each position, so cases that change X or Y do not shift the
    // elevation limits.
    c.localBase = [](double, double) { return 10.0; };
    c.aquiferTop = 110.0;
    return c;
}

struct CheckCase
{
    const char *name;
    std::function<void(WellDialogValues &)> edit;
    QString title; // empty: passes
    QString message;
    // Tab of the failing box, counted from 0; the label's failures carry -1.
    int tab;
    int box;
};

// Ending shared by most number messages, with a bare carriage return. The radius message breaks
// with \r\n instead and is therefore written out in full.
const QString kNew = QStringLiteral("\rPlease enter a new value.");

TEST(WellChecks, FirstFailingCheckInOrder)
{
    const QString labelMessage = QStringLiteral(
        "Well label cannot contain spaces or commas, be blank, or be larger than 32 characters.\rPlease enter a new label");
    const QString bad = QStringLiteral("Bad Entry");
    const QString topMessage = QStringLiteral("Top of Screen must be between the local base and the aquifer top.\r"
                                              "The local base is 10 and the auifer top is 110.")
                               + kNew;
    const QString startMessage = QStringLiteral("Starting Elevation must be between the local base and the aquifer "
                                                "top.\rThe local base is 10 and the aquifer top is 110.")
                                 + kNew;
    // Several cases break two rules at once to pin the order. The label "a b" is both a duplicate
    // and has a blank, and the duplicate is reported. A rule moved in the checks changes which
    // message the user sees first.
    const CheckCase cases[] = {
        {"valid", [](WellDialogValues &) {}, {}, {}, 0, 0},
        {"empty label", [](WellDialogValues &v) { v.label.clear(); }, "Invalid Label", labelMessage, -1, kLabelBox},
        {"blank in label", [](WellDialogValues &v) { v.label = "W 1"; }, "Invalid Label", labelMessage, -1, kLabelBox},
        {"comma in label", [](WellDialogValues &v) { v.label = "W,1"; }, "Invalid Label", labelMessage, -1, kLabelBox},
        {"33 characters", [](WellDialogValues &v) { v.label = QString(33, 'a'); }, "Invalid Label", labelMessage, -1,
         kLabelBox},
        {"duplicate", [](WellDialogValues &v) { v.label = "w2"; }, "Duplicate Label",
         "Well Label ('W2') already exists!\rPlease enter a new label.", -1, kLabelBox},
        {"duplicate with blank", [](WellDialogValues &v) { v.label = "a b"; }, "Duplicate Label",
         "Well Label ('A B') already exists!\rPlease enter a new label.", -1, kLabelBox},
        {"apostrophe", [](WellDialogValues &v) { v.label = "O'Hare"; }, {}, {}, 0, 0},
        {"radius 0", [](WellDialogValues &v) { v.boxes[WellRadius] = "0"; }, bad,
         "Radius must be greater than 0.\r\nPlease enter a new value.", 0, WellRadius},
        {"radius 0 and storage 2: radius only",
         [](WellDialogValues &v) {
             // Storage 2 would fail by itself, but only the first failure is returned, and the
             // radius is checked earlier.
             v.boxes[WellRadius] = "0";
             v.boxes[WellSS] = "2";
         },
         bad, "Radius must be greater than 0.\r\nPlease enter a new value.", 0, WellRadius},
        {"top above aquifer top", [](WellDialogValues &v) { v.boxes[WellTopElev] = "110.5"; }, bad, topMessage, 1,
         WellTopElev},
        {"top below base", [](WellDialogValues &v) { v.boxes[WellTopElev] = "9"; }, bad, topMessage, 1, WellTopElev},
        {"top at base, bottom above top",
         [](WellDialogValues &v) {
             // A top of 10 is still in range, and the bottom of 50 is not held against the top.
             v.boxes[WellTopElev] = "10";
             v.boxes[WellBottomElev] = "50";
         },
         {}, {}, 0, 0},
        {"bottom below base", [](WellDialogValues &v) { v.boxes[WellBottomElev] = "9.5"; }, bad,
         "Bottom of Screen must be greater than or equal to the local base.\rThe local base at this well is 10." + kNew,
         1, WellBottomElev},
        {"storage 1 passes", [](WellDialogValues &v) { v.boxes[WellSS] = "1"; }, {}, {}, 0, 0},
        {"storage above 1", [](WellDialogValues &v) { v.boxes[WellSS] = "1.01"; }, bad,
         "Storage Coefficient must be between 0 and 1." + kNew, 2, WellSS},
        {"negative period while cyclic", [](WellDialogValues &v) { v.boxes[WellTime] = "-1"; }, bad,
         "On/Off Time Period must be positive." + kNew, 2, WellTime},
        {"negative starting time",
         [](WellDialogValues &v) {
             // The same box has two meanings: with cyclic off, the message speaks of a starting
             // time instead of an on/off period.
             v.cyclic = false;
             v.boxes[WellTime] = "-1";
         },
         bad, "Starting Time must be positive." + kNew, 2, WellTime},
        {"negative cycles", [](WellDialogValues &v) { v.boxes[WellCycles] = "-2"; }, bad,
         "Number of Cycles must be positive." + kNew, 2, WellCycles},
        {"cycles beyond the field", [](WellDialogValues &v) { v.boxes[WellCycles] = "3e9"; }, bad,
         "Number of Cycles is too large." + kNew, 2, WellCycles},
        {"negative setback", [](WellDialogValues &v) { v.boxes[WellSetback] = "-0.1"; }, bad,
         "Setback Radius must be positive." + kNew, 3, WellSetback},
        {"no particles, tracing off, elevation below base",
         [](WellDialogValues &v) { v.boxes[WellStartElev] = "-5"; }, {}, {}, 0, 0},
        {"tracing on without particles",
         [](WellDialogValues &v) {
             // The count matters only while tracing is on; the case before this one passes with
             // tracing off, even with a start elevation of -5.
             v.trace = true;
             v.boxes[WellNParticles] = "0";
         },
         bad, "Number of Particles must be greater than 0." + kNew, 3, WellNParticles},
        {"tracing on, a count that rounds to 0",
         [](WellDialogValues &v) {
             v.trace = true;
             // 0.5 is above 0 but rounds to 0 particles, so the check has to look at the rounded
             // count.
             v.boxes[WellNParticles] = "0.5";
         },
         bad, "Number of Particles must be greater than 0." + kNew, 3, WellNParticles},
        {"tracing on, start below base",
         [](WellDialogValues &v) {
             v.trace = true;
             // A valid count is needed here, or the particle check would answer before the start
             // elevation of 5 is compared with the base of 10.
             v.boxes[WellNParticles] = "8";
             v.boxes[WellStartElev] = "5";
         },
         bad, startMessage, 3, WellStartElev},
        {"X beyond the number range", [](WellDialogValues &v) { v.boxes[WellX] = "1e999"; }, bad,
         "X coordinate is too large." + kNew, 0, WellX},
        {"leading number", [](WellDialogValues &v) { v.boxes[WellRadius] = "2abc"; }, {}, {}, 0, 0},
        // The well is moved to its coordinates: no number there is refused.
        {"X not a number", [](WellDialogValues &v) { v.boxes[WellX] = "abc"; }, "Invalid Entry",
         "Invalid data value.  Please re-enter", 0, WellX},
        {"Y with letters after its number", [](WellDialogValues &v) { v.boxes[WellY] = "250m"; }, "Invalid Entry",
         "Invalid data value.  Please re-enter", 0, WellY},
        {"X with blanks around it", [](WellDialogValues &v) { v.boxes[WellX] = " 12.5 "; }, {}, {}, 0, 0},
    };
    // W1 is stored and is also the opening label, so the unchanged well is not taken for its own
    // duplicate.
    const QHash<QString, QString> stored{{"W1", "W1"}, {"W2", "W2"}, {"A B", "A B"}};
    for (const CheckCase &c : cases) {
        SCOPED_TRACE(c.name);
        WellDialogValues v = validWell();
        c.edit(v);
        const auto failure = checkWellDialog(v, context(stored));
        // An empty title marks a case that must pass; the continue keeps the loop from
        // dereferencing a failure that does not exist.
        if (c.title.isEmpty()) {
            EXPECT_FALSE(failure) << failure->message.toStdString();
            continue;
        }
        // Must be an ASSERT, because the lines below dereference the result.
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->title, c.title);
        EXPECT_EQ(failure->message, c.message);
        EXPECT_EQ(failure->tab, c.tab);
        EXPECT_EQ(failure->box, c.box);
    }
}

TEST(WellChecks, OwnLabelPassesButItsCaseChangeIsADuplicate)
{
    const QHash<QString, QString> stored{{"W1", "W1"}};
    WellDialogValues v = validWell();
    EXPECT_FALSE(checkWellDialog(v, context(stored, "W1")));
    // The exemption for the well's own label compares exactly, while the lookup ignores case. So
    // w1 is not recognised as the opening label W1, and the lookup then finds the stored W1.
    v.label = "w1";
    const auto failure = checkWellDialog(v, context(stored, "W1"));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, "Well Label ('W1') already exists!\rPlease enter a new label.");
}

TEST(WellChecks, NewWellWithCreationDefaultsPasses)
{
    WellDialogForm form;
    WellProperties presets;
    presets.X = 5;
    presets.Y = 6;
    presets.Radius = 1;
    presets.BottomElev = 10;
    presets.TopElev = 110;
    // Zero lies below the local base of 10 and passes only because tracing is off in these
    // presets.
    presets.StartElev = 0;
    form.load(presets);
    const auto empty = checkWellDialog(form.values(), context({}, ""));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->title, "Invalid Label");
    // The label was the only obstacle: the same presets pass once it is set.
    form.setLabel("NEW");
    EXPECT_FALSE(checkWellDialog(form.values(), context({}, "")));
}

TEST(WellForm, LayoutOfTheFiveModes)
{
    WellDialogForm form;
    // With these two arguments the head and discharge units are metric while the coordinates are
    // in feet, so the two choices are independent.
    form.setUnits(true, false);
    // E: discharge-specified, nothing else.
    WellLayout l = form.layout();
    EXPECT_EQ(l.headCaption, "Discharge");
    EXPECT_EQ(l.units[WellHead], "m^3/day");
    EXPECT_EQ(l.units[WellX], "feet");
    EXPECT_TRUE(l.transientEnabled);
    EXPECT_TRUE(l.traceEnabled);
    EXPECT_TRUE(l.geometryTabAvailable);
    // The trace box can be ticked, but the particle row opens only once it is.
    EXPECT_FALSE(l.rowEnabled[WellNParticles]);
    EXPECT_EQ(l.timeCaption, "On/Off Time Period");

    // D: the pond.
    form.setPond(true);
    // layout() is worked out from the form's state at the time of the call, so it has to be
    // fetched again after each change.
    l = form.layout();
    // The WellHead box changes its unit with the mode: a volume per day for a well, a depth per
    // day for the pond.
    EXPECT_EQ(l.units[WellHead], "m/day");
    EXPECT_EQ(l.topCaption, "Pond elevation");
    EXPECT_FALSE(l.row5Shown);
    EXPECT_FALSE(l.geometryTabAvailable);
    EXPECT_FALSE(l.transientEnabled);
    EXPECT_FALSE(l.traceEnabled);

    // C: transient; rows 4 and 5 and the 3-D box closed, the trace box keeps its tick.
    form.setPond(false);
    // Ticked before the transient mode is set, while the trace box is still open, to show that the
    // mode closes the box without clearing it.
    form.setTrace(true);
    form.setTransient(true);
    l = form.layout();
    EXPECT_FALSE(l.rowEnabled[WellTopElev]);
    EXPECT_FALSE(l.ppWellEnabled);
    EXPECT_TRUE(l.rowEnabled[WellSS]);
    // The value and the enabled state are separate: the tick stays in values() although the layout
    // closes the box and its row.
    EXPECT_TRUE(form.values().trace);
    EXPECT_FALSE(l.traceEnabled);
    EXPECT_FALSE(l.rowEnabled[WellNParticles]);

    // A: head-specified unchecks the transient box.
    form.setHeadSpecified(true);
    EXPECT_FALSE(form.values().transient);
    l = form.layout();
    EXPECT_EQ(l.headCaption, "Head");
    EXPECT_EQ(l.units[WellHead], "meters");
    EXPECT_FALSE(l.transientEnabled);
    // The row is open again without a new tick, because the one set before the transient mode was
    // kept.
    EXPECT_TRUE(l.rowEnabled[WellNParticles]);

    // B: with the pond the trace box is unchecked too.
    form.setPond(true);
    // Here the tick itself is cleared, unlike in the transient mode, so it does not come back by
    // leaving the pond.
    EXPECT_FALSE(form.values().trace);
    EXPECT_FALSE(form.layout().traceEnabled);
}

TEST(WellForm, ThreeDBoxClosesTheTransientRows)
{
    WellDialogForm form;
    // The exclusion works both ways: the transient mode closes the 3-D box, and the 3-D box closes
    // the transient rows.
    form.setPPWell(true);
    EXPECT_FALSE(form.layout().transientEnabled);
    EXPECT_FALSE(form.layout().rowEnabled[WellTime]);
}

TEST(WellForm, ChangeFlags)
{
    struct Case
    {
        const char *name;
        std::function<void(WellDialogForm &)> edit;
        bool formChanged;
        bool needRetrace;
    };
    // The flags record that a box was written, not that its value differs: setting the head to its
    // own text still raises formChanged. Setback and label raise neither flag, and the tracing
    // inputs raise only needRetrace.
    const Case cases[] = {
        {"nothing", [](WellDialogForm &) {}, false, false},
        {"setback", [](WellDialogForm &f) { f.setText(WellSetback, "3"); }, false, false},
        {"label", [](WellDialogForm &f) { f.setLabel("X"); }, false, false},
        {"same text again", [](WellDialogForm &f) { f.setText(WellHead, f.values().boxes[WellHead]); }, true, false},
        {"X", [](WellDialogForm &f) { f.setText(WellX, "1"); }, true, false},
        {"particles", [](WellDialogForm &f) { f.setText(WellNParticles, "4"); }, false, true},
        {"start elevation", [](WellDialogForm &f) { f.setText(WellStartElev, "4"); }, false, true},
        {"trace option", [](WellDialogForm &f) { f.setTrace(true); }, false, true},
        {"cyclic", [](WellDialogForm &f) { f.setCyclic(!f.values().cyclic); }, true, false},
        {"head-specified", [](WellDialogForm &f) { f.setHeadSpecified(true); }, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WellDialogForm form;
        WellProperties w;
        w.Label = "W";
        form.load(w);
        // Called after load() so that the flags start clear and filling the boxes does not count
        // as a user's change.
        form.init();
        c.edit(form);
        EXPECT_EQ(form.flags().formChanged, c.formChanged);
        EXPECT_EQ(form.flags().needRetrace, c.needRetrace);
    }
}

TEST(WellForm, ParticleCountCarriesTheTraceOption)
{
    // The sign of the stored count is the trace option: -5 means 5 particles with tracing off, 7
    // means tracing on, and 0 counts as off.
    const std::pair<std::int32_t, bool> cases[] = {{-5, false}, {7, true}, {0, false}};
    for (const auto &[stored, trace] : cases) {
        WellDialogForm form;
        WellProperties w;
        w.NParticles = stored;
        form.load(w);
        EXPECT_EQ(form.values().trace, trace);
        // The box shows the count without its sign; properties() puts the sign back from the trace
        // option.
        EXPECT_EQ(form.values().boxes[WellNParticles], QString::number(std::abs(stored)));
        EXPECT_EQ(form.properties().NParticles, stored);
    }
    // A negative count typed with tracing off stays "off".
    WellDialogForm form;
    // With tracing off the result is minus the absolute count, so typing -3 and typing 3 both give
    // -3. Simply negating the text would turn -3 into 3 and switch tracing on.
    form.setText(WellNParticles, "-3");
    EXPECT_EQ(form.properties().NParticles, -3);
    form.setText(WellNParticles, "3");
    EXPECT_EQ(form.properties().NParticles, -3);
}

TEST(WellForm, UnchangedBoxesGiveTheStoredNumbersExactly)
{
    WellProperties w;
    w.Label = "W";
    // These numbers have no short decimal form; 1.0 / 3.0 has none at all. Reading them back from
    // a shortened box text would lose digits.
    w.X = 512345.12345678912;
    w.Y = 0.1 + 0.2;
    w.Head = 1.0 / 3.0;
    WellDialogForm form;
    form.load(w);
    // Exact equality holds because an untouched box yields the number that was loaded, not its
    // text parsed again.
    EXPECT_EQ(form.properties(), w);
    // Once the text changes it is parsed, and the leading number counts: "2.5m" gives 2.5.
    form.setText(WellHead, "2.5m");
    EXPECT_EQ(form.properties().Head, 2.5);
}

TEST(WellForm, EmptyBoxesBecomeZero)
{
    WellDialogForm form;
    form.setText(WellRadius, "");
    // Clears the flag raised by emptying the box, so the formChanged seen below can only come from
    // fillEmptyBoxes().
    form.init();
    form.fillEmptyBoxes();
    EXPECT_EQ(form.values().boxes[WellRadius], "0");
    EXPECT_TRUE(form.flags().formChanged);
}

TEST(WellForm, Caption)
{
    // The run of blanks is part of the caption and is compared exactly.
    EXPECT_EQ(wellDialogCaption(), "Well Properties                                 (F1 for Help)");
}

} // namespace
} // namespace quarn
