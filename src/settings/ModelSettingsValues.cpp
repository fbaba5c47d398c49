/*
 * Gives access to the settings texts by box, maps each box to its dialog tab, and checks a whole
 * set of typed values. The check reads the boxes through the same lookup, turns their texts into
 * numbers and stops at the first rule that is broken. The failure it returns carries the message,
 * the box and that box's tab, so a caller can lead the user to the place to correct. Nothing here
 * changes a value or keeps state between calls.
 */
#include "settings/ModelSettingsValues.h"

#include "base/NumberFormat.h"
#include "base/WholeNumberFit.h"

namespace quarn {

// The reference is to the member itself, so assigning through it changes the stored text. A new
// box needs a case here and in tabOfBox(), since both end in a fallback that would otherwise pick
// the base text or the Aquifer tab.
QString &ModelSettingsValues::text(SettingsBox box)
{
    switch (box) {
    case SettingsBox::Base: return base;
    case SettingsBox::Thickness: return thickness;
    case SettingsBox::HydCond: return hydCond;
    case SettingsBox::Recharge: return recharge;
    case SettingsBox::Porosity: return porosity;
    case SettingsBox::FreshGravity: return freshGravity;
    case SettingsBox::SaltGravity: return saltGravity;
    case SettingsBox::AvgSeaLevel: return avgSeaLevel;
    case SettingsBox::ContourMin: return contourMin;
    case SettingsBox::ContourMax: return contourMax;
    case SettingsBox::ContourInt: return contourInt;
    case SettingsBox::ContourLevel: return contourLevel;
    case SettingsBox::ContourElevation: return contourElevation;
    case SettingsBox::MaxTime: return maxTime;
    case SettingsBox::StepSize: return stepSize;
    case SettingsBox::DefaultStepSize: return defaultStepSize;
    case SettingsBox::Iterations: return iterations;
    case SettingsBox::OuterIterations: return outerIterations;
    case SettingsBox::ScenarioHydCond: return scenarioHydCondTag;
    case SettingsBox::ScenarioBaseElev: return scenarioBaseElevTag;
    }
    return base;
}

const QString &ModelSettingsValues::text(SettingsBox box) const
{
    // The cast lets both overloads share one switch. The other overload only selects a member and
    // the result goes out as const, so nothing is modified.
    return const_cast<ModelSettingsValues *>(this)->text(box);
}

SettingsTab tabOfBox(SettingsBox box)
{
    switch (box) {
    case SettingsBox::Base:
    case SettingsBox::Thickness:
    case SettingsBox::HydCond:
    case SettingsBox::Recharge:
    case SettingsBox::Porosity:
    case SettingsBox::FreshGravity:
    case SettingsBox::SaltGravity:
    case SettingsBox::AvgSeaLevel:
        return SettingsTab::Aquifer;
    case SettingsBox::ContourMin:
    case SettingsBox::ContourMax:
    case SettingsBox::ContourInt:
    case SettingsBox::ContourLevel:
    case SettingsBox::ContourElevation:
        return SettingsTab::Contouring;
    case SettingsBox::MaxTime:
    case SettingsBox::StepSize:
    case SettingsBox::DefaultStepSize:
        return SettingsTab::Tracing;
    case SettingsBox::Iterations:
    case SettingsBox::OuterIterations:
        return SettingsTab::Solver;
    case SettingsBox::ScenarioHydCond:
    case SettingsBox::ScenarioBaseElev:
        return SettingsTab::Scenarios;
    }
    return SettingsTab::Aquifer;
}

namespace {

// The aquifer and scenario messages were written with CR LF between their
// lines, the others with a lone CR; both are kept as the user has seen them.
QString crlf(const char *first, const char *second)
{
    return QLatin1String(first) + QStringLiteral("\r\n") + QLatin1String(second);
}

QString cr(const char *first, const char *second)
{
    return QLatin1String(first) + QStringLiteral("\r") + QLatin1String(second);
}

// A positive count that its whole-number field would store as 0 (0.5 rounds
// to the even 0): refused with the count's own message rather than stored as
// a count the solver cannot use.
bool roundsToZero(double value) { return value > 0 && value <= 0.5; }

// The tab is derived from the box, so the two cannot disagree in a failure.
SettingsCheckFailure fail(int number, SettingsBox box, const QString &message)
{
    return SettingsCheckFailure{number, tabOfBox(box), box, message};
}

} // namespace

// Returns the first failure in the order of the tests, or nullopt when all pass. The numbers
// identify messages and do not give the order: 17 is tested between 8 and 9. Recharge, sea level
// and the default step have no rule here, and the base is read only as the lower bound for the
// contour elevation.
std::optional<SettingsCheckFailure> checkModelSettings(const ModelSettingsValues &v)
{
    const auto num = [&v](SettingsBox box) { return leadingNumber(v.text(box)); };

    if (num(SettingsBox::Thickness) <= 0)
        return fail(1, SettingsBox::Thickness, crlf("Thickness must be greater than 0.", "Please enter a new value."));
    if (num(SettingsBox::HydCond) <= 0)
        return fail(2, SettingsBox::HydCond,
                    crlf("Hydraulic Conductivity must be greater than 0.", "Please enter a positive value."));
    // A fraction, not a percentage: 0.25 and 1 pass, 25 is refused.
    const double porosity = num(SettingsBox::Porosity);
    if (porosity <= 0 || porosity > 1)
        return fail(3, SettingsBox::Porosity,
                    crlf("Porosity must be greater than 0 and less than or equal to 1.", "Please enter a new value."));
    // The gravities matter only with the interface switched on; otherwise whatever their boxes
    // hold does not block the check.
    if (v.saltwaterInterface && num(SettingsBox::FreshGravity) <= 0)
        return fail(4, SettingsBox::FreshGravity,
                    crlf("Fresh Water Specific Gravity must be greater than 0.", "Please enter a new value."));
    if (v.saltwaterInterface && num(SettingsBox::SaltGravity) <= 0)
        return fail(5, SettingsBox::SaltGravity,
                    crlf("Salt Water Specific Gravity must be greater than 0.", "Please enter a new value."));
    // Tested whether or not contours are switched on. 200 passes and so does 0.6, but 0.5 is
    // refused because it would be stored as 0.
    const double level = num(SettingsBox::ContourLevel);
    if (level <= 0 || level > 200 || roundsToZero(level))
        return fail(6, SettingsBox::ContourLevel,
                    cr("Invalid Contour Level.", "Please enter a Contour Level between 0 and 200."));
    // For Stream Function the interval box holds a count of lines and the range boxes are hidden,
    // so the range is not compared. For the other types equal limits are refused too.
    const bool streamFunction = v.contourType == ContourType::StreamFunction;
    if (!streamFunction && !(num(SettingsBox::ContourMin) < num(SettingsBox::ContourMax)))
        return fail(7, SettingsBox::ContourMax,
                    cr("Maximum Contour must be greater than Minimum Contour.", "Please enter a new Maximum Contour."));
    if (streamFunction && num(SettingsBox::ContourInt) <= 1)
        return fail(8, SettingsBox::ContourInt,
                    cr("Invalid Number of Stream Lines.", "Please enter a number greater than 1."));
    if (streamFunction && !fitsInteger(num(SettingsBox::ContourInt)))
        return fail(17, SettingsBox::ContourInt,
                    cr("Number of Stream Lines is too large.", "Please enter a number up to 32767."));
    // Can fail only for the other contour types, as a stream-line count has already been found
    // greater than 1. An interval may be a fraction such as 0.25.
    if (num(SettingsBox::ContourInt) <= 0)
        return fail(9, SettingsBox::ContourInt,
                    cr("Contour Interval must be greater than zero.", "Please enter a new Contour Interval."));
    // Uses the base and thickness as typed in this same set. With base 100 and thickness 50,
    // elevations from 100 to 150 pass, both ends included, and 151 is refused.
    if (v.contourAtElevation) {
        const double elevation = num(SettingsBox::ContourElevation);
        const double bottom = num(SettingsBox::Base);
        const double top = bottom + num(SettingsBox::Thickness);
        if (elevation > top || elevation < bottom)
            return fail(10, SettingsBox::ContourElevation,
                        cr("Contour Elevation must be between the.", "aquifer base and the aquifer top."));
    }
    // Only values below zero are refused; 0 passes.
    if (num(SettingsBox::MaxTime) < 0)
        return fail(11, SettingsBox::MaxTime,
                    cr("Maximum Travel Time must be positive.", "Please enter a new Maximum Travel Time."));
    // The typed step is skipped while the default step is in use.
    if (!v.useDefaultStep && num(SettingsBox::StepSize) < 0)
        return fail(12, SettingsBox::StepSize,
                    cr("Tracing Step Size must be positive.", "Please enter a new Tracing Step Size."));
    // 0.4 gets the same message as 0, since both would be stored as 0. Too large a count has its
    // own message.
    const double iterations = num(SettingsBox::Iterations);
    if (iterations <= 0 || roundsToZero(iterations))
        return fail(13, SettingsBox::Iterations,
                    cr("Number of Iterations must be positive.",
                       "Please enter a new value for the Number of Iterations."));
    if (!fitsInteger(iterations))
        return fail(18, SettingsBox::Iterations,
                    cr("Number of Iterations is too large.", "Please enter a value up to 32767."));
    const double outer = num(SettingsBox::OuterIterations);
    if (v.outsideLoop && (outer <= 0 || roundsToZero(outer)))
        return fail(14, SettingsBox::OuterIterations,
                    cr("Number of Iterations (Outside Loop) must be positive.",
                       "Please enter a new value for the Number of Iterations for the Outside Loop."));
    // Unlike the test above, this limit holds with the outside loop off as well, when 0 or a
    // negative count passes.
    if (!fitsLong(outer))
        return fail(19, SettingsBox::OuterIterations,
                    cr("Number of Iterations (Outside Loop) is too large.", "Please enter a value up to 2147483647."));
    // Both tags share one message, so the number and the box tell which one failed. A tag is
    // examined only while its scenario is ticked.
    const QString scenarioMessage = scenarioTagMessage();
    if (v.scenarioHydCond && !scenarioTagAcceptable(v.scenarioHydCondTag))
        return fail(15, SettingsBox::ScenarioHydCond, scenarioMessage);
    if (v.scenarioBaseElev && !scenarioTagAcceptable(v.scenarioBaseElevTag))
        return fail(16, SettingsBox::ScenarioBaseElev, scenarioMessage);
    return std::nullopt;
}

} // namespace quarn
