#pragma once

// The files of a PEST set written around the template: the control file
// <base>.pst, the instruction file <base>.ins and the model command
// q-pest.sh (the batch file Q-PEST.bat of the program's other platform).
//
// The control file names each scenario parameter in one of five groups and
// each observation in one of three groups, the model command as
// "./q-pest.sh" (PEST runs it by that path in its own folder, without a
// shell), the template with the command file it fills (<base>.tpl and
// <base>.dat) and the instruction file with the extract file it reads
// (<base>.ins and <base>.xtr), the names spelt exactly as the solver reads
// and writes them.  The instruction file reads the observations' computed
// values from fixed columns of the extract records, one line per record,
// after the extract file's first line holding a "*".
//
// Bounds: a factor of ten either side of the initial value (lower below
// upper whatever the sign); a value of 0 gets bounds that enclose it and a
// relative change limit (PEST cannot limit a zero value by a factor); a
// recharge of 0 is written as 1E-25, as its group always did.  The log
// transform (conductivities) is used only for a positive value.

#include "estimation/Observations.h"
#include "estimation/ScenarioParameters.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quarn {

// "q-pest.sh": the name of the model command script.
QString pestScriptName();
// "./q-pest.sh": the model command as the control file names it.
QString pestModelCommand();

// The parameter group line of a kind ("Kh     relative   1.000000e-002 ...").
QString pestGroupLine(ScenarioKind kind);
// The parameter data line of a parameter.
QString pestParameterLine(const EstimationParameter &parameter);
// The observation data line of an observation.
QString pestObservationLine(const Observation &observation);

// The control file's lines.
QStringList pestControlFileLines(const QList<EstimationParameter> &parameters,
                                 const QList<Observation> &observations, const QString &baseName);
// The instruction file's lines.
QStringList pestInstructionFileLines(const QList<Observation> &observations);

} // namespace quarn
