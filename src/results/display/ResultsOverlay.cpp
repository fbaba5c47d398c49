/*
 * Turns each row of LSResults into up to two coloured lines along its segment and keeps the
 * settings that govern them. ModelDrawResultsOverlay asks the settings for a mode name and a
 * scale, reads the fields that mode needs and draws what overlayLines returns. The mode names are
 * plain strings compared in several places, so a new or renamed mode must change in all of them.
 * selectOverlayOption and acceptOverlaySettings serve the dialog: the first proposes a scale from
 * the stored results, the second takes the settings over.
 */
#include "results/display/ResultsOverlay.h"

#include "base/FailureReport.h"
#include "base/NumberFormat.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "view/VGraphGDI.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace quarn {

namespace {

// The width in points of a bar whose value equals the scale; twice this is the widest bar.
constexpr double kScaleFactor = 12;

// The boxes hold numbers in the display form, whose decimal mark may be a
// comma: it reads as the point, or a proposed scale of "0,35" would read as 0
// and switch the bars off.
double number(const QString &text)
{
    // Text that cannot be read counts as 0, which as a scale means that nothing is drawn.
    try {
        return leadingNumber(QString(text).replace(QLatin1Char(','), QLatin1Char('.')));
    } catch (...) {
        return 0;
    }
}

double required(const SqlQuery &query, int column)
{
    if (query.isNull(column))
        throw QuarnError(94, QStringLiteral("Invalid use of Null"));
    return query.toDouble(column);
}

} // namespace

QString ResultOverlaySettings::LSMode() const
{
    // "off" matches no branch of overlayLines, so no line is drawn while the box is clear.
    if (!show)
        return QStringLiteral("off");
    static const char *modes[] = {"Head Error", "Strength", "Baseflow", "Streamflow", "Recharging"};
    if (option >= 0 && option <= 4)
        return QString::fromLatin1(modes[option]);
    // Reached by option 5, and by any other value outside 0 to 4.
    return QStringLiteral("Percolating");
}

double ResultOverlaySettings::LSScaleMax() const { return number(scaleText); }

QStringList overlayOptionCaptions()
{
    return {QStringLiteral("Percent Error"), QStringLiteral("Strength"), QStringLiteral("Baseflow"),
            QStringLiteral("Streamflow"), QStringLiteral("Highlight Recharging"),
            QStringLiteral("Highlight Percolating")};
}

double overlayBarWidth(double value, double scaleMax)
{
    // With a scale of 50, a value of 25 gives 6.05 points, 5 gives 1.25 and is raised to 2, and
    // 200 gives 48.05 and is cut to 24. The sign of the value is dropped, as the colour carries
    // it. The scale must not be 0; ModelDrawResultsOverlay returns before that can happen.
    double w = 0.05 + std::abs(value) * kScaleFactor / scaleMax;
    if (w < 2)
        w = 2;
    if (w > 2 * kScaleFactor)
        w = 2 * kScaleFactor;
    return w;
}

std::vector<OverlayLine> overlayLines(const OverlayRow &row, const QString &mode, double scaleMax)
{
    // Positive and negative values have fixed colours; the colour of an exact 0 is the caller's
    // choice.
    const auto signColour = [](double v, int zero) { return paletteColor(v > 0 ? 11 : v == 0 ? zero : 13); };
    std::vector<OverlayLine> lines;
    if (mode == QLatin1String("Head Error")) {
        lines.push_back({paletteColor(4), overlayBarWidth(row.Error, scaleMax)});
    } else if (mode == QLatin1String("Strength")) {
        lines.push_back({signColour(row.Discharge, 7), overlayBarWidth(row.Discharge, scaleMax)});
    } else if (mode == QLatin1String("Baseflow")) {
        lines.push_back({signColour(row.BaseFlow, 3), overlayBarWidth(row.BaseFlow, scaleMax)});
        // The lines are drawn in list order, so this thin one must come second to lie on top of
        // the bar.
        if (row.Discharge == 0)
            lines.push_back({paletteColor(7), 2});
    } else if (mode == QLatin1String("Streamflow")) {
        // Only a positive sum gets a scaled bar; zero and negative sums share one thin line.
        const double v = row.BaseFlow + row.OverlandFlow;
        if (v > 0)
            lines.push_back({paletteColor(11), overlayBarWidth(v, scaleMax)});
        else
            lines.push_back({paletteColor(3), 2});
        if (row.Discharge == 0)
            lines.push_back({paletteColor(7), 2});
    } else if (mode == QLatin1String("Recharging")) {
        if (row.Discharge < 0)
            lines.push_back({paletteColor(10), 2});
    } else if (mode == QLatin1String("Percolating")) {
        // Specified head less depth is the level compared with. With a specified head of 100 and a
        // depth of 2 it is 98: a calculated head of 97 gives -1 and is marked, 99 gives 1 and is
        // not. The discharge must be negative as well.
        if (row.Discharge < 0 && row.CalculatedHead - (row.SpecifiedHead - row.Depth) < 0)
            lines.push_back({paletteColor(10), 2});
    }
    return lines;
}

