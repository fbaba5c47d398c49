#pragma once

// The UCODE dialog's logic: assign weights, write the UCODE set (template
// with its model command, function file when recharge is a parameter,
// prepare, universal input and extract input files), run UCODE in the
// solution folder, look at the files and edit the prepare and universal
// input files, delete the set, open the manual.
//
// UCODE is started as the program folder's "perl" with the program folder's
// "ucode.pl" and the base name, in the run-file folder, and waited for; a
// missing interpreter is reported by the failure box of Run UCODE.

#include "estimation/EstimatorWorkbench.h"

namespace quarn {

class UcodeWorkbench : public EstimatorWorkbench
{
public:
    using EstimatorWorkbench::EstimatorWorkbench;

    QString formName() const override { return QStringLiteral("UCODE"); }
    QStringList inputNames() const override;
    QStringList outputNames() const override;

    void writeInputFiles() override;
    // Delete All UCODE Related Files, after its question.
    void deleteAll() override;

protected:
    MsgIcon inputPromptIcon() const override;
    MsgIcon donePromptIcon() const override;
    bool editableName(const QString &name) const override;
    QString manualPath() const override;
    ProcessRequest estimatorRequest() const override;

private:
    // The set's own refusals (those of the PEST set) before anything is
    // written or deleted; true when refused.
    bool refusedForUcode();
};

} // namespace quarn
