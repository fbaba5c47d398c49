/*
 * Keeps the model settings as the dialog's controls show them, mostly as text, beside mRow, the
 * stored row as last read or written. load() fills both; the setters change a control and raise
 * the flags that tell a commit what has become stale. followStoredRow() merges a row changed
 * elsewhere without overwriting the user's entries, cancel() refills controls from the row, and
 * parameters() turns the current controls into live values. The contour interval box serves two
 * fields, so mStreamLineLayout records whether it now holds the number of stream lines. A load
 * must come before the calls that use the database.
 */
#include "settings/ModelSettingsForm.h"

#include "base/NumberFormat.h"
#include "db/Database.h"
#include "base/QuarnError.h"

#include <QVariant>

#include <cmath>

namespace quarn {

namespace {

// A whole number for the live parameters, kept inside the field's range; the
// commit refuses values out of range instead.
int wholeNumber(double value, double lowest, double highest)
{
    // NaN is caught first because clamping would pass it on to the integer conversion. The clamp
    // comes before the rounding, so the result fits the field: with a highest value of 32767,
    // 40000 gives 32767, and 40.6 gives 41.
    if (std::isnan(value))
        return 0;
    return int(std::llround(std::clamp(value, lowest, highest)));
}

// The boxes for which this is false may stay empty when the user leaves them; leaveBox() puts a
// zero in the others.
bool refills(SettingsBox box)
{
    return box != SettingsBox::ScenarioHydCond && box != SettingsBox::ScenarioBaseElev &&
           box != SettingsBox::DefaultStepSize && box != SettingsBox::ContourElevation;
}

// Reads a single field straight from the row, so the result is the stored value and not an unsaved
// entry. The field name becomes part of the SQL text and must be a fixed column name, since it
// cannot be bound as a value.
double storedNumber(Database &db, const char *field)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT ") + QLatin1String(field) + QStringLiteral(" FROM Model"));
    if (v.isNull())
        throw QuarnError(94, QStringLiteral("Invalid use of Null"));
    return v.toDouble();
}

} // namespace

QString ModelSettingsForm::fieldText(double value) { return cstrNumber(value); }

QString ModelSettingsForm::drawdownNote()
{
    return QStringLiteral("Note on Drawdowns:\r"
                          "Subtracts current heads from previous heads. Previously "
                          "drawn contours must be heads with same resolution and window "
                          "as current (drawdown) settings. Adjust the Contour "
                          "Levels to the expected drawdown range.");
}

void ModelSettingsForm::unload()
{
    *this = ModelSettingsForm();
}

