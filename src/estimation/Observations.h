#pragma once

// The observations of the estimators: the project's test points, as the
// solver reports them in its extract file.  The command file's extract
// request lists every test point that has its vertex, piezometers first, then
// gages, then lake stages, each kind in the order the points were stored; the
// solver writes one record per point in that order.  The PEST control and
// instruction files and the UCODE files take their observations from this one
// list, so the counts, the names and the order always agree with the records
// they read.

#include <QList>
#include <QString>

#include <optional>

namespace quarn {

class Database;

enum class ObservationKind { Piezometer, Gage, LakeStage };

struct Observation
{
    ObservationKind kind = ObservationKind::Piezometer;
    qint64 VID = 0;
    QString label;
    double observed = 0; // ObsHead, or ObsStreamFlow of a gage
    double pestWeight = 0;
    double ucodeWeight = 0;
};

// The `Type` text of a kind: "Piezometer", "Gage", "Lake Stage".
QString observationTypeText(ObservationKind kind);
// The solver label's prefix: "TP_", "TG_", "TS_".
QString observationLabelPrefix(ObservationKind kind);
// The prefix and the VID in six digits (more when it has more).
QString observationSolverLabel(const Observation &observation);

// Piezometers, gages, lake stages; a test point of any other type, or without
// its vertex, is not an observation.  Throws QuarnError on a database failure.
QList<Observation> loadObservations(Database &db);

// The first observation whose label cannot name an observation of the
// estimators: an empty label, or one holding a blank or another white-space
// character, or one of "[", "]", "~" (the instruction file's own signs).
std::optional<Observation> firstBadObservationName(const QList<Observation> &observations);

// An observation weight (PEST) or statistic (UCODE) as the estimators' files
// write it: six decimals ("1.000000", "0.000100"), unless six decimals would
// not give the value back (a weight of 1E-07 would read as 0 and drop the
// observation from the fit); such a value is written with all its digits.
QString observationWeightText(double weight);

// An observed value as UCODE's universal file writes it: "0016.50", unless
// two decimals would not give the value back (a stream flow of 0.003 would
// read as 0, a head of -3.456 as -3.46); such a value is written with all
// its digits, so the estimator fits what the user entered.
QString ucodeObservedText(double observed);

// The "Bad Entry" text refusing it; `estimator` is "PEST" or "UCODE".
QString badObservationNameText(const Observation &observation, const QString &estimator);

} // namespace quarn