void ModelDrawResultsOverlay(VGraphGDI &gdi, Database &db, bool layerOn, const ResultOverlaySettings &settings,
                             Prompter &prompter)
{
    if (!layerOn)
        return;
    // Tested before the query, since overlayBarWidth divides by the scale.
    const double scale = settings.LSScaleMax();
    if (scale == 0)
        return;
    const QString mode = settings.LSMode();
    trapFailures(prompter, QStringLiteral("ModelDrawResultsOverlay"), FailureForm::Long, [&] {
        SqlQuery query(db, QStringLiteral("SELECT X1, Y1, X2, Y2, Error, Discharge, BaseFlow, OverlandFlow, "
                                                 "SpecifiedHead, CalculatedHead, Depth FROM LSResults"));
        while (query.next()) {
            OverlayRow row;
            row.X1 = required(query, 0);
            row.Y1 = required(query, 1);
            row.X2 = required(query, 2);
            row.Y2 = required(query, 3);
            // Only the fields the mode reads must hold a value.
            const auto field = [&query](int i, bool needed) {
                return needed ? required(query, i) : query.toDouble(i);
            };
            row.Error = field(4, mode == QLatin1String("Head Error"));
            // Discharge must be read before the three percolation fields, because its sign decides
            // whether they may be empty.
            row.Discharge = field(5, mode != QLatin1String("Head Error"));
            row.BaseFlow = field(6, mode == QLatin1String("Baseflow") || mode == QLatin1String("Streamflow"));
            row.OverlandFlow = field(7, mode == QLatin1String("Streamflow"));
            const bool percolating = mode == QLatin1String("Percolating");
            row.SpecifiedHead = field(8, percolating && row.Discharge < 0);
            row.CalculatedHead = field(9, percolating && row.Discharge < 0);
            row.Depth = field(10, percolating && row.Discharge < 0);
            const double x[2] = {row.X1, row.X2};
            const double y[2] = {row.Y1, row.Y2};
            for (const OverlayLine &line : overlayLines(row, mode, scale))
                gdi.vgGDIPolyline(x, y, 2, line.color, line.widthPoints, 0);
        }
    });
}

bool selectOverlayOption(ResultOverlaySettings &settings, int option, Database &db)
{
    // The option is kept even when the function returns false and leaves the texts alone.
    settings.option = option;
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM LSResults WHERE SpecifiedHead > 0")).toLongLong() == 0)
        return false;
    if (option < 0 || option > 3)
        return false;
    // In the order of options 0 to 3, matching the modes in LSMode. The last entry is an SQL
    // expression, which MIN and MAX take as readily as a column.
    static const char *columns[] = {"Error", "Discharge", "BaseFlow", "BaseFlow + OverlandFlow"};
    const QString column = QString::fromLatin1(columns[option]);
    const QVariantList range =
        db.firstRow(QStringLiteral("SELECT MIN(%1), MAX(%1) FROM LSResults").arg(column));
    const double low = range.value(0).toDouble();
    const double high = range.value(1).toDouble();
    settings.minText = displayNumber(low);
    settings.maxText = displayNumber(high);
    // Read back as the boxes show them.
    const double shownLow = number(settings.minText);
    const double shownHigh = number(settings.maxText);
    // Comparing the rounded values makes the proposal agree with a box the user sees: -3.2 and 1.5
    // propose 3.2.
    const double proposal = std::abs(shownHigh) > std::abs(shownLow) ? std::abs(shownHigh) : std::abs(shownLow);
    settings.scaleText = displayNumber(proposal);
    return true;
}

bool acceptOverlaySettings(ResultOverlaySettings &settings, Prompter &prompter)
{
    // Also true when the scaling text holds no readable number, since number() then gives 0.
    if (settings.LSScaleMax() == 0)
        prompter.message(QStringLiteral("Scaling parameter is zero - line widths will not be plotted\r"
                                        "Check the scaling in the results overlay settings box"),
                         MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Error in Results overlay"));
    settings.result = 1;
    return settings.show;
}

} // namespace quarn