void ModelSettingsForm::load(Database &db)
{
    // The row is read before anything is changed, and the form is replaced only by the last
    // assignment, so a load that throws leaves the present form as it was.
    const ModelParameters row = loadModelParameters(db);
    // A fresh form: memory-only controls at their initial states.
    ModelSettingsForm fresh;
    fresh.mLoaded = true;
    // Only the address is kept: the database must outlive the form or the form must be unloaded
    // first.
    fresh.mDb = &db;
    fresh.mRow = row;
    // The two unit values are fixed here and not refreshed by followStoredRow() or cancel(), so a
    // change of units reaches the form only through a new load.
    fresh.mComputeMeters = row.ComputeMeters;
    fresh.mBasemapConvert = row.basemapConvert();

    ModelSettingsValues &v = fresh.mValues;
    v.base = fieldText(row.AQBase);
    // The thickness is text in the row as well, so it is shown exactly as stored, without passing
    // through a number.
    v.thickness = row.AQThickness;
    v.hydCond = fieldText(row.AQHydCond);
    v.recharge = fieldText(row.AQRecharge);
    v.porosity = fieldText(row.AQPorosity);
    v.saltwaterInterface = row.AddASaltWaterInterface != 0;
    v.freshGravity = fieldText(row.FreshWSpecGravity);
    v.saltGravity = fieldText(row.SaltWSpecGravity);
    v.avgSeaLevel = fieldText(row.LocalSeaLevel);
    v.contourMin = fieldText(row.CONTOURMinimum);
    v.contourInt = fieldText(row.CONTOURInterval);
    v.contourMax = fieldText(row.CONTOURMaximum);
    v.contourLevel = fieldText(row.CONTOURLevel);
    // The resolution option is not stored; it is derived from the level: 40 and 80 select the two
    // presets and, for example, 60 selects Custom.
    v.gridResolution = row.CONTOURLevel == 40   ? GridResolution::Coarse
                       : row.CONTOURLevel == 80 ? GridResolution::Detailed
                                                : GridResolution::Custom;
    // This must follow the filling of mRow and of the interval box: for Stream Function it
    // replaces the interval just put there with mRow's number of stream lines.
    fresh.fillContourType(row.CONTOURShow, true);
    v.maxTime = fieldText(row.TRACEMaxTime);
    v.stepSize = fieldText(row.TRACEStep);
    v.computePaths = row.TRACECompute != 0;
    v.iterations = fieldText(row.SOLVERIterations);
    v.outerIterations = fieldText(row.OuterIterations);
    v.viewErrorLog = row.ViewErrorLog != 0;
    v.viewMessageLog = row.ViewMessageLog != 0;
    v.storeMatrixOnDisk = row.StoreMatrixOnDisk != 0;
    v.outsideLoop = row.OuterIterationsFlag;
    v.fastSolution = row.FastSolution;
    v.conjunctive = row.SOLVERConjunctive != 0;
    v.scenarioHydCond = row.chkScenarioHydCond;
    v.scenarioBaseElev = row.chkScenarioBaseElev;
    v.scenarioHydCondTag = row.ScenHydCond;
    v.scenarioBaseElevTag = row.ScenBaseElev;
    fresh.mFlags = {};
    *this = fresh;
}

// The contour type of a stored code: the option first, then "Compute
// Contours".  A code outside +-1..6 changes nothing.
void ModelSettingsForm::fillContourType(int code, bool fromLoad)
{
    // A code of -3 selects the third type, ContourType(2), with contours off; 3 selects the same
    // type with contours on.
    const int magnitude = std::abs(code);
    if (magnitude < 1 || magnitude > 6)
        return;
    const auto type = ContourType(magnitude - 1);
    const ContourType previous = mValues.contourType;
    mValues.contourType = type;
    // A load sets the note even when the type equals the initial one, because the comparison with
    // the previous type would then see no change.
    if (type != previous || fromLoad)
        mContourExplanation = type == ContourType::Drawdowns ? drawdownNote() : QString();
    mValues.computeContours = code > 0;
    if (type == ContourType::StreamFunction) {
        // The box holds the number of stream lines while the type is chosen.
        mValues.contourInt = fieldText(mRow.NumberStreamLines);
        mStreamLineLayout = true;
    } else {
        mStreamLineLayout = false;
    }
}

// Clears the marks for contours, grid and paths but leaves modelSettingsChanged standing, so a
// pending change to the model itself still counts at the next commit.
void ModelSettingsForm::activate()
{
    mFlags.contoursChanged = false;
    mFlags.contourGridChanged = false;
    mFlags.pathsChanged = false;
}

// Sorts an edited box by what its change makes stale: the solution, the contours, the contours
// with their grid, or the traced paths. Boxes in the last group raise no flag, so changing only
// those stores new values without affecting a solution.
void ModelSettingsForm::markText(SettingsBox box)
{
    switch (box) {
    case SettingsBox::Base:
    case SettingsBox::Thickness:
    case SettingsBox::HydCond:
    case SettingsBox::Recharge:
    case SettingsBox::FreshGravity:
    case SettingsBox::SaltGravity:
    case SettingsBox::AvgSeaLevel:
        mFlags.modelSettingsChanged = true;
        break;
    case SettingsBox::ContourMin:
    case SettingsBox::ContourMax:
    case SettingsBox::ContourInt:
        mFlags.contoursChanged = true;
        break;
    // The level sets the grid resolution, so new contours alone are not enough: the grid has to be
    // calculated again too.
    case SettingsBox::ContourLevel:
        mFlags.contoursChanged = true;
        mFlags.contourGridChanged = true;
        break;
    case SettingsBox::MaxTime:
    case SettingsBox::StepSize:
    case SettingsBox::DefaultStepSize:
        mFlags.pathsChanged = true;
        break;
    case SettingsBox::Porosity:
    case SettingsBox::ContourElevation:
    case SettingsBox::Iterations:
    case SettingsBox::OuterIterations:
    case SettingsBox::ScenarioHydCond:
    case SettingsBox::ScenarioBaseElev:
        break;
    }
}

