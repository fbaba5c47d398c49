/*
 * Turns the project's test points into the ordered observation list behind both estimators' files,
 * and formats the labels and numbers those files carry. loadObservations reads the rows joined to
 * their vertices and then regroups them by kind, so the final order is not simply that of the
 * table. The number writers share one rule: a fixed format is kept only where parsing it gives
 * back the same double. The name check hands back the first offending observation, which
 * badObservationNameText then words as a refusal.
 */
#include "estimation/Observations.h"

#include "base/FormatPrintf.h"
#include "base/NumberFormat.h"
#include "db/Database.h"
#include "db/SqlQuery.h"

namespace quarn {

QString observationTypeText(ObservationKind kind)
{
    switch (kind) {
    case ObservationKind::Piezometer: return QStringLiteral("Piezometer");
    case ObservationKind::Gage: return QStringLiteral("Gage");
    case ObservationKind::LakeStage: return QStringLiteral("Lake Stage");
    }
    return QString();
}

QString observationLabelPrefix(ObservationKind kind)
{
    switch (kind) {
    case ObservationKind::Piezometer: return QStringLiteral("TP_");
    case ObservationKind::Gage: return QStringLiteral("TG_");
    case ObservationKind::LakeStage: return QStringLiteral("TS_");
    }
    return QString();
}

QString observationSolverLabel(const Observation &observation)
{
    // A piezometer with VID 42 becomes TP_000042. The id passes through a double, which is exact
    // for whole numbers up to 2^53.
    return observationLabelPrefix(observation.kind) + formatNumber(double(observation.VID), QStringLiteral("000000"));
}

namespace {

// `text` where it reads back as `value`, else the value with all its digits.
QString textOrWhole(const QString &text, double value)
{
    // The comparison is exact on purpose: 0.12345678 shortened to 0.123457 reads back as another
    // number, so the full digits are written. A text that does not parse takes the same way out.
    const std::optional<double> back = parseNumber(text);
    return back && *back == value ? text : cstrNumber(value);
}

} // namespace

QString observationWeightText(double weight)
{
    return textOrWhole(FormatPrintf(QStringLiteral("%1.6f"), {weight}), weight);
}

QString ucodeObservedText(double observed)
{
    return textOrWhole(formatNumber(observed, QStringLiteral("0000.00")), observed);
}

QList<Observation> loadObservations(Database &db)
{
    // The same selection, order and type comparison (exact) as the command
    // file's extract request.
    SqlQuery q(db, QStringLiteral("SELECT TestPoints.VID, TestPoints.Label, TestPoints.Type, TestPoints.ObsHead, "
                                  "TestPoints.ObsStreamFlow, TestPoints.PESTWeight, TestPoints.UCODEWeight "
                                  "FROM TestPoints INNER JOIN Vertices ON Vertices.VID = TestPoints.VID "
                                  "ORDER BY TestPoints.rowid"));
    // The type stays as text beside the observation because the kind is only settled in the second
    // pass.
    struct Row
    {
        Observation o;
        QString type;
    };
    QList<Row> rows;
    while (q.next()) {
        Row r;
        r.o.VID = q.toInt(0);
        r.o.label = q.toText(1);
        r.type = q.toText(2);
        r.o.observed = q.toDouble(3);
        const double flow = q.toDouble(4);
        r.o.pestWeight = q.toDouble(5);
        r.o.ucodeWeight = q.toDouble(6);
        // Both measured columns are read for each row; a gage takes the stream flow and the other
        // types keep the head.
        if (r.type == observationTypeText(ObservationKind::Gage))
            r.o.observed = flow;
        rows.append(r);
    }
    QList<Observation> out;
    // One pass per kind keeps the stored order inside each kind: stored gage A, piezometer B, gage
    // C come out as B, A, C. A row whose type matches none of the three texts is never appended.
    for (const ObservationKind kind : {ObservationKind::Piezometer, ObservationKind::Gage, ObservationKind::LakeStage}) {
        for (Row &r : rows) {
            if (r.type != observationTypeText(kind))
                continue;
            r.o.kind = kind;
            out.append(r.o);
        }
    }
    return out;
}

std::optional<Observation> firstBadObservationName(const QList<Observation> &observations)
{
    for (const Observation &o : observations) {
        if (o.label.isEmpty())
            return o;
        // The brackets and the tilde would break the instruction file, where
        // pestInstructionFileLines puts the label between [ and ] and declares ~ as the marker
        // sign.
        for (const QChar c : o.label)
            if (c.isSpace() || c == QLatin1Char('[') || c == QLatin1Char(']') || c == QLatin1Char('~'))
                return o;
    }
    return std::nullopt;
}

QString badObservationNameText(const Observation &observation, const QString &estimator)
{
    return QStringLiteral("The test point \"") + observation.label + QStringLiteral("\" cannot name an observation.\r")
           + QStringLiteral("Test point labels may not be empty nor include spaces or the characters [ ] or ~.\r")
           + QStringLiteral("No ") + estimator + QStringLiteral(" Input files will be written.");
}

} // namespace quarn
