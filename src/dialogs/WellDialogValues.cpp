/*
 * Keeps the well dialog's state apart from its widgets and turns it into a layout, a check result
 * and a record. load() sends a record through the same setters as user edits, so options react
 * alike, and the flags this raises stay up until init() clears them. The option setters call
 * applyLayout(), which unticks what the new mode rules out. checkWellDialog() should pass before
 * properties() is used, because properties() turns a count that does not fit into 0 without
 * reporting it.
 */
#include "dialogs/WellDialogValues.h"

#include "base/NumberFormat.h"
#include "base/WholeNumberFit.h"
#include "db/Database.h"
#include "db/SqlQuery.h"

#include <cmath>

namespace quarn {

QString wellDialogCaption()
{
    return QStringLiteral("Well Properties") + QString(33, QLatin1Char(' ')) + QStringLiteral("(F1 for Help)");
}

// Relies on the numbering of WellBox: 0 to 3 are General, 4 and 5 Geometry, 6 to 9 Transient and
// the rest Other. WellTime, for example, is 8, so it passes the first two tests and stops at the
// third. A new box must be numbered next to the others of its tab.
WellTab tabOfWellBox(int box)
{
    if (box <= WellRadius)
        return WellTab::General;
    if (box <= WellBottomElev)
        return WellTab::Geometry;
    if (box <= WellCycles)
        return WellTab::Transient;
    return WellTab::Other;
}

void WellDialogForm::setUnits(bool computeMeters, bool basemapMeters)
{
    mComputeMeters = computeMeters;
    mBasemapMeters = basemapMeters;
}

// When the query gives no row, the units stay as they were, which is metres for both on a fresh
// form.
void WellDialogForm::loadUnits(Database &db)
{
    SqlQuery q(db, QStringLiteral("SELECT ComputeMeters, BasemapMeters FROM Model"));
    if (q.next())
        setUnits(q.toBool(0), q.toBool(1));
}

QString WellDialogForm::prompt(int box) const { return wellPrompt(mValues, box); }

// Takes plain values rather than a form, so checkWellDialog() can name a box in its messages with
// the caption the user sees. An unknown box gives an empty string.
QString wellPrompt(const WellDialogValues &v, int box)
{
    // The pond layout: modes B and D.
    const bool pondLayout = v.pond && (v.headSpecified || !v.transient);
    switch (box) {
    case WellX: return QStringLiteral("X coordinate");
    case WellY: return QStringLiteral("Y coordinate");
    case WellHead: return v.headSpecified ? QStringLiteral("Head") : QStringLiteral("Discharge");
    case WellRadius: return QStringLiteral("Radius");
    case WellTopElev: return pondLayout ? QStringLiteral("Pond elevation") : QStringLiteral("Top of screen");
    case WellBottomElev: return QStringLiteral("Bottom of Screen");
    case WellSS: return QStringLiteral("Storage Coefficient");
    case WellStartHead: return QStringLiteral("Starting Head");
    case WellTime: return v.cyclic ? QStringLiteral("On/Off Time Period") : QStringLiteral("Starting Time");
    case WellCycles: return QStringLiteral("Number of Cycles");
    case WellSetback: return QStringLiteral("Setback Radius");
    case WellNParticles: return QStringLiteral("Number of Particles");
    case WellStartElev: return QStringLiteral("Starting Elevation");
    default: return QString();
    }
}

namespace {

// A is a head-specified well and B a head-specified pond; C is a transient well, D a pond with
// given discharge and E a steady well with given discharge.
enum class WellMode { A, B, C, D, E };

// The order of the tests sets the precedence: a specified head outranks the transient option,
// which outranks the pond. With transient and pond both ticked and no specified head, the mode is
// C, not D.
WellMode modeOf(const WellDialogValues &v)
{
    if (v.headSpecified)
        return v.pond ? WellMode::B : WellMode::A;
    if (v.transient)
        return WellMode::C;
    return v.pond ? WellMode::D : WellMode::E;
}

} // namespace

// Computed afresh from the values and units on each call and changes nothing, so it has to be
// asked again after an edit.
WellLayout WellDialogForm::layout() const
{
    const WellMode mode = modeOf(mValues);
    const QString length = mComputeMeters ? QStringLiteral("meters") : QStringLiteral("feet");
    const QString flow = mComputeMeters ? QStringLiteral("m^3/day") : QStringLiteral("ft^3/day");
    const QString velocity = mComputeMeters ? QStringLiteral("m/day") : QStringLiteral("ft/day");
    const QString mapUnit = mBasemapMeters ? QStringLiteral("meters") : QStringLiteral("feet");

    WellLayout l;
    // The position is in base-map units, while lengths, flows and velocities follow the
    // computation units. The two can differ, for example a map in feet with a computation in
    // meters.
    l.units[WellX] = l.units[WellY] = mapUnit;
    for (int box : {WellRadius, WellTopElev, WellBottomElev, WellStartHead, WellSetback, WellStartElev})
        l.units[box] = length;
    l.units[WellSS] = QStringLiteral("(dimensionless)");
    l.units[WellTime] = QStringLiteral("days");
    // One box serves three quantities: a length in modes A and B, a velocity in D, and a flow in C
    // and E.
    l.units[WellHead] = mode == WellMode::A || mode == WellMode::B ? length : mode == WellMode::D ? velocity : flow;

    // Must agree with the pondLayout condition in wellPrompt(), which states the same two modes in
    // terms of the options.
    const bool pondLayout = mode == WellMode::B || mode == WellMode::D;
    l.headCaption = prompt(WellHead);
    l.topCaption = pondLayout ? QStringLiteral("Pond elevation") : QStringLiteral("Top of screen");
    l.timeCaption = prompt(WellTime);
    // Only the display changes in the pond modes: the bottom elevation keeps its text, and
    // checkWellDialog() still tests it.
    l.row5Shown = !pondLayout;
    l.geometryTabAvailable = !pondLayout;

    const bool geometryEnabled = mode != WellMode::C;
    l.pondEnabled = l.ppWellEnabled = geometryEnabled;
    // Mode C is included so that a ticked transient box can be unticked again; with E alone it
    // would lock itself.
    l.transientEnabled = (mode == WellMode::C || mode == WellMode::E) && !mValues.ppWell;
    l.traceEnabled = mode == WellMode::A || mode == WellMode::E;

    for (int box = WellX; box <= WellRadius; ++box)
        l.rowEnabled[box] = true;
    l.rowEnabled[WellTopElev] = l.rowEnabled[WellBottomElev] = geometryEnabled;
    for (int box = WellSS; box <= WellCycles; ++box)
        l.rowEnabled[box] = l.transientEnabled;
    l.rowEnabled[WellSetback] = l.traceEnabled;
    // These two rows need the trace box ticked as well, while the setback row above depends on the
    // mode alone.
    l.rowEnabled[WellNParticles] = l.rowEnabled[WellStartElev] = l.traceEnabled && mValues.trace;
    return l;
}

// The layout unchecks the transient box in the head-specified modes and the
// trace box in mode B; an unchecked box runs its own reaction, as a click does.
void WellDialogForm::applyLayout()
{
    // The mode is read once and stays valid below, since modeOf() looks at transient only when no
    // head is specified and never at trace. The nested setter calls come back here, find their
    // option already off and so end.
    const WellMode mode = modeOf(mValues);
    if ((mode == WellMode::A || mode == WellMode::B) && mValues.transient)
        setTransient(false);
    if (mode == WellMode::B && mValues.trace)
        setTrace(false);
}

// Raises a flag even when the text is the same as before. Particle count and starting elevation
// ask for a retrace only, the setback radius raises no flag, and the other boxes count as a change
// to the solution.
void WellDialogForm::setText(int box, const QString &text)
{
    if (box < 0 || box >= kWellBoxCount)
        return;
    mValues.boxes[box] = text;
    if (box == WellNParticles || box == WellStartElev)
        mFlags.needRetrace = true;
    else if (box != WellSetback)
        mFlags.formChanged = true;
}

void WellDialogForm::fillEmptyBoxes()
{
    for (int box = 0; box < kWellBoxCount; ++box) {
        // Goes through setText(), so filling a box raises the same flag as typing the 0 would.
        if (mValues.boxes[box].isEmpty())
            setText(box, QStringLiteral("0"));
    }
}

void WellDialogForm::setHeadSpecified(bool on)
{
    // An unchanged option returns early, so it raises no flag. The same test in the other option
    // setters is what ends the recursion through applyLayout().
    if (mValues.headSpecified == on)
        return;
    // Stored before applyLayout() runs, because the mode is worked out from mValues.
    mValues.headSpecified = on;
    applyLayout();
    mFlags.formChanged = true;
}

void WellDialogForm::setPond(bool on)
{
    if (mValues.pond == on)
        return;
    mValues.pond = on;
    applyLayout();
    mFlags.formChanged = true;
}

void WellDialogForm::setPPWell(bool on)
{
    if (mValues.ppWell == on)
        return;
    // modeOf() does not look at this option, so the mode stays the same; its effect is that
    // layout() disables the transient controls.
    mValues.ppWell = on;
    mFlags.formChanged = true;
    applyLayout();
}

void WellDialogForm::setTransient(bool on)
{
    if (mValues.transient == on)
        return;
    mValues.transient = on;
    applyLayout();
    mFlags.formChanged = true;
}

void WellDialogForm::setCyclic(bool on)
{
    if (mValues.cyclic == on)
        return;
    mValues.cyclic = on;
    applyLayout();
    mFlags.formChanged = true;
}

void WellDialogForm::setTrace(bool on)
{
    if (mValues.trace == on)
        return;
    // Tracing does not affect the solution, so this setter raises needRetrace and leaves
    // formChanged alone.
    mValues.trace = on;
    applyLayout();
    mFlags.needRetrace = true;
}

// The order matters: head and pond are set before transient and trace, so an option that the mode
// rules out is dropped as soon as it is set. A head-specified pond with NParticles 20 ends with
// trace off, and properties() then gives -20.
void WellDialogForm::load(const WellProperties &w)
{
    const auto let = [this](int box, double value) {
        const QString text = boxText(value);
        setText(box, text);
        // Remembers the exact text put in the box, since number() decides by comparing texts
        // whether the stored value still holds.
        mLoaded.keep(std::size_t(box), text, value);
    };
    mLoaded.clear();
    setLabel(w.Label);
    setHeadSpecified(w.HeadSpecified != 0);
    setPond(w.Pond != 0);
    let(WellX, w.X);
    let(WellY, w.Y);
    let(WellHead, w.Head);
    let(WellRadius, w.Radius);
    setPPWell(w.PPWell != 0);
    let(WellBottomElev, w.BottomElev);
    let(WellTopElev, w.TopElev);
    setTransient(w.Transient != 0);
    setCyclic(w.Cyclic != 0);
    let(WellSS, w.SS);
    let(WellStartHead, w.StartHead);
    let(WellTime, w.Time);
    let(WellCycles, w.Cycles);
    let(WellSetback, w.Setback);
    setTrace(w.NParticles > 0);
    // The box shows the count without its sign, which setTrace() has just turned into the tick.
    // Converting to double first lets even the lowest integer have a positive counterpart.
    let(WellNParticles, std::abs(double(w.NParticles)));
    let(WellStartElev, w.StartElev);
}

double WellDialogForm::number(int box) const
{
    // A box still showing what was loaded gives the stored number itself, so
    // an OK without changes stores every value unchanged (the box shows at
    // most 15 digits).
    return mLoaded.number(std::size_t(box), mValues.boxes[box]);
}

WellProperties WellDialogForm::properties() const
{
    // Rounds to a whole number, so 2.7 gives 3. The lower limit keeps out -2147483648, for which
    // std::abs below would overflow.
    const auto count = [this](int box) {
        const double n = number(box);
        // Refused by the checks when out of range; never INT_MIN, whose sign cannot be turned.
        return fitsLong(n) && n > -2147483647.5 ? cLng(n) : 0;
    };
    WellProperties w;
    w.Label = mValues.label;
    w.X = number(WellX);
    w.Y = number(WellY);
    w.HeadSpecified = mValues.headSpecified ? 1 : 0;
    w.Pond = mValues.pond ? 1 : 0;
    w.Head = number(WellHead);
    w.Radius = number(WellRadius);
    w.PPWell = mValues.ppWell ? 1 : 0;
    w.TopElev = number(WellTopElev);
    w.BottomElev = number(WellBottomElev);
    w.Transient = mValues.transient ? 1 : 0;
    w.Cyclic = mValues.cyclic ? 1 : 0;
    w.SS = number(WellSS);
    w.StartHead = number(WellStartHead);
    w.Time = number(WellTime);
    w.Cycles = count(WellCycles);
    w.Setback = number(WellSetback);
    // The sign carries the trace option, whatever sign the box was given.
    const std::int32_t particles = std::abs(count(WellNParticles));
    // A count of 25 is stored as 25 with tracing on and as -25 with it off, so the number survives
    // for the next time the dialog opens.
    w.NParticles = mValues.trace ? particles : -particles;
    w.StartElev = number(WellStartElev);
    return w;
}

namespace {

// Derives the tab from the box, so a failure cannot name a tab that does not hold its box.
DialogCheckFailure badEntry(int box, const QString &message)
{
    return DialogCheckFailure{checkFailureTitle(), message, int(tabOfWellBox(box)), box};
}

// Starts with its own line break, so it can follow a finished sentence directly.
const QString kNewValue = QStringLiteral("\rPlease enter a new value.");

} // namespace

// The range tests mostly ignore the mode, so a disabled or hidden row can still refuse OK. Only
// the tests for a positive particle count and for the starting elevation depend on the trace
// option.
std::optional<DialogCheckFailure> checkWellDialog(const WellDialogValues &v, const WellCheckContext &c)
{
    if (auto duplicate = duplicateLabelCheck(QStringLiteral("Well"), v.label, c.openingLabel, c.lookup))
        return duplicate;
    if (v.label.isEmpty() || v.label.size() > 32 || v.label.contains(QLatin1Char(' '))
        || v.label.contains(QLatin1Char(',')))
        return DialogCheckFailure{QStringLiteral("Invalid Label"),
                                  QStringLiteral("Well label cannot contain spaces or commas, be blank, or be larger "
                                                 "than 32 characters.\rPlease enter a new label"),
                                  -1, kLabelBox};

    // Every box holds a number the fields can take.
    std::array<double, kWellBoxCount> n{};
    // Must finish before the range tests, which read n and not the texts.
    for (int box = 0; box < kWellBoxCount; ++box) {
        const std::optional<double> value = boxNumber(v.boxes[box]);
        if (!value)
            return badEntry(box, tooLargeMessage(wellPrompt(v, box)));
        n[box] = *value;
    }
    // The well is moved to its X and Y: a coordinate that is no number is
    // refused as the test-point dialog refuses one, not stored as 0.
    for (const int box : {int(WellX), int(WellY)})
        if (!parseNumber(v.boxes[box]))
            return DialogCheckFailure{QStringLiteral("Invalid Entry"),
                                      QStringLiteral("Invalid data value.  Please re-enter"), int(WellTab::General),
                                      box};

    // Uses the coordinates now in the boxes, so the elevations are judged at the place the well is
    // going to. Without a look-up function the base counts as 0.
    const double base = c.localBase ? c.localBase(n[WellX], n[WellY]) : 0.0;
    const double top = c.aquiferTop;
    const QString baseText = cstrNumber(base);
    const QString topText = cstrNumber(top);

    if (n[WellRadius] <= 0)
        return badEntry(WellRadius, QStringLiteral("Radius must be greater than 0.\r\nPlease enter a new value."));
    // Both limits are allowed: with a base of 10 and a top of 50, 10 and 50 pass and 50.1 is
    // refused.
    if (n[WellTopElev] < base || n[WellTopElev] > top)
        return badEntry(WellTopElev, QStringLiteral("Top of Screen must be between the local base and the aquifer "
                                                    "top.\rThe local base is ")
                                         + baseText + QStringLiteral(" and the auifer top is ") + topText
                                         + QStringLiteral(".") + kNewValue);
    if (n[WellBottomElev] < base)
        return badEntry(WellBottomElev,
                        QStringLiteral("Bottom of Screen must be greater than or equal to the local base.\r"
                                       "The local base at this well is ")
                            + baseText + QStringLiteral(".") + kNewValue);
    if (n[WellSS] < 0 || n[WellSS] > 1)
        return badEntry(WellSS, QStringLiteral("Storage Coefficient must be between 0 and 1.") + kNewValue);
    if (n[WellTime] < 0)
        return badEntry(WellTime, (v.cyclic ? QStringLiteral("On/Off Time Period must be positive.")
                                            : QStringLiteral("Starting Time must be positive."))
                                      + kNewValue);
    if (n[WellCycles] < 0)
        return badEntry(WellCycles, QStringLiteral("Number of Cycles must be positive.") + kNewValue);
    // Negative counts are already refused, so what this catches is a number too large for the
    // field.
    if (!fitsLong(n[WellCycles]))
        return badEntry(WellCycles, tooLargeMessage(QStringLiteral("Number of Cycles")));
    if (n[WellSetback] < 0)
        return badEntry(WellSetback, QStringLiteral("Setback Radius must be positive.") + kNewValue);
    // A count that its whole-number field would store as 0 would switch the
    // tracing off: refused as no count at all.
    if (v.trace && (n[WellNParticles] <= 0 || n[WellNParticles] <= 0.5))
        return badEntry(WellNParticles, QStringLiteral("Number of Particles must be greater than 0.") + kNewValue);
    // The count is stored whether or not tracing is on.
    if (!fitsLong(n[WellNParticles]))
        return badEntry(WellNParticles, tooLargeMessage(QStringLiteral("Number of Particles")));
    if (v.trace && (n[WellStartElev] < base || n[WellStartElev] > top))
        return badEntry(WellStartElev, QStringLiteral("Starting Elevation must be between the local base and the "
                                                      "aquifer top.\rThe local base is ")
                                           + baseText + QStringLiteral(" and the aquifer top is ") + topText
                                           + QStringLiteral(".") + kNewValue);
    return std::nullopt;
}

} // namespace quarn