void ModelSettingsForm::setText(SettingsBox box, const QString &text)
{
    QString value = text;
    // Shortening comes before the comparison, so a longer text that begins with the same 12
    // characters as the present tag counts as unchanged.
    if (box == SettingsBox::ScenarioHydCond || box == SettingsBox::ScenarioBaseElev)
        value.truncate(kScenarioTagLength); // the boxes take at most 12 characters
    QString &current = mValues.text(box);
    // The comparison is by text, not by number: setting the same text again raises no flag, but
    // \"20.0\" in place of \"20\" does.
    if (current == value)
        return;
    current = value;
    markText(box);
}

void ModelSettingsForm::leaveBox(SettingsBox box)
{
    // The zero goes in through setText(), so it is flagged like an entry typed by the user.
    if (refills(box) && mValues.text(box).isEmpty())
        setText(box, QStringLiteral("0"));
}

void ModelSettingsForm::setSaltwaterInterface(bool on)
{
    if (mValues.saltwaterInterface == on)
        return;
    mValues.saltwaterInterface = on;
    mFlags.modelSettingsChanged = true;
}

void ModelSettingsForm::setConjunctive(bool on)
{
    if (mValues.conjunctive == on)
        return;
    mValues.conjunctive = on;
    mFlags.modelSettingsChanged = true;
}

void ModelSettingsForm::setComputeContours(bool on)
{
    if (mValues.computeContours == on)
        return;
    mValues.computeContours = on;
    mFlags.contoursChanged = true;
    // Turning contours on needs a grid that may not exist yet. Turning them off raises only the
    // contour flag; the commit sees from the switch itself that the grid is to go.
    if (on)
        mFlags.contourGridChanged = true;
}

void ModelSettingsForm::setGridResolution(GridResolution resolution)
{
    if (mValues.gridResolution == resolution)
        return;
    mValues.gridResolution = resolution;
    // The presets write their level into the box, while Custom leaves the number there as a
    // starting point for editing.
    if (resolution == GridResolution::Coarse)
        setText(SettingsBox::ContourLevel, QStringLiteral("40"));
    else if (resolution == GridResolution::Detailed)
        setText(SettingsBox::ContourLevel, QStringLiteral("80"));
    // The flags are set here as well because setText() raises none when the box already holds the
    // preset's number, and Custom does not call it at all.
    mFlags.contourGridChanged = true;
    mFlags.contoursChanged = true;
}

// Unlike the other setters, this one writes to the row at once instead of waiting for OK. A later
// cancel() therefore reads back the newly chosen type, not the one from before the choice.
void ModelSettingsForm::chooseContourType(ContourType type)
{
    if (mValues.contourType == type)
        return;
    mValues.contourType = type;
    mFlags.contourGridChanged = true;
    mFlags.contoursChanged = true;
    mContourExplanation = type == ContourType::Drawdowns ? drawdownNote() : QString();
    // Both transitions compare the new type with the old layout, so they must be worked out before
    // mStreamLineLayout is overwritten.
    const bool enteringStreamLines = type == ContourType::StreamFunction && !mStreamLineLayout;
    const bool leavingStreamLines = type != ContourType::StreamFunction && mStreamLineLayout;
    mStreamLineLayout = type == ContourType::StreamFunction;

    const int code = (int(type) + 1) * (mValues.computeContours ? 1 : -1);
    {
        Database &db = openProject(mDb);
        db.execute(QStringLiteral("UPDATE Model SET CONTOURShow = ?"), {code});
    }
    // mRow takes the code just written, so followStoredRow() does not mistake the form's own write
    // for a change made elsewhere.
    mRow.CONTOURShow = code;
    // The shared box is refilled only when its meaning changes. The value comes from the row, so
    // an unsaved entry of the other meaning is dropped rather than read as the wrong quantity; a
    // change between two other types keeps the entry.
    if (enteringStreamLines) {
        const double lines = storedNumber(openProject(mDb), "NumberStreamLines");
        mRow.NumberStreamLines = int(lines);
        mValues.contourInt = fieldText(lines);
    } else if (leavingStreamLines) {
        const double interval = storedNumber(openProject(mDb), "CONTOURInterval");
        mRow.CONTOURInterval = interval;
        mValues.contourInt = fieldText(interval);
    }
}

