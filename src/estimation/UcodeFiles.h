#pragma once

// The files of a UCODE set written around the template: the universal input
// file <base>.uni (settings, the model command and the observations), the
// prepare file <base>.pre (template, command file and one line per
// parameter), the extract input file <base>.ext (where each observation's
// computed value stands in the extract file) and, with recharge parameters,
// the function file <base>.fnc (recharge changes sign on its way into the
// template, since the solver takes it with the opposite sign).
//
// The command file and the extract file are named exactly as the solver
// reads and writes them (<base>.dat, <base>.xtr), the model command as
// "./q-ucode.sh" (UCODE runs it by that path).  Bounds follow the PEST set:
// a factor of ten either side whatever the sign, a value of 0 enclosed by
// bounds of one unit, the log transform only for a positive value.  The
// dialog refuses a set UCODE cannot estimate (a value of 0, a conductivity
// not above 0, no observation, one name for two) before these are written.

#include "estimation/Observations.h"
#include "estimation/ScenarioParameters.h"

#include <QDateTime>
#include <QStringList>

namespace quarn {

class Database;

// `today` gives the date line.
QStringList ucodeUniversalFileLines(const QList<Observation> &observations, const QDate &today);
// `functionFile`: whether <base>.fnc is written; `now` gives the stamp line.
QStringList ucodePrepareFileLines(const QList<EstimationParameter> &parameters, const QString &solutionName,
                                  bool functionFile, const QDateTime &now);
QStringList ucodeExtractFileLines(const QList<Observation> &observations, const QString &baseName, const QDate &today);
// `rechargeRows`: for each recharge parameter (in list order), the number of
// inhomogeneities that carry its tag, flag or not.  Empty lines when the list
// holds no recharge parameter (then no file is written).
QStringList ucodeFunctionFileLines(const QList<EstimationParameter> &parameters, const QList<int> &rechargeRows,
                                   const QString &baseName);

// The number of inhomogeneities carrying each recharge parameter's tag.
QList<int> rechargeRowCounts(Database &db, const QList<EstimationParameter> &parameters);

// The parameter line of the prepare file.
QString ucodeParameterLine(const EstimationParameter &parameter);

} // namespace quarn
