/*
 * Builds the one-line text for a selected element by reading its row from the project database.
 * describeSelection picks the query or helper by kind; wells, line-sinks, flux lines and test
 * points also draw on solver results when the solution is valid. Wells and line-sinks find their
 * result rows by a composed solver label, the other two by PID or VID. An absent optional means
 * there is no text, while a well, line-sink, lake or inhomogeneity whose row is gone yields an
 * empty string inside the optional.
 */
#include "editing/SelectionDescription.h"

#include "base/NumberFormat.h"
#include "db/SqlQuery.h"
#include "editing/SelectionState.h"
#include "elements/Wells.h"

namespace quarn {

namespace {

QString N(double v)
{
    return strNumber(v);
}

QString F(double v, const char *picture)
{
    return formatNumber(v, QLatin1String(picture));
}

// The input text comes first and is returned alone when the solution is not valid or has no row
// for this well. The Head column carries the specified head or the rate, as HeadSpecified decides,
// so the same number is printed under one of three captions.
QString describeWell(Database &db, std::int32_t vid, bool valid)
{
    SqlQuery w(db, QStringLiteral("SELECT Label, Head, Radius, HeadSpecified, Pond FROM Wells WHERE VID = ?"));
    w.bind(1, vid);
    if (!w.next())
        return QString();
    const QString label = w.toText(0);
    const double head = w.toDouble(1);
    const double radius = w.toDouble(2);
    const bool headSpecified = w.toInt(3) != 0;
    const bool pond = w.toInt(4) != 0;
    const QString kindWord = pond ? QStringLiteral("Pond: ") : QStringLiteral("Well: ");
    QString valueWord;
    if (headSpecified)
        valueWord = QStringLiteral(" Head: ");
    else
        valueWord = pond ? QStringLiteral(" Recharge Rate: ") : QStringLiteral(" Pumping Rate: ");
    QString text = kindWord + label + valueWord + N(head) + QStringLiteral(" Radius: ") + N(radius);
    if (!valid)
        return text;

    SqlQuery r(db, QStringLiteral("SELECT QuarnLabel, Head, Discharge FROM WLResults WHERE QuarnLabel = ? "
                                  "ORDER BY rowid"));
    r.bind(1, wellSolverLabel(vid));
    QString firstLabel;
    bool any = false;
    double rHead = 0.0;
    double rDischarge = 0.0;
    // All matching rows are read in rowid order: the label is kept from the first, head and
    // discharge from the last. With heads 10 and then 12, the 12 is used.
    while (r.next()) {
        if (!any)
            firstLabel = r.toText(0);
        any = true;
        rHead = r.toDouble(1);
        rDischarge = r.toDouble(2);
    }
    if (!any)
        return text;
    // For a well, the added value is the one not given as input: discharge when the head is fixed,
    // head when the pumping rate is. A pond with a fixed head shows its computed head, and a pond
    // with a recharge rate adds only the solver label. A computed head of -1000.5 reads as dry,
    // while exactly -1000 is still printed as a number.
    if (headSpecified && pond)
        text += QStringLiteral(" Head: ") + N(rHead);
    else if (headSpecified)
        text += QStringLiteral(" Discharge: ") + N(rDischarge);
    else if (!pond)
        text += rHead < -1000.0 ? QStringLiteral(" Aquifer is DRY ") : QStringLiteral(" Head: ") + N(rHead);
    return text + QStringLiteral("  qnlabel: ") + firstLabel;
}

// Falls back step by step: no string row gives an empty text, and an invalid solution, a missing
// vertex or a missing result row gives the input line. pid names the string, vid the picked
// vertex, whose Seq selects the segment's results.
QString describeLinesink(Database &db, std::int32_t pid, std::int32_t vid, bool valid)
{
    SqlQuery s(db, QStringLiteral("SELECT Label, HeadSpecified, StartingHead, EndingHead, Routing "
                                  "FROM LinesinkStrings WHERE PID = ?"));
    s.bind(1, pid);
    if (!s.next())
        return QString();
    const QString label = s.toText(0);
    // Only the value 1 means given heads; otherwise the same two columns are printed as
    // discharges.
    if (s.toInt(1) != 1)
        return QStringLiteral("Label: ") + label + QStringLiteral("  Starting Discharge: ") +
               F(s.toDouble(2), "#####.##") + QStringLiteral(" Ending Discharge: ") + F(s.toDouble(3), "####0.00");
    const QString first = QStringLiteral("Label: ") + label + QStringLiteral("  Starting Head: ") +
                          F(s.toDouble(2), "#####.##") + QStringLiteral(" Ending Head: ") +
                          F(s.toDouble(3), "####0.00");
    const bool routing = s.toInt(4) != 0;
    if (!valid)
        return first;
    SqlQuery v(db, QStringLiteral("SELECT Seq FROM Vertices WHERE VID = ?"));
    v.bind(1, vid);
    if (!v.next())
        return first;
    SqlQuery r(db, QStringLiteral("SELECT QuarnLabel, SpecifiedHead, Discharge, OverlandFlow, BaseFlow "
                                  "FROM LSResults WHERE QuarnLabel = ? ORDER BY rowid LIMIT 1"));
    // A vertex with Seq 3 on string 12 looks for LS_000012_0003.
    r.bind(1, linesinkSegmentLabel(pid, std::int32_t(v.toInt(0))));
    if (!r.next())
        return first;
    // With results the line is rebuilt, the segment's specified head taking the place of the
    // string's starting and ending heads.
    QString text = QStringLiteral("Label: ") + label + QStringLiteral("  Specified Head: ") +
                   F(r.toDouble(1), "#####.##") + QStringLiteral("  Discharge: ") + N(r.toDouble(2)) +
                   QStringLiteral("  qnlabel: ") + r.toText(0);
    // Streamflow is overland flow plus base flow, so 2.5 and 1.5 show as 4; it appears only for
    // strings with Routing set.
    if (routing)
        text += QStringLiteral("  Streamflow: ") + N(r.toDouble(3) + r.toDouble(4));
    return text;
}

QString describeInhomogeneity(Database &db, std::int32_t pid)
{
    SqlQuery s(db, QStringLiteral("SELECT Label, Recharge, Porosity, BottomElevation, HydCond, ChangeB, ChangeK "
                                  "FROM Inhomogeneities WHERE PID = ?"));
    s.bind(1, pid);
    if (!s.next())
        return QString();
    QString text = QStringLiteral("Label: ") + s.toText(0) + QStringLiteral(" Recharge: ") +
                   F(s.toDouble(1), "#0.000e+00") + QStringLiteral(" Porosity: ") + F(s.toDouble(2), "0.00");
    // Bottom and conductivity are shown only when their flags, ChangeB and ChangeK, are set.
    if (s.toBool(5))
        text += QStringLiteral(" Bottom ") + F(s.toDouble(3), "0.000E+00");
    if (s.toBool(6))
        text += QStringLiteral("  Conductivity: ") + F(s.toDouble(4), "####0.00");
    return text;
}

QString describeLake(Database &db, std::int32_t pid)
{
    SqlQuery s(db, QStringLiteral("SELECT Label, Evapotranspiration, InterriorConductivity, Resistance "
                                  "FROM Lakes WHERE PID = ?"));
    s.bind(1, pid);
    if (!s.next())
        return QString();
    return QStringLiteral("Label: ") + s.toText(0) + QStringLiteral("   Evapotranspiration: ") +
           F(s.toDouble(1), "0.00") + QStringLiteral("  Interrior Conductivity: ") + F(s.toDouble(2), "####0.00") +
           QStringLiteral(" Lambda Parameter: ") + F(s.toDouble(3), "#0.000e+00");
}

// A table name cannot be bound as a parameter, so it is put into the SQL text; pass only fixed
// names from the code, as the callers here do. A missing row gives an empty label.
QString labelOf(Database &db, const char *table, std::int32_t pid)
{
    SqlQuery s(db, QStringLiteral("SELECT Label FROM %1 WHERE PID = ?").arg(QLatin1String(table)));
    s.bind(1, pid);
    return s.next() ? s.toText(0) : QString();
}

std::optional<QString> describeFluxInspect(Database &db, std::int32_t pid, bool valid)
{
    const QString label = labelOf(db, "FluxInspect", pid);
    if (!valid)
        return QStringLiteral("Flux inspector: ") + label;
    SqlQuery r(db, QStringLiteral("SELECT TotalFlux FROM FIResults WHERE PID = ? ORDER BY rowid LIMIT 1"));
    r.bind(1, pid);
    if (!r.next())
        return std::nullopt;
    return QStringLiteral("Flux inspector: ") + label + QStringLiteral("  Total flux: ") +
           F(r.toDouble(0), "0.00000E+00");
}

std::optional<QString> describeTestPoint(Database &db, std::int32_t vid, bool valid)
{
    // A result row decides the outcome alone: an unknown Type in it returns nullopt without a look
    // at TestPoints. The input text below serves when the solution is not valid or has no row for
    // this point.
    if (valid) {
        SqlQuery r(db, QStringLiteral("SELECT Label, Type, ObsHead, ModelHead, ObsStreamFlow, ModelFlow, Difference "
                                      "FROM TPResults WHERE VID = ? ORDER BY rowid LIMIT 1"));
        r.bind(1, vid);
        if (r.next()) {
            const QString label = r.toText(0);
            const QString type = r.toText(1);
            const QString diff = F(r.toDouble(6), "####0.00");
            if (type == QLatin1String("Piezometer"))
                return QStringLiteral("Piezometer Label: ") + label + QStringLiteral("   Observed head: ") +
                       F(r.toDouble(2), "####0.00") + QStringLiteral("   Model Head ") + F(r.toDouble(3), "####0.00") +
                       QStringLiteral("   Difference: ") + diff;
            if (type == QLatin1String("Gage"))
                return QStringLiteral("Gage Label: ") + label + QStringLiteral("   Observed Streamflow: ") +
                       F(r.toDouble(4), "####0.00") + QStringLiteral("   Model Streamflow ") +
                       F(r.toDouble(5), "####0.00") + QStringLiteral("   Model Difference: ") + diff;
            if (type == QLatin1String("Lake Stage"))
                return QStringLiteral("Lake Stage Label: ") + label + QStringLiteral("   Observed Stage: ") +
                       F(r.toDouble(2), "####0.00") + QStringLiteral("   Model Stage ") + F(r.toDouble(3), "####0.00") +
                       QStringLiteral("   Difference: ") + diff;
            return std::nullopt;
        }
    }
    SqlQuery t(db, QStringLiteral("SELECT Label, Type, ObsHead, ObsStreamFlow FROM TestPoints WHERE VID = ?"));
    t.bind(1, vid);
    if (!t.next())
        return std::nullopt;
    const QString type = t.toText(1);
    const QString head = type + QStringLiteral(" Label: ") + t.toText(0);
    if (type == QLatin1String("Piezometer"))
        return head + QStringLiteral("   Observed head: ") + F(t.toDouble(2), "####0.00");
    if (type == QLatin1String("Gage"))
        return head + QStringLiteral("   Observed Streamflow: ") + F(t.toDouble(3), "####0.00");
    if (type == QLatin1String("Lake Stage"))
        return head + QStringLiteral("   Observed Stage: ") + F(t.toDouble(2), "####0.00");
    return std::nullopt;
}

} // namespace

// The widths are minimums: pid 1234567 with seq 12 gives LS_1234567_0012, with nothing cut off.
// The format must match the labels stored in LSResults, or describeLinesink finds no row and shows
// input values only.
QString linesinkSegmentLabel(std::int32_t pid, std::int32_t seq)
{
    return QStringLiteral("LS_%1_%2").arg(pid, 6, 10, QLatin1Char('0')).arg(seq, 4, 10, QLatin1Char('0'));
}

std::optional<QString> describeSelection(Database &db, const ElementRef &e, bool validSolution)
{
    switch (e.kind) {
    case SelTextLabel: {
        // Text labels are keyed by rowid; vid and pid play no part here.
        SqlQuery s(db, QStringLiteral("SELECT Text FROM TextLabels WHERE rowid = ?"));
        s.bind(1, e.labelRowId);
        return QStringLiteral("Text: ") + (s.next() ? s.toText(0) : QString());
    }
    case SelWell:
        return describeWell(db, e.vid, validSolution);
    case SelLake:
        return describeLake(db, e.pid);
    case SelLinesink:
        return describeLinesink(db, e.pid, e.vid, validSolution);
    case SelInhomogeneity:
        return describeInhomogeneity(db, e.pid);
    case SelNoFlow:
        return QStringLiteral("Horizontal barrier: ") + labelOf(db, "NoFlowStrings", e.pid);
    case SelFluxInspect:
        return describeFluxInspect(db, e.pid, validSolution);
    case SelDomain:
        return QStringLiteral("Domain: ") + labelOf(db, "Domains", e.pid);
    case SelCapzone:
        return QStringLiteral("Protection area delineation: ") + labelOf(db, "Capzones", e.pid);
    case SelTestPoint:
        return describeTestPoint(db, e.vid, validSolution);
    case SelParticle: {
        SqlQuery s(db, QStringLiteral("SELECT Forward FROM Particles WHERE VID = ?"));
        s.bind(1, e.vid);
        const bool forward = s.next() && s.toInt(0) != 0;
        return forward ? QStringLiteral("Direction: Forward   ") : QStringLiteral("Direction: Backward   ");
    }
    // The uniform-flow point and SelNone both end here.
    default:
        return std::nullopt;
    }
}

} // namespace quarn