void ModelSettingsForm::setContourAtElevation(bool on) { mValues.contourAtElevation = on; }

void ModelSettingsForm::setComputePaths(bool on)
{
    if (mValues.computePaths == on)
        return;
    mValues.computePaths = on;
    mFlags.pathsChanged = true;
}

void ModelSettingsForm::setUseDefaultStep(bool on)
{
    if (mValues.useDefaultStep == on)
        return;
    mValues.useDefaultStep = on;
    // Ticking the switch copies the default step into the step box, which is then disabled;
    // unticking leaves that number there for editing. The flag below is needed even if both texts
    // were already equal.
    if (on)
        setText(SettingsBox::StepSize, mValues.defaultStepSize);
    mFlags.pathsChanged = true;
}

// Derives the state of the controls from the current values at each call, so nothing has to be
// kept in step. Some controls need two conditions: the level box needs contours on and the Custom
// resolution, and the interface contour type needs contours on and the saltwater interface.
ModelSettingsEnabling ModelSettingsForm::enabling() const
{
    const ModelSettingsValues &v = mValues;
    ModelSettingsEnabling e;
    e.interfaceBoxes = v.saltwaterInterface;
    e.contourControls = v.computeContours;
    e.interfaceType = v.computeContours && v.saltwaterInterface;
    e.contourLevel = v.computeContours && v.gridResolution == GridResolution::Custom;
    e.storeMatrixOnDisk = !v.saltwaterInterface;
    e.outerIterations = v.outsideLoop;
    e.relaxButton = v.conjunctive;
    e.scenarioHydCondTag = v.scenarioHydCond;
    e.scenarioBaseElevTag = v.scenarioBaseElev;
    e.stepSize = !v.useDefaultStep;
    e.contourElevation = v.contourAtElevation;
    return e;
}

QString ModelSettingsForm::contourIntervalCaption() const
{
    // The caption goes by the layout flag, which tells what the box holds at present.
    return mStreamLineLayout ? QStringLiteral("Number of Stream Lines") : QStringLiteral("Contour Interval");
}

double ModelSettingsForm::detailedContours() const { return leadingNumber(mValues.contourLevel); }

void ModelSettingsForm::setIterations(double value)
{
    // A count below 1 is raised to 1, so 0 or -5 puts \"1\" in the box; larger values are written
    // as given.
    setText(SettingsBox::Iterations, value < 1 ? QStringLiteral("1") : fieldText(value));
}

