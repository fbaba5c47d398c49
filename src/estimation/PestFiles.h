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
// upper whatever the sign), every parameter limited by a factor; a recharge
// of 0 would be written as 1E-25.  A parameter that cannot be estimated from
// its starting value (0 under a factor limit, a recharge of 0 held between
// 1E-26 and 1E-24, a conductivity of 0 or below for the log transform) and
// observations an estimator refuses (none at all, two names equal without
// regard to letter case, the instruction language's reserved "dum", every
// weight 0) are refused before any file of the set is written, each named.
// The UCODE set (UcodeFiles.h) is refused by the same rules, its texts
// naming UCODE.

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

// Why PEST cannot estimate the parameter from its starting value; empty
// when it can.
QString pestUnestimableReason(const EstimationParameter &parameter);
// The same for `estimator`, "PEST" or "UCODE": UCODE perturbs a value by a
// fraction of itself, so a value of 0 (a recharge too) cannot change.
QString unestimableReason(const EstimationParameter &parameter, const QString &estimator);
// The "Bad Entry" text refusing every parameter of the list that cannot be
// estimated, a line each; empty when all can.
QString pestUnestimableText(const QList<EstimationParameter> &parameters);
// The same text for `estimator` ("PEST" or "UCODE"), naming it.
QString unestimableText(const QList<EstimationParameter> &parameters, const QString &estimator);
// The "Bad Entry" text refusing observations PEST cannot take (no test point
// at all, test points whose labels are one name to PEST, the name "dum");
// empty when it can take them.
QString pestObservationProblemText(const QList<Observation> &observations);
// The same text for `estimator` ("PEST" or "UCODE"), naming it; the name
// "dum" is refused for PEST only (a word of its instruction language).
QString observationProblemText(const QList<Observation> &observations, const QString &estimator);
// The "Bad Entry" text refusing observations whose PEST weights are all 0
// (PEST fits none of them and stops); empty when one has another weight or
// there are none (refused on its own).
QString pestWeightProblemText(const QList<Observation> &observations);

// The control file's lines.
QStringList pestControlFileLines(const QList<EstimationParameter> &parameters,
                                 const QList<Observation> &observations, const QString &baseName);
// The instruction file's lines.
QStringList pestInstructionFileLines(const QList<Observation> &observations);

} // namespace quarn
