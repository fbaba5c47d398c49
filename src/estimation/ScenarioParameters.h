#pragma once

// Parameter estimation and scenarios: the scenario parameters of a project.
//
// What this subsystem owns: the scenario parameters (this file), the
// Scenarios dialog's lists (ScenarioLists), the parameter-estimation template
// (TemplateExport), the observation weights (ObservationWeights), the PEST
// set (PestFiles, PestParameterImport, PestWorkbench) and the UCODE set
// (UcodeFiles, UcodeWorkbench), with the estimators' dialogs and the commands
// in gui/.  Who calls it: the Model menu's "Implement Scenario" and the Tools
// menu's "PEST" and "UCODE" (EstimationCommands).  What it calls: the solver
// input writer for the template, the solution state to drop a solution, the
// process runner for the outside estimators.
//
// Five kinds of model value can be tagged with a scenario name (the
// "Include in scenarios" boxes of the model settings and the line-sink and
// inhomogeneity dialogs).  Every tag of a kind whose flag is set, other than
// "__NONE__", is one parameter of the estimators; the rows of one kind that
// carry the tag take the parameter's value together.  Tags are compared by the
// project database's own text comparison, without regard to letter case, as
// the estimators compare parameter names.
//
// Each parameter has one name for the template markers, the PEST control
// file, the UCODE files and the import of estimated values: the tag filled on
// the right with "_" to 12 characters (scenarioParameterName, which also
// turns a character that would break a marker into "_"), unless an earlier kind already uses
// that name (a tag shared by two kinds); the later kind's parameter then gets
// a name of its own, so that no two parameters of one set share a name.

#include "base/ScenarioTag.h"
#include "solver/input/ElementWriter.h"

#include <QList>
#include <QString>

namespace quarn {

class Database;

struct EstimationParameter
{
    ScenarioKind kind = ScenarioKind::AquiferHydCond;
    QString tag;  // as the first row of the kind that carries it spells it
    QString name; // the estimators' name of the parameter (12 characters for a tag of 12 or fewer)
    double value = 0; // the current value of the first row that carries the tag, flag or not
};

// The key under which tags and names are compared, as the project database
// and the estimators compare them: letters A to Z without regard to case.
QString scenarioTagKey(const QString &tag);

// The PEST parameter group of a kind: "Kh", "Base", "Khi", "Rch", "Res".
QString pestGroupName(ScenarioKind kind);

// The table, flag, tag and value columns of a kind (the project's own names).
struct ScenarioColumns
{
    const char *table;
    const char *flag;
    const char *tag;
    const char *value;
    const char *defaultValue;
};
ScenarioColumns scenarioColumns(ScenarioKind kind);

// Every kind in the estimators' order.
QList<ScenarioKind> scenarioKinds();

// Whether any scenario flag is set at all (Model, Inhomogeneities,
// LinesinkStrings): the estimator dialogs write nothing without one.
bool anyScenarioFlag(Database &db);

// The parameters of the estimators, kind by kind in the order of
// scenarioKinds(), and within a kind in the order the tags first occur among
// the flagged rows.  Throws QuarnError on a database failure.
QList<EstimationParameter> estimationParameters(Database &db);

// The name of a (kind, tag) in a parameter list; the tag filled on the right
// with "_" to 12 characters when the list does not hold it.
QString parameterNameOf(const QList<EstimationParameter> &parameters, ScenarioKind kind, const QString &tag);

// The same as a function for the template writer.
ParameterNameFunction parameterNames(const QList<EstimationParameter> &parameters);

} // namespace quarn