// A three-way comparison of the old row, the new row and the control. Controls are assigned
// directly and not through the setters, so taking over a stored value raises no change flag.
// Returns true when at least one control was changed.
bool ModelSettingsForm::followStoredRow(Database &db)
{
    if (!mLoaded)
        return false;
    const ModelParameters row = loadModelParameters(db);
    // The old row must be copied before mRow is replaced below, as every comparison needs it to
    // tell a stored change from a user's entry.
    const ModelParameters was = mRow;
    ModelSettingsValues &v = mValues;
    bool changed = false;
    // A control follows a stored value only while it still holds the value
    // last read or written (a box as typed then, "20.0" for 20, counts):
    // anything else is the user's own entry.
    const auto text = [&](QString &box, const QString &before, const QString &now) {
        if (before == now || box != before)
            return false;
        box = now;
        changed = true;
        return true;
    };
    // With a stored change from 20 to 25, a box showing \"20\" or \"20.0\" becomes \"25\", while
    // one showing \"22\" stays. A box that does not parse as a number counts as the user's entry
    // unless its text equals the old one.
    const auto numberText = [&](QString &box, const QString &before, double beforeValue, const QString &now) {
        if (before == now)
            return false;
        const std::optional<double> shown = parseNumber(box);
        if (box != before && !(shown && *shown == beforeValue))
            return false;
        box = now;
        changed = true;
        return true;
    };
    const auto number = [&](QString &box, double before, double now) {
        return numberText(box, fieldText(before), before, fieldText(now));
    };
    const auto flag = [&](bool &box, bool before, bool now) {
        if (before == now || box != before)
            return;
        box = now;
        changed = true;
    };

    number(v.base, was.AQBase, row.AQBase);
    // The thickness is stored as text, so its old number is passed separately for the numeric
    // comparison.
    numberText(v.thickness, was.AQThickness, was.aquiferThickness(), row.AQThickness);
    number(v.hydCond, was.AQHydCond, row.AQHydCond);
    number(v.recharge, was.AQRecharge, row.AQRecharge);
    number(v.porosity, was.AQPorosity, row.AQPorosity);
    flag(v.saltwaterInterface, was.AddASaltWaterInterface != 0, row.AddASaltWaterInterface != 0);
    number(v.freshGravity, was.FreshWSpecGravity, row.FreshWSpecGravity);
    number(v.saltGravity, was.SaltWSpecGravity, row.SaltWSpecGravity);
    number(v.avgSeaLevel, was.LocalSeaLevel, row.LocalSeaLevel);
    number(v.contourMin, was.CONTOURMinimum, row.CONTOURMinimum);
    number(v.contourMax, was.CONTOURMaximum, row.CONTOURMaximum);
    // The resolution option moves only if the level box moved and the option still matched the old
    // level. After a change from 40 to 80, Coarse becomes Detailed, but a Custom chosen by the
    // user stays.
    if (number(v.contourLevel, was.CONTOURLevel, row.CONTOURLevel)) {
        const auto resolution = [](int level) {
            return level == 40 ? GridResolution::Coarse
                   : level == 80 ? GridResolution::Detailed
                                 : GridResolution::Custom;
        };
        if (v.gridResolution == resolution(was.CONTOURLevel))
            v.gridResolution = resolution(row.CONTOURLevel);
    }
    number(v.maxTime, was.TRACEMaxTime, row.TRACEMaxTime);
    number(v.stepSize, was.TRACEStep, row.TRACEStep);
    flag(v.computePaths, was.TRACECompute != 0, row.TRACECompute != 0);
    number(v.iterations, was.SOLVERIterations, row.SOLVERIterations);
    number(v.outerIterations, was.OuterIterations, row.OuterIterations);
    flag(v.outsideLoop, was.OuterIterationsFlag, row.OuterIterationsFlag);
    flag(v.fastSolution, was.FastSolution, row.FastSolution);
    flag(v.conjunctive, was.SOLVERConjunctive != 0, row.SOLVERConjunctive != 0);
    flag(v.storeMatrixOnDisk, was.StoreMatrixOnDisk != 0, row.StoreMatrixOnDisk != 0);
    flag(v.viewErrorLog, was.ViewErrorLog != 0, row.ViewErrorLog != 0);
    flag(v.viewMessageLog, was.ViewMessageLog != 0, row.ViewMessageLog != 0);
    flag(v.scenarioHydCond, was.chkScenarioHydCond, row.chkScenarioHydCond);
    flag(v.scenarioBaseElev, was.chkScenarioBaseElev, row.chkScenarioBaseElev);
    text(v.scenarioHydCondTag, was.ScenHydCond, row.ScenHydCond);
    text(v.scenarioBaseElevTag, was.ScenBaseElev, row.ScenBaseElev);

    // The interval box holds the number of stream lines while Stream
    // Function is chosen, the contour interval otherwise.
    const bool typeUntouched = mValues.contourType == ContourType(was.contourTypeIndex())
                               && mValues.computeContours == was.computeContours();
    // The new row must be in place before fillContourType(), which takes the number of stream
    // lines from mRow.
    mRow = row;
    if (was.CONTOURShow != row.CONTOURShow && typeUntouched) {
        const int magnitude = std::abs(row.CONTOURShow);
        if (magnitude >= 1 && magnitude <= 6) {
            const bool streamLinesBefore = mStreamLineLayout;
            const QString intervalBefore = v.contourInt;
            fillContourType(row.CONTOURShow, false);
            // fillContourType() writes the box only for Stream Function, so on leaving that type
            // the box would still show the number of lines as if it were an interval.
            if (streamLinesBefore && !mStreamLineLayout)
                v.contourInt = fieldText(row.CONTOURInterval);
            if (!mStreamLineLayout && !streamLinesBefore)
                v.contourInt = intervalBefore;
            changed = true;
        }
    }
    // If the layout was switched just above, the box already holds the new row's number and this
    // comparison leaves it alone. Otherwise it follows the field that matches the current layout.
    if (mStreamLineLayout)
        number(v.contourInt, was.NumberStreamLines, row.NumberStreamLines);
    else
        number(v.contourInt, was.CONTOURInterval, row.CONTOURInterval);
    return changed;
}

