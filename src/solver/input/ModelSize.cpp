/*
 * Counts the elements that add equations to the solver's system and derives an estimate of the
 * number of equations. ModelGetSizeCommand wraps ModelGetSize to trap failures; ModelGetSize loads
 * the records, has them counted and shows the report on request. The counting and the report text
 * need neither the database nor a dialog, only the records and counts passed in.
 */
#include "solver/input/ModelSize.h"

#include "base/FailureReport.h"
#include "db/Database.h"
#include "base/Prompter.h"
#include "solver/input/ElementLoader.h"
#include "solver/input/SolverWriteTypes.h"

#include <QStringList>

#include <algorithm>

namespace quarn {

qint64 ModelSizeCounts::total() const
{
    // Each counted doublet weighs two. With 10 line sinks, 4 barrier doublets, 3 changed doublets,
    // 1 well equation and no leakage cells the sum is 10 + 8 + 6 + 1 + 0 + 26 = 51.
    return linesinks + 2 * barrierDoublets + 2 * changedDoublets + wellEquations + leakageCells + 26;
}

qint64 ModelSizeCounts::estimate() const
{
    // Small models are raised to 61. The report prints total() instead, so it can show 51 where
    // the caller receives 61.
    return std::max<qint64>(total(), 61);
}

ModelSizeCounts countModelSize(const ModelElements &elements, qint32 leakageCells)
{
    ModelSizeCounts c;
    for (const WellRecord &w : elements.wells) {
        // kNoValue is not 0, so without the second test a flag with no value would count as set.
        const bool pp = w.PPWell != 0 && w.PPWell != kNoValue;
        const bool transient = w.Transient != 0 && w.Transient != kNoValue;
        const bool head = w.HeadSpecified != 0 && w.HeadSpecified != kNoValue;
        // The order puts each well in exactly one class; one that is both partially penetrating
        // and transient counts as partially penetrating.
        if (pp)
            ++c.ppWells;
        else if (transient)
            ++c.transientWells;
        else
            ++c.wells2D;
        // A partially penetrating well adds 2 equations and a specified head 1 more. Other wells
        // add none, transient or not.
        if (head && pp)
            c.wellEquations += 3;
        else if (head)
            c.wellEquations += 1;
        else if (pp)
            c.wellEquations += 2;
    }
    for (const LinesinkRecord &s : elements.linesinks) {
        ++c.linesinkStrings;
        // A string whose vertices were all deleted adds nothing, not -1.
        if (!s.vertices.isEmpty())
            c.linesinks += s.vertices.size() - 1;
    }
    for (const BarrierRecord &b : elements.barriers) {
        ++c.barriers;
        // A closed barrier has one more doublet, from the last vertex back to the first: 4
        // vertices give 4 when closed and 3 when open.
        if (!b.vertices.isEmpty())
            c.barrierDoublets += b.Closed != 0 ? b.vertices.size() : b.vertices.size() - 1;
    }
    for (const InhomogeneityRecord &poly : elements.inhomogeneities) {
        ++c.inhomogeneities;
        // A polygon has as many sides as vertices. All of them are reported, but only those of a
        // polygon that changes K or B enter the equation total.
        c.inhomogeneityDoublets += poly.vertices.size();
        if (poly.ChangeK || poly.ChangeB)
            c.changedDoublets += poly.vertices.size();
    }
    // Enters the total even when the report leaves out its leakage line because no grid is
    // present.
    c.leakageCells = leakageCells;
    return c;
}

QString modelSizeReport(const ModelSizeCounts &c, bool gridPresent)
{
    // A count 0 or more has the blank of its sign position after the label.
    auto n = [](qint64 v) { return v < 0 ? QString::number(v) : QLatin1Char(' ') + QString::number(v); };
    QStringList lines;
    lines << QStringLiteral("Current model size:") << QString()
          << QStringLiteral("Number of wells (2-D): ") + n(c.wells2D)
          << QStringLiteral("Number of partially penetrating wells: ") + n(c.ppWells)
          << QStringLiteral("Number of transient wells: ") + n(c.transientWells)
          << QStringLiteral("Number of linesink strings: ") + n(c.linesinkStrings)
          << QStringLiteral("Number of linesinks: ") + n(c.linesinks)
          << QStringLiteral("Number of inhomogeneities: ") + n(c.inhomogeneities)
          << QStringLiteral("Number of inhomogeneity elements (line doublets): ") + n(c.inhomogeneityDoublets)
          << QStringLiteral("Number of barriers: ") + n(c.barriers)
          << QStringLiteral("Number of barrier elements (line doublets): ") + n(c.barrierDoublets);
    if (gridPresent)
        lines << QStringLiteral("Number of Leakage cells:") + n(c.leakageCells);
    lines << QString() << QStringLiteral("Maximum number of wells (2-D) allowed:  2000")
          << QStringLiteral("Maximum number of partially penetrating wells allowed:  200")
          << QStringLiteral("Maximum number of transient wells allowed:  500")
          << QStringLiteral("Maximum number of line-sinks allowed:  5000")
          << QStringLiteral("Maximum number of inhomogeneities + barriers allowed:  1000")
          << QStringLiteral("Maximum number of line doublets allowed:  3000")
          << QStringLiteral("Maximum number of equations allowed: 7000") << QString()
          << QStringLiteral("Estimated number of equations is less than: ") + n(c.total());
    // Lines are joined by a carriage return alone, without a line feed.
    return lines.join(QLatin1Char('\r'));
}

qint64 ModelGetSize(Database &db, const CouplingSettings &coupling, bool report, Prompter &prompter)
{
    const ModelElements elements = loadSizeElements(db);
    const ModelSizeCounts counts = countModelSize(elements, coupling.NCells);
    if (report)
        prompter.message(modelSizeReport(counts, coupling.GridPresent), MsgButtons::Ok, MsgIcon::Information,
            QStringLiteral("Model Size"));
    return counts.estimate();
}

std::optional<qint64> ModelGetSizeCommand(
    Database *db, const CouplingSettings &coupling, bool report, Prompter &prompter)
{
    // Stays empty unless the count completes, so a caller can tell a failure from a result.
    // openProject runs inside the trapped block, so its failure is handled the same way.
    std::optional<qint64> estimate;
    trapFailures(prompter, QStringLiteral("ModelGetSize"), FailureForm::Long, [&] {
        estimate = ModelGetSize(openProject(db), coupling, report, prompter);
    });
    return estimate;
}

} // namespace quarn
