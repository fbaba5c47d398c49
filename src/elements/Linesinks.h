#pragma once

// Line-sink strings (rivers, drains, galleries, lake edges, far-field lines):
// their row of LinesinkStrings as the property dialog fills it, and their
// drawing.  A string is drawn segment by segment over a white shadow in the
// colour of its kind, with vertex markers while they are wanted (View "Show
// Vertices", or while a line-sink string is being entered), highlighted with
// its picked segment when selected, and with the stream linkages of the last
// solution when View "Show Stream Linkages" asks for them.  The entry with
// the mouse is StringEntry's.

#include "elements/ElementDraw.h"
#include "elements/VertexRecords.h"

#include <QHash>
#include <QList>
#include <QString>

#include <cstdint>

namespace quarn {

// The kind options of the line-sink dialog.
enum class LinesinkKind { HeadSpecified, DischargeSpecified, Drain, Gallery, Lake };

// The line-sink dialog's values.
struct LinesinkProperties
{
    QString Label;
    LinesinkKind kind = LinesinkKind::HeadSpecified;
    double StartHead = 0.0;
    double EndHead = 0.0;
    double Resistance = 0.0;
    double LSWidth = 0.0;
    double Depth = 0.0;
    std::int32_t Routing = 0;
    std::int32_t EndStream = 0;
    double OverlandFlow = 0.0;
    double EndInflow = 0.0;
    double Precipitation = 0.0;
    double Evapotranspiration = 0.0;
    QString Scenario_Resistance = QStringLiteral("__NONE__");
    QString Scenario_FluxName = QStringLiteral("__NONE__");
    double TotalDischarge = 0.0;
    bool chkScenario = false;
    std::int32_t FarField = 0;
    std::int32_t InletStream = 0;
    std::int32_t OutletStream = 0;
    QString OutletTable;
    // The string's location (AutoSWIZC): 0 unknown, 1 along the stream's
    // centreline, 2 along the surface-water boundary.
    std::int32_t AutoSWIZC = 0;

    bool operator==(const LinesinkProperties &) const = default;
};

// What the dialog shown again at a string's finish gives: its values, and
// whether the user changed anything that drops the solution (the dialog's
// change flag).
struct LinesinkFinish
{
    LinesinkProperties properties;
    bool invalidate = true;
};

// The presets of a new string: empty label, head-specified, no routing, no
// resistance, width or depth, not in scenarios; the rest as given (the
// dialog keeps its other values between uses).
LinesinkProperties linesinkPresets(LinesinkProperties last);

// Writes the LinesinkStrings row of a new string `pid`.  Failures reach the caller.
void insertLinesinkRow(Database &db, std::int32_t pid, const LinesinkProperties &p);

// A lake or an outlet stream (namesTable) names its stage table, which is
// written into the command file as one word and becomes the run file
// <name>.stg of the solution folder: a blank would split it, a "/" or ".."
// would name another folder.  True when such a string's table name (given:
// not empty) is one the run-file rules refuse; the dialog, the line-sink
// file and the XML import all refuse a string by this one rule.
bool stageTableNameRefused(bool namesTable, const QString &table);

// What the drawing reads of a string's row.
struct LinesinkStyle
{
    std::int32_t PID = 0;
    QString Label;
    std::int32_t HeadSpecified = 1;
    std::int32_t Drain = 0;
    std::int32_t Routing = 0;
    std::int32_t Farfield = 0;
    std::int32_t Gallery = 0;
};
LinesinkStyle linesinkStyleOf(std::int32_t pid, const LinesinkProperties &p);

// The colour of a string in DrawMode 1, by its kind.
ColorRef linesinkColor(const LinesinkStyle &style);

// The stream linkages of the last solution: LSResults by Label and by QuarnLabel.
class LinkageTable
{
public:
    struct Link
    {
        QString QuarnLabel;
        double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
        QString LinkedTo;
    };
    static LinkageTable load(Database &db);
    QList<Link> ofLabel(const QString &label) const { return mByLabel.value(label.toUpper()); }
    const Link *find(const QString &quarnLabel) const;

private:
    QHash<QString, QList<Link>> mByLabel;
    QHash<QString, Link> mByQuarnLabel;
};

// Draws one string from the given vertices (Seq order).  In DrawMode 2 the
// segment ending at the vertex `selectedVID` turns yellow.  `links` is read
// when linkages are shown (View item and a valid solution); null reads them
// from the project.  Throws on a failure; in DrawMode 2 failures after the
// segments are skipped.
void drawLinesinkString(const ElementDrawContext &ctx, const LinesinkStyle &style, const QList<VertexRow> &vertices,
                        int mode, std::int32_t selectedVID, const LinkageTable *links);

// One string read from the project.  A failure shows the box naming
// ElemDrawLinesinkString.  Does not refresh the map.
void ElemDrawLinesinkString(const ElementDrawContext &ctx, std::int32_t pid, int mode, std::int32_t selectedVID = 0);

// Every string in DrawMode 1, in the table's order.
void ElemDrawAllLinesinks(const ElementDrawContext &ctx);

} // namespace quarn