void ModelSettingsForm::setDefaultStepSize(double mapDistance)
{
    // The map's diagonal is in base-map units; the box, its unit label and
    // the solver's trace take computation units (a feet map over a metre
    // model gave a step 3.28 times too long).
    const QString text = fieldText(mapDistance * mBasemapConvert);
    // For a feet map over a metre model the factor is 0.3048, so a map distance of 1000 puts 304.8
    // in the box. A changed text also marks the paths as changed.
    setText(SettingsBox::DefaultStepSize, text);
    if (mValues.useDefaultStep)
        setText(SettingsBox::StepSize, text);
}

double ModelSettingsForm::outerIterations() const { return leadingNumber(mValues.outerIterations); }

void ModelSettingsForm::setOuterIterations(double value)
{
    setText(SettingsBox::OuterIterations, fieldText(value));
}

void ModelSettingsForm::cancel()
{
    // The row is read in full before a control is touched, so a failed read leaves the user's
    // entries and the flags as they were.
    ModelParameters row;
    {
        Database &db = openProject(mDb);
        row = loadModelParameters(db);
    }
    mRow = row;
    ModelSettingsValues &v = mValues;
    v.base = fieldText(row.AQBase);
    v.thickness = row.AQThickness;
    v.hydCond = fieldText(row.AQHydCond);
    v.recharge = fieldText(row.AQRecharge);
    v.porosity = fieldText(row.AQPorosity);
    v.freshGravity = fieldText(row.FreshWSpecGravity);
    v.saltGravity = fieldText(row.SaltWSpecGravity);
    v.avgSeaLevel = fieldText(row.LocalSeaLevel);
    v.saltwaterInterface = row.AddASaltWaterInterface != 0;
    v.contourMin = fieldText(row.CONTOURMinimum);
    // This is provisional: the type step at the end replaces it when the box has to show the
    // number of stream lines.
    v.contourInt = fieldText(row.CONTOURInterval);
    v.contourMax = fieldText(row.CONTOURMaximum);
    v.contourLevel = fieldText(row.CONTOURLevel);
    v.scenarioHydCond = row.chkScenarioHydCond;
    v.scenarioBaseElev = row.chkScenarioBaseElev;
    v.gridResolution = row.CONTOURLevel == 40   ? GridResolution::Coarse
                       : row.CONTOURLevel == 80 ? GridResolution::Detailed
                                                : GridResolution::Custom;
    v.maxTime = fieldText(row.TRACEMaxTime);
    v.stepSize = fieldText(row.TRACEStep);
    v.computePaths = row.TRACECompute != 0;
    v.iterations = fieldText(row.SOLVERIterations);
    v.outerIterations = fieldText(row.OuterIterations);
    v.fastSolution = row.FastSolution;
    v.viewErrorLog = row.ViewErrorLog != 0;
    v.viewMessageLog = row.ViewMessageLog != 0;
    v.outsideLoop = row.OuterIterationsFlag;
    v.conjunctive = row.SOLVERConjunctive != 0;
    // The type last: with Stream Function the interval box shows the stored
    // number of stream lines, not the contour interval put there above.
    const int magnitude = std::abs(row.CONTOURShow);
    // A code outside the range makes fillContourType() return without effect, so the type and the
    // layout stay. The box then has to be matched to that layout here.
    if (magnitude >= 1 && magnitude <= 6)
        fillContourType(row.CONTOURShow, false);
    else if (mStreamLineLayout)
        v.contourInt = fieldText(row.NumberStreamLines);
    // Clearing comes last and covers modelSettingsChanged too, which activate() leaves alone.
    mFlags = {};
}

