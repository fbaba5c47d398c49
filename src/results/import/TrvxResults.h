#pragma once

// ModelLoadTRVXResults: reads the fixed-column result files of the TRVX
// solver, TRVX.RSL (line sinks and barriers), TRVX.OBS (heads at test points)
// and TRVX.FLX (fluxes of flux-inspection lines), into LSResults, NFResults,
// TPResults and FIResults, replacing their rows.
//
// No command of the program calls it; it is registered as a command of its
// own (ModelLoadTRVXResults) and reached from there.  The parsers take bytes
// and never throw, so any file can be fed to them without a project.
//
// Numbers: blanks anywhere in a field are removed, then the leading number is
// read; a field that is empty, lies beyond the end of the line or does not
// begin with a number reads 0.  Text fields are kept as read, blanks included.
//
// Where the values go (the files carry no keys of the project):
//   line sink  Label, X1 Y1 X2 Y2 (world), A SpecifiedHead, B Discharge,
//              C CalculatedHead, D Resistance, E Error; QuarnLabel
//              "TRVX_LS_" + the record's number in the file (six digits),
//              also the Label of a record without one.
//   barrier    X1 Y1 (first point), XC YC (second point), the value in
//              StrPotJumpNode; Label and QuarnLabel "TRVX_HB_" + number.
//   head       Label, ObsHead, ModelHead, Difference, X, Y; VID that of the
//              project's test point of that label (blanks around it ignored),
//              0 when there is none.
//   flux       Label, TotalFlux; PID that of the flux-inspection line of that
//              label, 0 when there is none.
// The whole load is one transaction: a TRVX.RSL that cannot be read leaves the
// tables as they were.

#include "results/import/ModAemResults.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace quarn {

struct TrvxLineSink
{
    QString label;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // model units
    double a = 0, b = 0, c = 0, d = 0, e = 0;
};
struct TrvxBarrier
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double value = 0;
};
struct TrvxRsl
{
    QList<TrvxLineSink> lineSinks;
    QList<TrvxBarrier> barriers;
    // A field whose number has no double value (6 "Overflow"); the records
    // before it are kept.
    std::optional<int> errorNumber;
};
struct TrvxHead
{
    QString label;
    double x = 0, y = 0, modelHead = 0, observedHead = 0;
};
struct TrvxFlux
{
    QString label;
    double flux = 0;
};

TrvxRsl parseTrvxRsl(const QByteArray &bytes);
// A field that cannot be read keeps its default (0); no record is lost.
QList<TrvxHead> parseTrvxObs(const QByteArray &bytes);
QList<TrvxFlux> parseTrvxFlx(const QByteArray &bytes);

// Reads the three files of folder (names found without regard to case).  A
// missing or unreadable TRVX.RSL shows "Error Loading Results", drops the
// solution (InvalidateSolution(false, true)) and disables and unchecks the
// "Output File" item; missing TRVX.OBS or TRVX.FLX are skipped.  Emptying the
// tables is not trapped: its failure is thrown to the caller.
AlternativeLoadOutcome ModelLoadTRVXResults(Database &db, const QString &folder, const ModelFrame &frame,
                                            Prompter &prompter, const AlternativeResultsHooks &hooks);

} // namespace quarn
