#pragma once

// ModelLoadModAEMResults: reads ModAEM's inquiry file QUARN95.INQ into the
// result tables LSResults, NFResults, TPResults and FIResults (WLResults and
// INResults are not touched).
//
// Who calls it: the alternative-solver run (ModelRunModAEM) as its last step
// before the redraw; no command of the program reaches it otherwise.  What it
// calls: the parser below, the open project's Database, the Prompter, and the
// caller's hooks for the solution state and the menus.
//
// The file is list-directed output: records of a tag ("HEA", "FLO", "LS1",
// "HB0", "SOL") followed by the numbers the tag prescribes, separated by
// commas, blanks (numbers only) or line ends.  Parsing is apart from storing
// (parseInquiry takes bytes and never throws) so that any file can be fed to
// it without a project.
//
// Where the rows go.  The inquiry's line-sink and barrier records carry a
// string PID and a vertex number; they are stored under the solver label the
// program gives that vertex ("LS_" / "HB_" + PID in six digits + "_" + vertex
// in four), which is also how a later "SOL" record finds its row:
//   "LS1": Label (the string's), QuarnLabel, X1 Y1 = X2 Y2 (the point, world
//          units), SpecifiedHead = SpecHead, Discharge = SinkDensity (per unit
//          length, as the table keeps it), TotalDischarge = SinkDensity x
//          Length; "SOL" class 0 type 5 sets CalculatedHead.  DPStrength has no
//          column and is not kept.
//   "HB0": Label (the barrier's), QuarnLabel, X1 Y1 = XC YC (the point),
//          StrPotJumpNode = VertexStrength, ParabStrPotJump = CenterStrength;
//          "SOL" class 1 type 6 sets DeltaFlowNode (position 1, the vertex) or
//          DeltaFlowCntr (any other position).  Length has no column.
// The whole load is one transaction: a file that fails part way leaves the
// tables as they were before the load, and the solution is then dropped.

#include "view/ModelCoordinates.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

namespace quarn {

class Database;
class Prompter;

struct InquiryHead
{
    qint32 vid = 0;
    double head = 0;
};
struct InquiryFlow
{
    qint32 pid = 0;
    double flux = 0;
};
struct InquiryLineSink
{
    qint32 pid = 0;
    qint32 vertex = 0;
    double x = 0, y = 0;
    double length = 0, specHead = 0, dpStrength = 0, sinkDensity = 0;
};
struct InquiryBarrier
{
    qint32 pid = 0;
    qint32 vertex = 0;
    double x = 0, y = 0;
    double length = 0, vertexStrength = 0, centerStrength = 0;
};
struct InquirySolution
{
    qint32 elementClass = 0;
    qint32 elementType = 0;
    qint32 pid = 0;
    qint32 vertex = 0;
    qint32 position = 0;
    double value = 0;
};
using InquiryRecord = std::variant<InquiryHead, InquiryFlow, InquiryLineSink, InquiryBarrier, InquirySolution>;

struct InquiryParse
{
    QList<InquiryRecord> records; // every whole record before the failure, if any
    // Why reading stopped early: 62 "Input past end of file" (the file ends
    // inside a record), 13 "Type mismatch" (an item is not the number its
    // record prescribes), 6 "Overflow" (an integer beyond 32 bits).
    std::optional<int> errorNumber;
    QString errorDescription;
};

// Never throws; any bytes are accepted.
InquiryParse parseInquiry(const QByteArray &bytes);

// What the load needs of the main window.
struct AlternativeResultsHooks
{
    std::function<void(bool message, bool redrawFigure)> invalidateSolution;
    std::function<void(const QString &key, bool enabled)> setItemEnabled;
    std::function<void(const QString &key, bool checked)> setItemChecked;
};

enum class AlternativeLoadOutcome { Loaded, Failed };

// Reads <folder>/QUARN95.INQ (the name found without regard to letter case).
// frame converts the file's model coordinates to world units.  A failure
// after the tables were prepared shows "Error Loading Results", drops the
// solution (InvalidateSolution(false, false)), disables "View Model Run
// Files..." and unchecks "View Results Table"; a failure while preparing the
// tables is thrown (QuarnError) to the caller.
AlternativeLoadOutcome ModelLoadModAEMResults(Database &db, const QString &folder, const ModelFrame &frame,
                                              Prompter &prompter, const AlternativeResultsHooks &hooks);

// The text of the "Error Loading Results" box of either reader.
QString modAemLoadErrorText(int errorNumber);
QString trvxLoadErrorText(int errorNumber);
QString loadErrorTitle(); // "Error Loading Results"

// The solver label under which an inquiry's string vertex is stored.
QString inquiryVertexLabel(const QString &prefix, qint32 pid, qint32 vertex);

} // namespace quarn
