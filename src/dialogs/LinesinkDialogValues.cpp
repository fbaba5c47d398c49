/*
 * Keeps the state of a linesink string dialog: its values, and which controls are shown, enabled
 * and how they are captioned. Choosing a kind, far-field or a routing option stores the choice and
 * runs a reaction, which may set further options and so start more reactions; setters that return
 * early on an unchanged state bring this to an end. A record passes through load and then init,
 * which settles the controls and clears the change flag, and gets reads it out again.
 * checkLinesinkDialog takes the controls along with the values, since it leaves out sign tests on
 * closed boxes.
 */
#include "dialogs/LinesinkDialogValues.h"

#include "base/NumberFormat.h"
#include "base/ScenarioTag.h"
#include "db/SqlQuery.h"

#include <QDir>

namespace quarn {

QString linesinkDialogCaption()
{
    return QStringLiteral("Linesink String Properties") + QString(10, QLatin1Char(' ')) + QStringLiteral("(F1 for Help)");
}

LinesinkTab tabOfLinesinkBox(int box)
{
    // Lets a failed check name the tab on which the box sits. An index not listed counts as
    // General.
    switch (box) {
    case LsOverlandFlow:
    case LsEndInflow:
    case LsOutletTable:
    case LsPrecipitation:
    case LsEvapotranspiration:
        return LinesinkTab::Routing;
    default:
        return LinesinkTab::General;
    }
}

LinesinkDialogForm::LinesinkDialogForm(bool computeMeters) : mComputeMeters(computeMeters)
{
    LinesinkControls &c = mControls;
    // The prompts stand in the order of the box indices, so the bare numbers passed to enableBoxes
    // can be read off here: 0 and 1 are the heads, 2 the resistance, 3 the width and 4 the depth.
    c.prompt = {QStringLiteral("Starting Head"), QStringLiteral("Ending Head"), QStringLiteral("Resistance"),
                QStringLiteral("Width"), QStringLiteral("Depth"), QStringLiteral("Overland Flow"),
                QStringLiteral("End Inflow"), QStringLiteral("Total Discharge:"),
                QStringLiteral("Filename for \"stage table\":"), QStringLiteral("Precipitation"),
                QStringLiteral("End Inflow")};
    c.unit[LsStartHead] = c.unit[LsEndHead] = c.unit[LsWidth] = c.unit[LsDepth] = length();
    c.unit[LsResistance] = QStringLiteral("days");
    c.unit[LsOverlandFlow] = c.unit[LsEndInflow] = c.unit[LsTotalDischarge] = flow();
    c.unit[LsPrecipitation] = velocity();
    // Everything starts open and the reaction below closes what does not apply, so these two lines
    // must come before it.
    c.boxShown.fill(true);
    c.boxEnabled.fill(true);
    // Head-Specified selected, with its reaction; the routing reaction then
    // lays out the Routing tab.
    headSpecClicked();
    // The reaction raises the flag and can write texts, so the default texts and the unchanged
    // state are put back after it.
    mValues.boxes = LinesinkDialogValues{}.boxes;
    mInvalidate = false;
}

bool LinesinkDialogForm::computeMetersOf(Database &db)
{
    SqlQuery q(db, QStringLiteral("SELECT ComputeMeters FROM Model"));
    // A Model table without a row counts as meters.
    return q.next() ? q.toBool(0) : true;
}

QString LinesinkDialogForm::length() const { return mComputeMeters ? QStringLiteral("meters") : QStringLiteral("feet"); }
QString LinesinkDialogForm::flow() const { return mComputeMeters ? QStringLiteral("m^3/day") : QStringLiteral("ft^3/day"); }
QString LinesinkDialogForm::velocity() const { return mComputeMeters ? QStringLiteral("m/day") : QStringLiteral("ft/day"); }

void LinesinkDialogForm::enableBoxes(std::initializer_list<int> boxes, bool on)
{
    for (int box : boxes)
        mControls.boxEnabled[box] = on;
}

void LinesinkDialogForm::setText(int box, const QString &text)
{
    // An index out of range is ignored. Otherwise the flag is raised even when the text stays the
    // same, unlike in setLocation.
    if (box < 0 || box >= kLinesinkBoxCount)
        return;
    mValues.boxes[box] = text;
    mInvalidate = true;
}

void LinesinkDialogForm::fillEmptyBoxes()
{
    // The outlet table box is filled too; stageTableName later takes its "0" as no table.
    for (int box = 0; box <= LsPrecipitation; ++box) {
        if (mValues.boxes[box].isEmpty())
            setText(box, QStringLiteral("0"));
    }
}

// CheckOptions: the kind decides which boxes, tabs and the far-field box are open.
void LinesinkDialogForm::checkOptions()
{
    LinesinkControls &c = mControls;
    const std::optional<LinesinkKind> kind = mValues.kind;
    if (kind == LinesinkKind::HeadSpecified) {
        c.farFieldEnabled = true;
        enableBoxes({0, 1, 2, 3, 4}, true);
        c.routingTab = c.scenariosTab = true;
    } else {
        c.routingTab = c.scenariosTab = false;
    }
    // Far-field is turned off together with its check box being disabled, so it cannot stay on out
    // of the user's reach.
    if (kind == LinesinkKind::DischargeSpecified) {
        c.farFieldEnabled = false;
        setFarField(false);
        enableBoxes({0, 1}, true);
        enableBoxes({2, 3, 4}, false);
    }
    if (kind == LinesinkKind::Drain) {
        // Puts the head captions back. gets stores a drain with HeadSpecified 0, so load passes
        // through DischargeSpecified first, which captions these boxes as sink densities.
        c.prompt[LsStartHead] = QStringLiteral("Starting Head");
        c.prompt[LsEndHead] = QStringLiteral("Ending Head");
        c.scenariosTab = true;
        c.farFieldEnabled = false;
        setFarField(false);
        enableBoxes({0, 1, 2, 3}, true);
        enableBoxes({4}, false);
    }
    if (kind == LinesinkKind::Gallery) {
        c.farFieldEnabled = false;
        setFarField(false);
        // The Routing tab has been closed above, so routing must not stay on behind it.
        setRouting(LsUseRouting, false);
        c.prompt[LsStartHead] = QStringLiteral("Starting Head (Minimum)");
        c.prompt[LsEndHead] = QStringLiteral("Ending Head (Minimum)");
        c.boxShown[LsTotalDischarge] = true;
        c.prompt[LsTotalDischarge] = QStringLiteral("Total Discharge:");
        c.unit[LsTotalDischarge] = flow();
        enableBoxes({0, 1, 2, 3}, true);
        enableBoxes({4}, false);
    } else if (kind != LinesinkKind::Lake) {
        // Lake is left out because it uses this box for the lake bottom. With no kind chosen the
        // box is hidden.
        c.boxShown[LsTotalDischarge] = false;
    }
    if (kind == LinesinkKind::Lake)
        c.routingTab = c.scenariosTab = true;
}

void LinesinkDialogForm::headSpecClicked()
{
    LinesinkControls &c = mControls;
    c.routingEnabled[LsUseRouting] = true;
    // Entering either of these two kinds drops routing, so load sets the routing options after it
    // has selected the kind.
    setRouting(LsUseRouting, false);
    setRouting(LsEndStream, false);
    mInvalidate = true;
    checkOptions();
    // A lake renames this box Evapotranspiration, so its own caption has to be restored here.
    c.prompt[LsEndInflow] = QStringLiteral("End Inflow");
    if (mValues.kind == LinesinkKind::HeadSpecified) {
        c.prompt[LsStartHead] = QStringLiteral("Starting Head");
        c.prompt[LsEndHead] = QStringLiteral("Ending Head");
        c.unit[LsStartHead] = c.unit[LsEndHead] = length();
        c.unit[LsEndInflow] = flow();
    } else {
        c.prompt[LsStartHead] = QStringLiteral("Starting Sink Density");
        c.prompt[LsEndHead] = QStringLiteral("Ending Sink Density");
        // What stood here may have been heads, which would be misread as sink densities. load
        // selects the kind before it fills the boxes for this reason; the other way round the
        // stored densities could be overwritten with 0.
        setText(LsStartHead, QStringLiteral("0"));
        setText(LsEndHead, QStringLiteral("0"));
        const QString density = mComputeMeters ? QStringLiteral("m^2/day") : QStringLiteral("ft^2/day");
        c.unit[LsStartHead] = c.unit[LsEndHead] = density;
    }
    // Called directly, because the setRouting calls above run no reaction when both options were
    // off already.
    routingReaction();
}

void LinesinkDialogForm::lakeClicked()
{
    LinesinkControls &c = mControls;
    mInvalidate = true;
    if (mValues.kind != LinesinkKind::Lake)
        return;
    setFarField(false);
    c.prompt[LsStartHead] = QStringLiteral("Estimated Level 1");
    c.prompt[LsEndHead] = QStringLiteral("Estimated Level 2");
    c.boxShown[LsTotalDischarge] = true;
    c.prompt[LsTotalDischarge] = QStringLiteral("Lake Bottom");
    c.boxShown[LsPrecipitation] = true;
    // With the kind already Lake, this turns on UseRouting and EndStream, so the next two calls
    // find nothing to change. Clearing an inlet or outlet stream that was set runs the reaction
    // once more.
    routingReaction();
    setRouting(LsUseRouting, true);
    setRouting(LsEndStream, true);
    setRouting(LsInletStream, false);
    setRouting(LsOutletStream, false);
    c.prompt[LsEndInflow] = QStringLiteral("Evapotranspiration");
    c.boxEnabled[LsEndInflow] = false;
    c.boxShown[LsEndInflow] = false;
    // Has to follow the routing calls: with routing on and no outlet stream, routingReaction
    // closes the stage list and the outlet table box. A lake uses both, so they are opened again.
    c.stagePromptEnabled = true;
    c.boxShown[LsEvapotranspiration] = c.boxEnabled[LsEvapotranspiration] = true;
    c.stageListEnabled = true;
    c.boxEnabled[LsOutletTable] = true;
    c.farFieldEnabled = false;
    enableBoxes({2, 3, 4}, true);
    // The total discharge box now holds the lake bottom, so it is measured in length like the two
    // levels.
    c.unit[LsStartHead] = c.unit[LsEndHead] = c.unit[LsTotalDischarge] = length();
    c.unit[LsEndInflow] = c.unit[LsPrecipitation] = velocity();
    c.routingTab = c.scenariosTab = true;
    setFarField(false);
}

void LinesinkDialogForm::farFieldReaction()
{
    LinesinkControls &c = mControls;
    mInvalidate = true;
    // Far-field closes resistance, width and depth and both extra tabs. Turning it off reopens
    // them only for a head-specified string; for the other kinds this leaves standing what
    // checkOptions or lakeClicked decided.
    if (mValues.farField) {
        enableBoxes({2, 3, 4}, false);
        c.routingTab = c.scenariosTab = false;
    } else if (mValues.kind == LinesinkKind::HeadSpecified) {
        enableBoxes({2, 3, 4}, true);
        c.routingTab = c.scenariosTab = true;
    }
}

void LinesinkDialogForm::routingReaction()
{
    LinesinkControls &c = mControls;
    mInvalidate = true;
    // A snapshot: the setRouting calls below can re-enter this method, and r keeps the value from
    // the start of this run.
    const bool r = mValues.routing[LsUseRouting];
    c.routingEnabled[LsEndStream] = c.routingEnabled[LsInletStream] = c.routingEnabled[LsOutletStream] = r;
    c.stagePromptEnabled = r;
    c.boxEnabled[LsOverlandFlow] = c.boxEnabled[LsEndInflow] = r;
    c.boxShown[LsEvapotranspiration] = c.boxEnabled[LsEvapotranspiration] = false;
    // Inlet and outlet streams lock each other out: the one that is set disables the option of the
    // other. An inlet stream also forces EndStream. If that was off, setRouting turns it on and
    // runs this method again, where the same call finds it on and returns, so the nesting stops
    // there.
    if (mValues.routing[LsInletStream] && !mValues.farField) {
        c.routingEnabled[LsOutletStream] = false;
        setRouting(LsEndStream, true);
    } else if (r) {
        c.routingEnabled[LsOutletStream] = true;
    }
    if (mValues.routing[LsOutletStream]) {
        c.routingEnabled[LsInletStream] = false;
        c.stagePromptEnabled = c.stageListEnabled = c.boxEnabled[LsOutletTable] = true;
    } else if (r) {
        // Guarded by r, so that an option closed above because routing is off is not opened again.
        c.routingEnabled[LsInletStream] = true;
        c.stagePromptEnabled = c.stageListEnabled = c.boxEnabled[LsOutletTable] = false;
    }
    if (mValues.kind == LinesinkKind::Lake) {
        // The lake part comes last because it overrules the settings above. It locks the four
        // options and fixes UseRouting and EndStream as on, while clearing the inlet and outlet
        // streams is left to lakeClicked.
        c.routingEnabled.fill(false);
        setRouting(LsUseRouting, true);
        setRouting(LsEndStream, true);
        c.boxShown[LsEndInflow] = c.boxEnabled[LsEndInflow] = false;
        c.boxShown[LsPrecipitation] = c.boxEnabled[LsPrecipitation] = true;
        c.boxShown[LsEvapotranspiration] = c.boxEnabled[LsEvapotranspiration] = true;
    } else {
        c.boxShown[LsEndInflow] = true;
        c.boxShown[LsPrecipitation] = c.boxEnabled[LsPrecipitation] = false;
        c.boxShown[LsEvapotranspiration] = c.boxEnabled[LsEvapotranspiration] = false;
    }
}

// Leaves mInvalidate alone, and so does setScenario.
void LinesinkDialogForm::scenarioReaction() { mControls.tagEnabled = mValues.scenario; }

void LinesinkDialogForm::selectKind(LinesinkKind kind)
{
    // Selecting the current kind again runs no reaction, so code that needs one regardless, such
    // as the constructor, calls it directly.
    if (mValues.kind == kind)
        return;
    // Stored before the reaction starts, since the reactions read mValues.kind.
    mValues.kind = kind;
    switch (kind) {
    case LinesinkKind::HeadSpecified:
    case LinesinkKind::DischargeSpecified:
        headSpecClicked();
        break;
    case LinesinkKind::Drain:
    case LinesinkKind::Gallery:
        checkOptions();
        mInvalidate = true;
        break;
    case LinesinkKind::Lake:
        lakeClicked();
        break;
    }
}

void LinesinkDialogForm::setFarField(bool on)
{
    if (mValues.farField == on)
        return;
    mValues.farField = on;
    farFieldReaction();
}

void LinesinkDialogForm::setRouting(int which, bool on)
{
    // Returning on an unchanged option is essential: without it, routingReaction and setRouting
    // would call each other without end for a lake.
    if (which < 0 || which > 3 || mValues.routing[which] == on)
        return;
    mValues.routing[which] = on;
    routingReaction();
}

void LinesinkDialogForm::setLocation(int option)
{
    // A number outside 0 to 2 is dropped and the earlier choice stays, also when it comes from a
    // loaded row.
    if (option < 0 || option > 2)
        return;
    if (mValues.location != option)
        mInvalidate = true;
    mValues.location = option;
}

void LinesinkDialogForm::setScenario(bool on)
{
    mValues.scenario = on;
    scenarioReaction();
}

void LinesinkDialogForm::chooseStageFile(const QString &fileName)
{
    // The cut to eight characters comes first, then the part before the first dot: river.stg
    // becomes river.st and then river, while longtable1.stg becomes longtabl. A bare file name is
    // expected, as a folder would use up the eight characters.
    setText(LsOutletTable, fileName.left(8).section(QLatin1Char('.'), 0, 0));
}

void LinesinkDialogForm::setBasePath(const QString &folder)
{
    // An empty or unusable folder keeps the list where it was.
    if (!folder.isEmpty() && QDir(folder).exists())
        mBasePath = folder;
}

QStringList stageTableFiles(const QString &folder)
{
    // QDir takes an empty path as the current directory, so without this test the list would show
    // files from wherever the program runs.
    if (folder.isEmpty())
        return {};
    return QDir(folder).entryList({QStringLiteral("*.stg")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

void LinesinkDialogForm::setNumber(int box, double value)
{
    const QString text = boxText(value);
    setText(box, text);
    // The text kept must be the one just put into the box, because number recognises an untouched
    // box by it.
    mLoaded.keep(std::size_t(box), text, value);
}

double LinesinkDialogForm::number(int box) const
{
    // A box still showing what was loaded gives the stored number exactly.
    return mLoaded.number(std::size_t(box), mValues.boxes[box]);
}

void LinesinkDialogForm::load(const LinesinkRow &r)
{
    mLoaded.clear();
    // Label: an empty one resets both tags.
    mValues.label = r.Label;
    if (r.Label.isEmpty())
        mValues.resistanceTag = mValues.fluxTag = QStringLiteral("__NONE__");
    // A provisional choice between two kinds; kindLet further down replaces it for a drain, a
    // gallery or a lake.
    selectKind(r.HeadSpecified != 0 ? LinesinkKind::HeadSpecified : LinesinkKind::DischargeSpecified);
    setNumber(LsStartHead, r.StartingHead);
    setNumber(LsEndHead, r.EndingHead);
    setNumber(LsResistance, r.Resistance);
    setNumber(LsWidth, r.Width);
    setNumber(LsDepth, r.Depth);
    setRouting(LsUseRouting, r.Routing != 0);
    setRouting(LsEndStream, r.EndStream != 0);
    setNumber(LsOverlandFlow, r.OverlandFlow);
    setNumber(LsEndInflow, r.EndInflow);
    setNumber(LsEvapotranspiration, r.Evapotranspiration);
    setNumber(LsPrecipitation, r.Precipitation);
    mValues.resistanceTag = r.ScenResistance;
    mValues.fluxTag = r.ScenFluxName;
    setScenario(r.chkScenario);
    const auto kindLet = [this](bool on, LinesinkKind kind) {
        if (on)
            selectKind(kind);
        else if (mValues.kind == kind)
            mValues.kind.reset();
    };
    // When several flags are set the later call wins, so Drain 1 with Lake 1 loads as a lake. When
    // none is set, the kind chosen from HeadSpecified stands.
    kindLet(r.Drain != 0, LinesinkKind::Drain);
    kindLet(r.Gallery != 0, LinesinkKind::Gallery);
    kindLet(r.Lake != 0, LinesinkKind::Lake);
    setNumber(LsTotalDischarge, r.TotalDischarge);
    // Set after the kinds, because lakeClicked clears both streams.
    setRouting(LsInletStream, r.InletStream != 0);
    setRouting(LsOutletStream, r.OutletStream != 0);
    setText(LsOutletTable, r.OutletTable);
    // Set after the kinds as well, since selecting a drain, a gallery or a lake turns far-field
    // off.
    setFarField(r.FarField != 0);
    setLocation(r.AutoSWIZC);
}

void LinesinkDialogForm::init()
{
    // The Gallery reaction, the far-field reaction, then the flag cleared.
    checkOptions();
    // Must follow checkOptions, which opens resistance, width, depth and the tabs of a
    // head-specified string even when far-field is on. In the opposite order a far-field string
    // would open with them editable.
    farFieldReaction();
    // load leaves the flag raised, so a loaded form counts as changed until init has run. The
    // steps below do not raise it again.
    mInvalidate = false;
    if (mValues.kind == LinesinkKind::Drain)
        enableBoxes({2, 3}, true);
    scenarioReaction();
}

namespace {

// The stage-table box opens with the placeholder "Filename", and an emptied
// box is refilled with "0" when it loses the focus: neither names a table.
// Such a box stores the schema's "no table", so a new lake or outlet string
// solves without one instead of asking for Filename.stg.
QString stageTableName(const QString &box)
{
    // Trimming serves the comparison only; a real name is returned as typed.
    const QString name = box.trimmed();
    if (name.isEmpty() || name == QLatin1String("0") || name == QLatin1String("Filename"))
        return QStringLiteral("__NONE__");
    return box;
}

} // namespace

LinesinkRow LinesinkDialogForm::gets() const
{
    const auto flag = [](bool on) { return on ? 1 : 0; };
    const auto tag = [](const QString &text) { return text.isEmpty() ? QStringLiteral(" ") : text; };
    LinesinkRow r;
    r.Label = mValues.label;
    // At most one of HeadSpecified, Drain, Gallery and Lake becomes 1. All four at 0 stand for a
    // discharge-specified string, which is how load reads them back.
    r.HeadSpecified = flag(mValues.kind == LinesinkKind::HeadSpecified);
    r.StartingHead = number(LsStartHead);
    r.EndingHead = number(LsEndHead);
    r.Resistance = number(LsResistance);
    r.Width = number(LsWidth);
    r.Depth = number(LsDepth);
    r.Routing = flag(mValues.routing[LsUseRouting]);
    r.EndStream = flag(mValues.routing[LsEndStream]);
    r.OverlandFlow = number(LsOverlandFlow);
    r.EndInflow = number(LsEndInflow);
    r.Evapotranspiration = number(LsEvapotranspiration);
    r.Precipitation = number(LsPrecipitation);
    r.ScenResistance = tag(mValues.resistanceTag);
    r.ScenFluxName = tag(mValues.fluxTag);
    r.chkScenario = mValues.scenario;
    r.Drain = flag(mValues.kind == LinesinkKind::Drain);
    r.Gallery = flag(mValues.kind == LinesinkKind::Gallery);
    r.Lake = flag(mValues.kind == LinesinkKind::Lake);
    r.TotalDischarge = number(LsTotalDischarge);
    r.InletStream = flag(mValues.routing[LsInletStream]);
    r.OutletStream = flag(mValues.routing[LsOutletStream]);
    r.OutletTable = stageTableName(mValues.boxes[LsOutletTable]);
    r.FarField = flag(mValues.farField);
    // With no location chosen, 0 is stored, and load then selects option 0.
    r.AutoSWIZC = mValues.location.value_or(0);
    return r;
}

namespace {

DialogCheckFailure badEntry(LinesinkTab tab, int box, const QString &message)
{
    return DialogCheckFailure{checkFailureTitle(), message, int(tab), box};
}

const QString kPositive = QStringLiteral("\rPlease enter a positive value.");

} // namespace

QString stageTableNameMessage()
{
    return QStringLiteral("The stage table name may hold at most 8 letters,\r"
                          "digits, underscores (_) and hyphens (-).\r"
                          "Please enter a new name.");
}

std::optional<DialogCheckFailure> checkLinesinkDialog(const LinesinkDialogValues &v, const LinesinkControls &c,
                                                      const LinesinkCheckContext &context)
{
    if (v.label.isEmpty())
        return DialogCheckFailure{QStringLiteral("Data Missing"), QStringLiteral("A unique Label must be specified."),
                                  -1, kLabelBox};
    if (auto duplicate = duplicateLabelCheck(QStringLiteral("Linesink"), v.label, context.openingLabel, context.lookup))
        return duplicate;

    // Every number box holds a number its field can take.
    std::array<double, kLinesinkBoxCount> n{};
    // Hidden and disabled boxes are read too, because gets stores their numbers as well. The
    // outlet table holds a name, so its entry in n stays 0 and is not used below.
    for (int box = 0; box < kLinesinkBoxCount; ++box) {
        if (box == LsOutletTable)
            continue;
        const std::optional<double> value = boxNumber(v.boxes[box]);
        if (!value) {
            // This box is never given a caption under its own index, so its name is spelled out
            // for the message.
            const QString prompt = box == LsEvapotranspiration ? QStringLiteral("Evapotranspiration") : c.prompt[box];
            return badEntry(tabOfLinesinkBox(box), box, tooLargeMessage(prompt));
        }
        n[box] = *value;
    }

    const bool routing = v.routing[LsUseRouting];
    // The comparison is exact: 100 and 100.0 are refused, 100 and 100.01 pass. It reaches lakes
    // too, whose routing is forced on, so their two levels must differ.
    if (routing && n[LsStartHead] == n[LsEndHead])
        return badEntry(LinesinkTab::General, LsStartHead,
                        QStringLiteral("You may not have a linesink with routing enabled but no gradient.\r"
                                       "Please set a starting head different from the ending head."));
    // A drain with a resistance of 0 fails here, as does a negative one.
    if (v.kind == LinesinkKind::Drain && !(n[LsResistance] > 0))
        return badEntry(LinesinkTab::General, LsResistance,
                        QStringLiteral("Linesinks specified as drains must have resistance"));
    // One non-zero property is enough to pass: a width of 5 with resistance and depth at 0 is
    // accepted.
    if (n[LsResistance] == 0 && n[LsWidth] == 0 && n[LsDepth] == 0 && !v.farField
        && v.kind == LinesinkKind::HeadSpecified)
        return badEntry(LinesinkTab::General, kNoBox,
                        QStringLiteral("All linesink properties are zero, but\r\"treat as far-field\" is unchecked.\r"
                                       "Check \"treat as far-field\"or enter\rnon-zero property or properties."));
    const std::pair<int, const char *> negatives[] = {
        {LsResistance, "Resistance cannot be negative."},
        {LsWidth, "Width cannot be negative."},
        {LsDepth, "Depth cannot be negative."},
    };
    for (const auto &[box, text] : negatives) {
        // A closed box is not judged, as the user could not correct it there. A
        // discharge-specified string with an old depth of -1 passes.
        if (c.boxEnabled[box] && n[box] < 0)
            return badEntry(LinesinkTab::General, box, QLatin1String(text) + kPositive);
    }
    // For a lake the total discharge box carries the bottom. A bottom of 10 passes with levels 10
    // and 12, while 11 fails against the first level.
    if (v.kind == LinesinkKind::Lake && (n[LsStartHead] < n[LsTotalDischarge] || n[LsEndHead] < n[LsTotalDischarge]))
        return badEntry(LinesinkTab::General, LsTotalDischarge,
                        QStringLiteral("Lake Bottom must be no greater than either of the estimated levels."));
    const std::pair<int, const char *> routingNegatives[] = {
        {LsOverlandFlow, "Overland Flow cannot be negative."},
        {LsEndInflow, "End Inflow Flow cannot be negative."},
        {LsPrecipitation, "Precipitation cannot be negative."},
    };
    // End inflow is closed for a lake and precipitation is open only for one, so the enabled test
    // picks the boxes that apply to the kind.
    for (const auto &[box, text] : routingNegatives) {
        if (c.boxEnabled[box] && n[box] < 0)
            return badEntry(LinesinkTab::Routing, box, QLatin1String(text) + kPositive);
    }
    // A stage table name the run would refuse is refused here, where it can
    // still be mended.
    if (stageTableNameRefused(v.kind == LinesinkKind::Lake || v.routing[LsOutletStream], v.boxes[LsOutletTable]))
        return badEntry(LinesinkTab::Routing, LsOutletTable, stageTableNameMessage());
    // While the scenario is off, an unusable tag left in the box does not hold up OK.
    if (v.scenario) {
        if (!scenarioTagGiven(v.resistanceTag))
            return badEntry(LinesinkTab::Scenarios, kLinesinkTagBox,
                            QStringLiteral("You must specify a valid scenario tag.\r"
                                           "Scenario tags may not include spaces or the characters - , or _.\r"
                                           "Scenario tags may also not be '__NONE__'."));
    }
    return std::nullopt;
}

} // namespace quarn
