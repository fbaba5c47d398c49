// The line-sink string dialog's form: the reactions of its options and boxes,
// its properties, and OK's checks in their order.

#include "dialogs/LinesinkDialogValues.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in QString's own
// namespace, the global one, and not inside quarn. With it, failed comparisons show the text in
// quotes, which makes blanks at the ends visible.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace quarn {
namespace {

// The starting point of the tests below, chosen to pass the checks as it is: the heads 12 and 10
// give a gradient, and the resistance of 1 keeps the properties from being all zero. Changing
// these numbers changes what the check cases prove.
LinesinkRow river()
{
    LinesinkRow r;
    r.Label = QStringLiteral("R1");
    r.StartingHead = 12;
    r.EndingHead = 10;
    r.Resistance = 1;
    return r;
}

// load comes before init because init leaves the form with invalidate() false; from then on an
// edit turns it true.
LinesinkDialogForm loaded(const LinesinkRow &r)
{
    LinesinkDialogForm form;
    form.load(r);
    form.init();
    return form;
}

TEST(LinesinkForm, InitialStateIsAHeadSpecifiedString)
{
    // With false the form shows feet; loaded() builds its form with the default argument, and the
    // tests that use it see metric units.
    LinesinkDialogForm form(false);
    EXPECT_EQ(form.values().kind, LinesinkKind::HeadSpecified);
    EXPECT_EQ(form.values().boxes[LsOutletTable], "Filename");
    EXPECT_EQ(form.values().boxes[LsStartHead], "0");
    EXPECT_EQ(form.controls().unit[LsStartHead], "feet");
    EXPECT_FALSE(form.controls().boxShown[LsTotalDischarge]);
    EXPECT_FALSE(form.controls().boxShown[LsPrecipitation]);
    EXPECT_FALSE(form.invalidate());
    EXPECT_EQ(linesinkDialogCaption(), "Linesink String Properties          (F1 for Help)");
}

TEST(LinesinkForm, LoadingThenInitClearsInvalidate)
{
    LinesinkDialogForm form = loaded(river());
    EXPECT_FALSE(form.invalidate());
    EXPECT_EQ(form.gets().StartingHead, 12);
    // Typing a width is enough to raise the flag that init has just cleared.
    form.setText(LsWidth, "2");
    EXPECT_TRUE(form.invalidate());
}

TEST(LinesinkForm, LakeSelection)
{
    LinesinkDialogForm form = loaded(river());
    form.selectKind(LinesinkKind::Lake);
    const LinesinkControls &c = form.controls();
    for (bool enabled : c.routingEnabled)
        EXPECT_FALSE(enabled);
    // A lake ticks routing and end stream itself while the loop above finds the options locked, so
    // the user sees them set but cannot clear them.
    EXPECT_TRUE(form.values().routing[LsUseRouting]);
    EXPECT_TRUE(form.values().routing[LsEndStream]);
    EXPECT_TRUE(c.boxShown[LsPrecipitation]);
    EXPECT_TRUE(c.boxShown[LsEvapotranspiration]);
    EXPECT_FALSE(c.boxShown[LsEndInflow]);
    EXPECT_TRUE(c.boxShown[LsTotalDischarge]);
    // The box for total discharge serves a second purpose: for a lake it holds the bottom
    // elevation, for a gallery the discharge. Code reading LsTotalDischarge has to look at the
    // kind to know which one it has.
    EXPECT_EQ(c.prompt[LsTotalDischarge], "Lake Bottom");
    EXPECT_EQ(c.unit[LsTotalDischarge], "meters");
    EXPECT_EQ(c.prompt[LsStartHead], "Estimated Level 1");
    // The end inflow box is hidden for a lake, yet its prompt and unit stay in use and label the
    // evapotranspiration box shown in its place.
    EXPECT_EQ(c.prompt[LsEndInflow], "Evapotranspiration");
    EXPECT_EQ(c.unit[LsEndInflow], "m/day");
    EXPECT_FALSE(c.farFieldEnabled);
    // init afterwards keeps box 7 shown.
    form.init();
    EXPECT_TRUE(form.controls().boxShown[LsTotalDischarge]);
}

TEST(LinesinkForm, GalleryClosesRoutingAndScenarios)
{
    LinesinkRow r = river();
    // Routing starts ticked so that the test sees the gallery clear it; with the row's default the
    // unticked box would prove nothing.
    r.Routing = 1;
    LinesinkDialogForm form = loaded(r);
    EXPECT_TRUE(form.values().routing[LsUseRouting]);
    form.selectKind(LinesinkKind::Gallery);
    EXPECT_FALSE(form.values().routing[LsUseRouting]);
    EXPECT_FALSE(form.controls().routingTab);
    EXPECT_FALSE(form.controls().scenariosTab);
    EXPECT_EQ(form.controls().prompt[LsTotalDischarge], "Total Discharge:");
    EXPECT_TRUE(form.controls().boxShown[LsTotalDischarge]);
    EXPECT_EQ(form.controls().prompt[LsStartHead], "Starting Head (Minimum)");
    EXPECT_FALSE(form.controls().boxEnabled[LsDepth]);
}

TEST(LinesinkForm, LakeThenDrainKeepsRouting)
{
    LinesinkDialogForm form = loaded(river());
    form.selectKind(LinesinkKind::Lake);
    form.selectKind(LinesinkKind::Drain);
    // The lake set both options, and the drain closes the routing tab without clearing them. A
    // gallery does clear routing. So gets() still returns Routing 1 here although the user can no
    // longer reach the tab.
    EXPECT_TRUE(form.values().routing[LsUseRouting]);
    EXPECT_TRUE(form.values().routing[LsEndStream]);
    EXPECT_FALSE(form.controls().routingTab);
    EXPECT_EQ(form.gets().Routing, 1);
}

TEST(LinesinkForm, DischargeSpecifiedZeroesTheHeads)
{
    LinesinkDialogForm form = loaded(river());
    form.selectKind(LinesinkKind::DischargeSpecified);
    // The boxes change meaning from heads to sink densities in m^2/day, so the river's 12 and 10
    // are replaced by 0 instead of being carried over as densities.
    EXPECT_EQ(form.values().boxes[LsStartHead], "0");
    EXPECT_EQ(form.values().boxes[LsEndHead], "0");
    EXPECT_EQ(form.controls().prompt[LsStartHead], "Starting Sink Density");
    EXPECT_EQ(form.controls().unit[LsStartHead], "m^2/day");
    EXPECT_FALSE(form.controls().boxEnabled[LsWidth]);
    EXPECT_FALSE(form.controls().farFieldEnabled);
}

TEST(LinesinkForm, InletAndOutletStreams)
{
    LinesinkDialogForm form = loaded(river());
    form.setRouting(LsUseRouting, true);
    EXPECT_TRUE(form.controls().routingEnabled[LsInletStream]);
    // Inlet and outlet exclude each other: ticking one locks the other. Hence the inlet is
    // unticked below before the outlet is ticked. The inlet also sets end stream.
    form.setRouting(LsInletStream, true);
    EXPECT_TRUE(form.values().routing[LsEndStream]);
    EXPECT_FALSE(form.controls().routingEnabled[LsOutletStream]);
    form.setRouting(LsInletStream, false);
    form.setRouting(LsOutletStream, true);
    EXPECT_FALSE(form.controls().routingEnabled[LsInletStream]);
    // A stage table belongs to an outlet, so the list of tables and the box for its name open
    // together with that option.
    EXPECT_TRUE(form.controls().stageListEnabled);
    EXPECT_TRUE(form.controls().boxEnabled[LsOutletTable]);
}

TEST(LinesinkForm, FarFieldClosesPropertiesAndTabs)
{
    LinesinkDialogForm form = loaded(river());
    form.setFarField(true);
    EXPECT_FALSE(form.controls().boxEnabled[LsResistance]);
    EXPECT_FALSE(form.controls().routingTab);
    // Far-field closes the property boxes and tabs only for as long as it is ticked; unticking it
    // opens them again.
    form.setFarField(false);
    EXPECT_TRUE(form.controls().boxEnabled[LsResistance]);
    EXPECT_TRUE(form.controls().scenariosTab);
}

TEST(LinesinkForm, SmallProperties)
{
    LinesinkDialogForm form = loaded(river());
    form.setLocation(1);
    // After a 1, a location of 3 leaves AutoSWIZC at 1.
    form.setLocation(3);
    EXPECT_EQ(form.gets().AutoSWIZC, 1);
    // The chosen file's name loses its extension and is cut to eight characters:
    // "overflowsill.stg" gives "overflow", while the five characters of "lake1" are kept whole.
    form.chooseStageFile("overflowsill.stg");
    EXPECT_EQ(form.values().boxes[LsOutletTable], "overflow");
    form.chooseStageFile("lake1.stg");
    EXPECT_EQ(form.values().boxes[LsOutletTable], "lake1");
    form.setResistanceTag("");
    // An empty tag is handed on as a single blank, not as an empty string.
    EXPECT_EQ(form.gets().ScenResistance, " ");
    form.setText(LsEvapotranspiration, "");
    EXPECT_EQ(form.gets().Evapotranspiration, 0);
    // Number boxes are read up to the first character that does not fit, so "12abc" counts as 12;
    // an empty box, as just above, counts as 0. The check cases below rely on this when they type
    // letters.
    form.setText(LsStartHead, "12abc");
    EXPECT_EQ(form.gets().StartingHead, 12);
    // The box as it opens, emptied (and refilled on leaving it) or blank
    // names no table.
    for (const char *none : {"Filename", "", " "}) {
        form.setText(LsOutletTable, none);
        form.fillEmptyBoxes();
        EXPECT_EQ(form.gets().OutletTable, "__NONE__") << none;
    }
    // A form that was neither loaded nor edited gives the same marker, since its box opens with
    // "Filename".
    EXPECT_EQ(LinesinkDialogForm().gets().OutletTable, "__NONE__");
    // This box was emptied above and fillEmptyBoxes has run three times since, yet it stays empty:
    // not all boxes are refilled, and gets() supplies the 0 without changing the text.
    EXPECT_EQ(form.values().boxes[LsEvapotranspiration], "");

    LinesinkRow unnamed = river();
    unnamed.Label.clear();
    unnamed.ScenResistance = "K1";
    LinesinkDialogForm other;
    other.setResistanceTag("K1");
    other.load(unnamed);
    EXPECT_EQ(other.values().resistanceTag, "K1"); // the row's own tag follows the label
}

TEST(LinesinkForm, StageTablesOfTheRunFolder)
{
    QTemporaryDir dir;
    // The files are created out of order and with mixed case in the extension, so the expected
    // list shows that names are sorted, that .STG counts as .stg and that c.txt is left out. They
    // stay empty because the listing goes by name.
    for (const char *name : {"b.stg", "a.STG", "c.txt"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(stageTableFiles(dir.path()), (QStringList{"a.STG", "b.stg"}));
    // Without a folder the list is empty; it must not fall back to the current directory.
    EXPECT_TRUE(stageTableFiles(QString()).isEmpty());
    LinesinkDialogForm form;
    form.setBasePath(dir.path());
    // Neither an empty path nor a folder that does not exist replaces a base path already set, so
    // the first one is still in place at the end.
    form.setBasePath(QString());
    form.setBasePath(dir.filePath("missing"));
    EXPECT_EQ(form.basePath(), dir.path());
}

// One edit of the river form and the failure it should lead to. The rows are filled in by
// position, so the order of the fields matters. When title is empty the row must pass, and
// message, tab and box are not looked at.
struct CheckCase
{
    const char *name;
    std::function<void(LinesinkDialogForm &)> edit;
    QString title; // empty: passes
    QString message;
    // The tab to bring up for the failure; the label failures carry -1 because the label belongs
    // to none of the tabs.
    int tab;
    int box;
};

TEST(LinesinkChecks, FirstFailingCheckInOrder)
{
    const QString bad = QStringLiteral("Bad Entry");
    const QString positive = QStringLiteral("\rPlease enter a positive value.");
    // One message covers all the ways a tag can fail, also those it does not mention, such as 13
    // characters or a "!".
    const QString tagMessage = QStringLiteral(
        "You must specify a valid scenario tag.\rScenario tags may not include spaces or the characters - , or _.\r"
        "Scenario tags may also not be '__NONE__'.");
    const QString gradient = QStringLiteral("You may not have a linesink with routing enabled but no gradient.\r"
                                            "Please set a starting head different from the ending head.");
    // The tag is captured by value because the returned function runs later, in the loop, when the
    // argument is gone. Ticking the scenario matters: an unticked form passes even with the tag
    // "__NONE__".
    const auto scenario = [](const QString &tag) {
        return [tag](LinesinkDialogForm &f) {
            f.setScenario(true);
            f.setResistanceTag(tag);
        };
    };
    // An outlet stream, whose stage table's name box is open.
    const auto outletTable = [](const QString &name) {
        return [name](LinesinkDialogForm &f) {
            f.setRouting(LsUseRouting, true);
            f.setRouting(LsOutletStream, true);
            f.setText(LsOutletTable, name);
        };
    };
    // The unchanged river comes first, to show that the failures come from the edits. Some limits
    // sit in rows without further explanation: blanks around a tag are trimmed, so "  K1  "
    // passes, and 1e400 is beyond the range of a double (about 1.8e308), so it is refused as too
    // large.
    const CheckCase cases[] = {
        {"valid", [](LinesinkDialogForm &) {}, {}, {}, 0, 0},
        {"empty label", [](LinesinkDialogForm &f) { f.setLabel(""); }, "Data Missing",
         "A unique Label must be specified.", -1, kLabelBox},
        {"other string's label", [](LinesinkDialogForm &f) { f.setLabel("r2"); }, "Duplicate Label",
         "Linesink Label ('R2') already exists!\rPlease enter a new label.", -1, kLabelBox},
        {"own label in other case", [](LinesinkDialogForm &f) { f.setLabel("r1"); }, "Duplicate Label",
         "Linesink Label ('R1') already exists!\rPlease enter a new label.", -1, kLabelBox},
        {"routing without gradient",
         [](LinesinkDialogForm &f) {
             // Equal heads leave no gradient, which is an error only together with routing. The
             // resistance is still 1, so the check for all-zero properties does not come into
             // play.
             f.setRouting(LsUseRouting, true);
             f.setText(LsStartHead, "0");
             f.setText(LsEndHead, "0");
         },
         bad, gradient, 0, LsStartHead},
        {"routing with gradient",
         [](LinesinkDialogForm &f) {
             // Any difference will do for this check: 10 against 9.5 passes.
             f.setRouting(LsUseRouting, true);
             f.setText(LsStartHead, "10");
             f.setText(LsEndHead, "9.5");
         },
         {}, {}, 0, 0},
        {"drain without resistance",
         [](LinesinkDialogForm &f) {
             f.selectKind(LinesinkKind::Drain);
             // Letters alone read as 0, so a drain with "abc" counts as one without resistance.
             f.setText(LsResistance, "abc");
         },
         bad, "Linesinks specified as drains must have resistance", 0, LsResistance},
        {"all zero",
         [](LinesinkDialogForm &f) {
             // With the resistance gone no property is left, and the depth "x" reads as 0 as well.
             // The heads are still 12 and 10 here, so they do not count as properties.
             f.setText(LsResistance, "0");
             f.setText(LsDepth, "x");
         },
         bad,
         "All linesink properties are zero, but\r\"treat as far-field\" is unchecked.\rCheck \"treat as "
         "far-field\"or enter\rnon-zero property or properties.",
         0, kNoBox},
        {"all zero far-field",
         [](LinesinkDialogForm &f) {
             // The same zero resistance as above, now accepted because far-field is ticked.
             f.setText(LsResistance, "0");
             f.setFarField(true);
         },
         {}, {}, 0, 0},
        {"all zero discharge-specified",
         [](LinesinkDialogForm &f) {
             f.selectKind(LinesinkKind::DischargeSpecified);
             // A discharge-specified string needs no such properties, so all-zero values pass
             // without far-field.
             f.setText(LsResistance, "0");
         },
         {}, {}, 0, 0},
        {"negative width", [](LinesinkDialogForm &f) { f.setText(LsWidth, "-1"); }, bad,
         "Width cannot be negative." + positive, 0, LsWidth},
        {"negative width, discharge-specified",
         [](LinesinkDialogForm &f) {
             f.selectKind(LinesinkKind::DischargeSpecified);
             // This kind disables the width box, and a value the user cannot reach is not checked:
             // the -1 refused above passes here.
             f.setText(LsWidth, "-1");
         },
         {}, {}, 0, 0},
        {"lake bottom above a level",
         [](LinesinkDialogForm &f) {
             f.selectKind(LinesinkKind::Lake);
             f.setText(LsStartHead, "10");
             f.setText(LsEndHead, "12");
             // The bottom at 11 is below level 12 but above level 10; being under one of the two
             // is not enough.
             f.setText(LsTotalDischarge, "11");
         },
         bad, "Lake Bottom must be no greater than either of the estimated levels.", 0, LsTotalDischarge},
        {"lake bottom at the lower level",
         [](LinesinkDialogForm &f) {
             f.selectKind(LinesinkKind::Lake);
             f.setText(LsStartHead, "10");
             f.setText(LsEndHead, "12");
             // Equality is allowed: a bottom of 10 may touch the lower level of 10.
             f.setText(LsTotalDischarge, "10");
             // Unlike precipitation, a lake's evapotranspiration may be negative, so this must not
             // turn the row into a failure.
             f.setText(LsEvapotranspiration, "-1");
         },
         {}, {}, 0, 0},
        {"negative end inflow without routing", [](LinesinkDialogForm &f) { f.setText(LsEndInflow, "-1"); }, {}, {},
         0, 0},
        {"negative end inflow with routing",
         [](LinesinkDialogForm &f) {
             // Routing brings the end inflow into use; the row above has the same -1 without
             // routing and passes.
             f.setRouting(LsUseRouting, true);
             f.setText(LsEndInflow, "-1");
         },
         bad, "End Inflow Flow cannot be negative." + positive, 1, LsEndInflow},
        {"negative precipitation of a lake",
         [](LinesinkDialogForm &f) {
             f.selectKind(LinesinkKind::Lake);
             // No routing has to be ticked here, because selecting the lake already does so.
             f.setText(LsPrecipitation, "-1");
         },
         bad, "Precipitation cannot be negative." + positive, 1, LsPrecipitation},
        {"tag __NONE__ unchecked", [](LinesinkDialogForm &f) { f.setResistanceTag("__NONE__"); }, {}, {}, 0, 0},
        {"tag __NONE__", scenario("__NONE__"), bad, tagMessage, 2, kLinesinkTagBox},
        {"empty tag", scenario(""), bad, tagMessage, 2, kLinesinkTagBox},
        {"tag with blank", scenario("K 1"), bad, tagMessage, 2, kLinesinkTagBox},
        {"tag with dash", scenario("K-1"), bad, tagMessage, 2, kLinesinkTagBox},
        {"tag with underscore", scenario("K_1"), bad, tagMessage, 2, kLinesinkTagBox},
        {"tag with comma", scenario("K,1"), bad, tagMessage, 2, kLinesinkTagBox},
        {"tag of 13", scenario("ABCDEFGHIJKLM"), bad, tagMessage, 2, kLinesinkTagBox},
        {"tag with the template marker", scenario("K!1"), bad, tagMessage, 2, kLinesinkTagBox},
        {"tag of blanks", scenario("   "), bad, tagMessage, 2, kLinesinkTagBox},
        {"tag trimmed", scenario("  K1  "), {}, {}, 0, 0},
        {"stage table with a blank", outletTable("my lake"), bad, stageTableNameMessage(), 1, LsOutletTable},
        {"stage table in a folder", outletTable("../pond"), bad, stageTableNameMessage(), 1, LsOutletTable},
        {"stage table of 9", outletTable("overflows"), bad, stageTableNameMessage(), 1, LsOutletTable},
        {"stage table with its extension", outletTable("pond.stg"), bad, stageTableNameMessage(), 1,
         LsOutletTable},
        {"stage table of a lake with a blank",
         [](LinesinkDialogForm &f) {
             // A lake's stage table is checked too, although the outlet option was not ticked; the
             // last stage table row shows that a plain string's is not.
             f.selectKind(LinesinkKind::Lake);
             f.setText(LsOutletTable, "a b");
         },
         bad, stageTableNameMessage(), 1, LsOutletTable},
        {"stage table plain", outletTable("Pond_2-a"), {}, {}, 0, 0},
        {"stage table placeholder", outletTable("__NONE__"), {}, {}, 0, 0},
        {"stage table emptied", outletTable(""), {}, {}, 0, 0},
        {"stage table with a blank, not an outlet", [](LinesinkDialogForm &f) { f.setText(LsOutletTable, "my lake"); },
         {}, {}, 0, 0},
        {"resistance beyond the number range", [](LinesinkDialogForm &f) { f.setText(LsResistance, "1e400"); }, bad,
         "Resistance is too large.\rPlease enter a new value.", 0, LsResistance},
    };
    for (const CheckCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh form for each row keeps one edit from reaching the next.
        LinesinkDialogForm form = loaded(river());
        c.edit(form);
        // Does what leaving a box does, so the row with the emptied stage table reaches the check
        // with its box refilled.
        form.fillEmptyBoxes();
        LinesinkCheckContext context;
        // The label the dialog opened with. It lets the unchanged "R1" pass although the lookup
        // finds it, whereas "r1" differs from it and is refused as a duplicate.
        context.openingLabel = "R1";
        // Matches without regard to case but returns the stored spelling, which is why the message
        // for "r2" names 'R2'. No value means the label is free.
        context.lookup = [](const QString &label) -> std::optional<QString> {
            for (const char *stored : {"R1", "R2"})
                if (label.compare(QLatin1String(stored), Qt::CaseInsensitive) == 0)
                    return QString::fromLatin1(stored);
            return std::nullopt;
        };
        const auto failure = checkLinesinkDialog(form.values(), form.controls(), context);
        if (c.title.isEmpty()) {
            EXPECT_FALSE(failure) << failure->message.toStdString();
            continue;
        }
        // An ASSERT ends the whole test, so the lines below can read the failure, but later rows
        // do not run.
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->title, c.title);
        EXPECT_EQ(failure->message, c.message);
        EXPECT_EQ(failure->tab, c.tab);
        EXPECT_EQ(failure->box, c.box);
    }
}

} // namespace
} // namespace quarn
