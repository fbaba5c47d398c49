#pragma once

// The element part of the solver's command file: the model origin and title,
// the aquifer with its interface, uniform flow and reference point, the layout
// window, then one section per element kind (lakes, inhomogeneities,
// barriers, wells, line sinks, the stream network) and the MODFLOW leakage
// origin.  These functions only produce text (and, in a solve write, the
// result rows to seed); reading the database and committing the file and the
// rows are the command-file writer's job, so a failure anywhere leaves
// neither a partial file nor partial result tables behind.

#include "base/ScenarioTag.h"
#include "settings/ModelParameters.h"
#include "solver/input/CommandOutput.h"
#include "solver/input/ElementRecords.h"
#include "solver/input/SolverWriteTypes.h"

#include <functional>

namespace quarn {

// The name a template write puts between the two "!" of a value's marker,
// given the value's kind and tag.  The parameter-estimation export names each
// parameter once for the whole project (a tag used by two kinds of value
// gives two names); without such a function the marker holds the tag filled
// on the right to 12 characters.
using ParameterNameFunction = std::function<QString(ScenarioKind kind, const QString &tag)>;

struct ElementWriteInput
{
    const ModelParameters *params = nullptr;
    const ModelElements *elements = nullptr;
    ModelFrame coords; // origin of the model coordinates and the unit factor
    MapPoint upperCorner; // upper-right corner of the data extent found with the origin
    WorldWindow window;
    QString solutionName;
    double modelAvgHead = 0; // head of the default reference point
    CouplingSettings coupling;
};

struct ElementWriteOptions
{
    bool resultsTable = false; // seed one result row per written element
    bool templateMode = false; // parameter markers in place of scenario values
    QString padChar; // fill character of the markers
    ParameterNameFunction parameterName; // optional: names the markers
};

// A failure inside the element sections; the command-file writer names the
// element writer in its failure box for it.
class ElementWriterFailure : public QuarnError
{
public:
    explicit ElementWriterFailure(const QuarnError &cause)
        : QuarnError(cause.number(), cause.description())
    {
    }
};

// Writes every element section in solver order; any failure is raised as an
// ElementWriterFailure.  `seeded` receives the rows
// when options.resultsTable is set (it may be null otherwise).
void ToolsWriteQuarnElements(CommandOutput &out, const ElementWriteInput &input,
    const ElementWriteOptions &options, SeededResults *seeded);

namespace sections {

// "!" + the tag filled on the right with padChar to 12 characters + "!"; a
// character that would break the marker or split the name becomes "_"
// (scenarioNameCharacters).
QString parameterMarker(const QString &tag, const QString &padChar);
// The marker of a value of that kind and tag: "!" + the options' parameter
// name (or the filled tag) + "!".
QString parameterMarker(const ElementWriteOptions &options, ScenarioKind kind, const QString &tag);
// Whether a template write replaces the value by a marker: the value is in
// play (its scenario flag set) and its tag is not "__NONE__".
bool markerApplies(const ElementWriteOptions &options, bool scenarioOn, const QString &tag);
// Label of an element's own line ("LK_000007_0000") and of its vertices.
QString elementLabel(const char *prefix, qint64 pid);
QString vertexLabel(const char *prefix, qint64 pid, qint64 seq);

void writeModelWide(CommandOutput &out, const ElementWriteInput &input, const ElementWriteOptions &options);
void writeLakes(CommandOutput &out, const ElementWriteInput &input);
void writeInhomogeneities(CommandOutput &out, const ElementWriteInput &input,
    const ElementWriteOptions &options, SeededResults *seeded);
void writeBarriers(CommandOutput &out, const ElementWriteInput &input, const ElementWriteOptions &options,
    SeededResults *seeded);
void writeWells(CommandOutput &out, const ElementWriteInput &input, const ElementWriteOptions &options,
    SeededResults *seeded);
void writeLinesinks(CommandOutput &out, const ElementWriteInput &input, const ElementWriteOptions &options,
    SeededResults *seeded);
void writeStreamNetwork(CommandOutput &out, const ElementWriteInput &input,
    const ElementWriteOptions &options, SeededResults *seeded);
void writeLeakageOrigin(CommandOutput &out, const ElementWriteInput &input);

} // namespace sections

} // namespace quarn