// Gives the values as they stand in the controls, saved or not, without writing to the row or
// changing the form.
ModelParameters ModelSettingsForm::parameters() const
{
    const ModelSettingsValues &v = mValues;
    // Starting from mRow carries over the fields that have no control here, such as the map
    // window, the print margins and the uniform flow.
    ModelParameters p = mRow;
    const auto num = [](const QString &text) { return leadingNumber(text); };
    p.AQBase = num(v.base);
    p.AQThickness = v.thickness;
    p.AQHydCond = num(v.hydCond);
    p.AQRecharge = num(v.recharge);
    p.AQPorosity = num(v.porosity);
    p.AddASaltWaterInterface = v.saltwaterInterface ? 1 : 0;
    p.FreshWSpecGravity = num(v.freshGravity);
    p.SaltWSpecGravity = num(v.saltGravity);
    p.LocalSeaLevel = num(v.avgSeaLevel);
    // The code joins type and switch: the third type, with value 2, gives 3 with contours on and
    // -3 with contours off.
    p.CONTOURShow = (int(v.contourType) + 1) * (v.computeContours ? 1 : -1);
    p.CONTOURMinimum = num(v.contourMin);
    p.CONTOURMaximum = num(v.contourMax);
    // The shared box feeds only the field it stands for; the other field keeps its value from
    // mRow.
    if (v.contourType == ContourType::StreamFunction)
        p.NumberStreamLines = wholeNumber(num(v.contourInt), -32768, 32767);
    else
        p.CONTOURInterval = num(v.contourInt);
    // The limits are those of a 16-bit field; OuterIterations below takes the 32-bit range.
    p.CONTOURLevel = wholeNumber(num(v.contourLevel), -32768, 32767);
    p.contourAtElevation = v.contourAtElevation;
    p.contourElevation = num(v.contourElevation);
    p.TRACEMaxTime = num(v.maxTime);
    p.TRACEStep = num(v.stepSize);
    p.TRACECompute = v.computePaths ? 1 : 0;
    p.useDefaultStep = v.useDefaultStep;
    p.defaultStepSize = num(v.defaultStepSize);
    p.SOLVERIterations = wholeNumber(num(v.iterations), -32768, 32767);
    p.OuterIterationsFlag = v.outsideLoop;
    p.OuterIterations = wholeNumber(num(v.outerIterations), -2147483648.0, 2147483647.0);
    p.SOLVERConjunctive = v.conjunctive ? 1 : 0;
    p.StoreMatrixOnDisk = v.storeMatrixOnDisk ? 1 : 0;
    p.FastSolution = v.fastSolution;
    p.ViewErrorLog = v.viewErrorLog ? 1 : 0;
    p.ViewMessageLog = v.viewMessageLog ? 1 : 0;
    p.chkScenarioHydCond = v.scenarioHydCond;
    p.chkScenarioBaseElev = v.scenarioBaseElev;
    p.ScenHydCond = v.scenarioHydCondTag;
    p.ScenBaseElev = v.scenarioBaseElevTag;
    // The unit factor is the one fixed by the load.
    p.ComputeMeters = mComputeMeters;
    // The map unit is worked back from the factor: 1 means both units are the same, and another
    // value means they differ. With metre computations and a factor of 0.3048, BasemapMeters
    // becomes false.
    p.BasemapMeters = mBasemapConvert == 1.0 ? mComputeMeters : !mComputeMeters;
    return p;
}

} // namespace quarn
