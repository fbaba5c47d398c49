#pragma once

// The PEST dialog's logic: assign weights, write the PEST set (template,
// instruction file, control file, model command), check it with PESTCHEK,
// run PEST in the solution folder, look at and edit the control file, import
// the estimated parameters, delete the set, open the manual.
//
// PEST is started as the program folder's "pest" with the base name as its
// one argument, in the run-file folder, and waited for; PESTCHEK as
// "pestchek" with the base name, its report (its standard output) kept in
// pestcheck.txt of the run-file folder.  A missing program is named, with the
// folder looked in, in the dialog's own boxes: the failure box of Run PEST,
// the "Pestcheck Failed" box.  PEST's output shows live in the workbench's
// output feed; a parameter file that the last run did not write, or wrote
// without finishing, is not imported.

#include "estimation/EstimatorWorkbench.h"

namespace quarn {

class PestWorkbench : public EstimatorWorkbench
{
public:
    using EstimatorWorkbench::EstimatorWorkbench;

    QString formName() const override { return QStringLiteral("PEST"); }
    QStringList inputNames() const override;
    QStringList outputNames() const override;

    bool load() override;
    bool runEnabled() const { return mRunEnabled; } // "Run PEST -->" and "Run PESTCHEK"
    bool importEnabled() const { return mImportEnabled; }

    void writeInputFiles() override;
    void runChecker();
    void importParameters();
    // Delete All PEST Related Files, after its question.
    void deleteAll() override;

    // The report file of the checker.
    static QString checkerReportName() { return QStringLiteral("pestcheck.txt"); }

protected:
    MsgIcon inputPromptIcon() const override;
    MsgIcon donePromptIcon() const override;
    bool editableName(const QString &name) const override;
    QString manualPath() const override;
    ProcessRequest estimatorRequest() const override;
    void afterRun() override;
    QString resultFileName() const override { return mBase + QStringLiteral(".par"); }

private:
    bool writeInstructionFile();
    bool writeControlFile();
    // The set's own refusals before anything is written; true when refused.
    bool refusedForPest();
    bool mRunEnabled = false;
    bool mImportEnabled = false;
};

} // namespace quarn
