#include "settings/ModelSettingsCommit.h"

#include "base/FailureReport.h"
#include "base/NumberFormat.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "settings/ContinueSolveForm.h"
#include "settings/ModelParameters.h"
#include "settings/ModelSettingsForm.h"

#include <QDir>
#include <QFile>
#include <QVariantList>

namespace quarn {

namespace {

QString okOperation() { return QStringLiteral("ModelSettings.OK_Click"); }

// A scenario tag of nothing but blanks means "no tag"; the row keeps that as
// "__NONE__" (its Text field takes no empty text).
QString storedTag(const QString &tag)
{
    return tag.trimmed().isEmpty() ? QStringLiteral("__NONE__") : tag;
}

// Stores the settings in the row.  Every number is converted before the
// transaction begins, so a value beyond its field leaves the row untouched.
void storeRow(ModelSettingsForm &form)
{
    const ModelSettingsValues &v = form.values();
    const auto num = [](const QString &text) { return leadingNumber(text); };
    const bool streamFunction = v.contourType == ContourType::StreamFunction;
    const int contourShow = (int(v.contourType) + 1) * (v.computeContours ? 1 : -1);

    QStringList fields;
    QVariantList values;
    const auto set = [&](const char *field, const QVariant &value) {
        fields << QLatin1String(field) + QStringLiteral(" = ?");
        values << value;
    };
    set("AQBase", num(v.base));
    set("AQThickness", cstrNumber(num(v.thickness)));
    set("AQHydCond", num(v.hydCond));
    set("AQRecharge", num(v.recharge));
    set("AQPorosity", num(v.porosity));
    set("SaltWSpecGravity", num(v.saltGravity));
    set("FreshWSpecGravity", num(v.freshGravity));
    set("LocalSeaLevel", num(v.avgSeaLevel));
    set("AddASaltWaterInterface", v.saltwaterInterface ? 1 : 0);
    set("CONTOURMinimum", num(v.contourMin));
    // With Stream Function the box holds the number of stream lines; it goes
    // to its own field and the contour interval stays as it was.
    if (streamFunction)
        set("NumberStreamLines", int(cInt(num(v.contourInt))));
    else
        set("CONTOURInterval", num(v.contourInt));
    set("CONTOURMaximum", num(v.contourMax));
    set("CONTOURLevel", int(cInt(num(v.contourLevel))));
    set("TRACEMaxTime", num(v.maxTime));
    set("TRACEStep", num(v.stepSize));
    set("TRACECompute", v.computePaths ? 1 : 0);
    set("SOLVERIterations", int(cInt(num(v.iterations))));
    set("OuterIterations", cLng(num(v.outerIterations)));
    set("FastSolution", v.fastSolution ? 1 : 0);
    set("OuterIterationsFlag", v.outsideLoop ? 1 : 0);
    set("SOLVERConjunctive", v.conjunctive ? 1 : 0);
    set("ViewErrorLog", v.viewErrorLog ? 1 : 0);
    set("ViewMessageLog", v.viewMessageLog ? 1 : 0);
    set("StoreMatrixOnDisk", v.storeMatrixOnDisk ? 1 : 0);
    set("chkScenarioHydCond", v.scenarioHydCond ? 1 : 0);
    set("chkScenarioBaseElev", v.scenarioBaseElev ? 1 : 0);
    set("ScenHydCond", storedTag(v.scenarioHydCondTag));
    set("ScenBaseElev", storedTag(v.scenarioBaseElevTag));
    // The type and "Compute Contours" together: turning contours on or off
    // alone must reach the row as well, or the layers and the next load would
    // show the old state.
    set("CONTOURShow", contourShow);

    Database &db = openProject(form.database());
    {
        Transaction tx(db);
        db.execute(QStringLiteral("UPDATE Model SET ") + fields.join(QStringLiteral(", ")), values);
        tx.commit();
    }
    form.rowStored(loadModelParameters(db));
}

} // namespace

QStringList deleteRunFile(const QString &folder, const QString &fileName)
{
    QStringList deleted;
    if (folder.isEmpty() || fileName.isEmpty())
        return deleted;
    const QDir dir(folder);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries) {
        // Whole names only: a name from the listing that equals the run file's
        // name without regard to case.  No pattern is ever formed.
        if (entry.compare(fileName, Qt::CaseInsensitive) != 0)
            continue;
        const QString path = dir.filePath(entry);
        if (!QFile::remove(path))
            throw QuarnError(75, QStringLiteral("Path/File access error"));
        deleted << path;
    }
    return deleted;
}

ModelSettingsCommitResult commitModelSettings(ModelSettingsForm &form, const SettingsSolutionState &solution,
                                              Prompter &prompter, ContinueSolveForm *continueForm)
{
    ModelSettingsCommitResult result;
    const ModelSettingsFlags flags = form.flags();
    const ModelSettingsValues &v = form.values();

    std::optional<SettingsCheckFailure> failure;
    if (!trapFailures(prompter, okOperation(), FailureForm::Short, [&] { failure = checkModelSettings(v); }))
        return result;
    if (failure) {
        prompter.message(MessageRequest{badEntryTitle(), failure->message, MsgButtons::Ok, MsgIcon::Exclamation, 1});
        result.outcome = ModelSettingsCommitResult::Outcome::CheckFailed;
        result.check = failure;
        return result;
    }

    const bool stored = trapFailures(prompter, okOperation(), FailureForm::Short, [&] {
        storeRow(form);
        if (continueForm) {
            if (!continueForm->isLoaded())
                continueForm->load(*form.database());
            continueForm->copyFromSettings(v.viewErrorLog, v.viewMessageLog, v.storeMatrixOnDisk);
        }
    });
    if (!stored)
        return result;

    // What the changes make stale in a valid solution.  The row is stored
    // first, so a failed store leaves the solution and its files alone.
    const bool fileStepDone = trapFailures(prompter, okOperation(), FailureForm::Short, [&] {
        if (!solution.validSolution)
            return;
        if (flags.contoursChanged) {
            result.clearValidContour = true;
            if (!v.computeContours) {
                result.clearValidGrid = true;
                result.deletedFiles << deleteRunFile(solution.solutionFolder, solution.solutionName + QStringLiteral(".GRD"));
                result.deletedFiles << deleteRunFile(solution.solutionFolder, solution.solutionName + QStringLiteral(".CTR"));
            }
        }
        if (flags.pathsChanged) {
            result.clearValidPath = true;
            if (!v.computePaths)
                result.deletedFiles << deleteRunFile(solution.solutionFolder, solution.solutionName + QStringLiteral(".PTH"));
        }
        if (flags.contourGridChanged)
            result.clearValidGrid = true;
        // The Surfer grid export copies the run's grid file: it goes with the
        // grid, also when the grid went because contours were switched off.
        result.disableSurferGridExport = result.clearValidGrid;
    });
    if (!fileStepDone)
        return result; // the flags named so far are to be cleared all the same

    result.outcome = ModelSettingsCommitResult::Outcome::Stored;
    if (flags.modelSettingsChanged) {
        result.action = SettingsSolutionAction::InvalidateSolution;
    } else if (!(flags.contoursChanged || (solution.validSolution && flags.pathsChanged))) {
        result.action = SettingsSolutionAction::None;
    } else if (!solution.validSolution) {
        result.action = SettingsSolutionAction::None;
    } else if (flags.contoursChanged && !v.computeContours) {
        result.action = SettingsSolutionAction::Redraw;
    } else if (flags.pathsChanged && !v.computePaths) {
        result.action = SettingsSolutionAction::Redraw;
    } else {
        const MsgAnswer answer = prompter.message(
            MessageRequest{regridQuestionTitle(), regridQuestionText(), MsgButtons::YesNo, MsgIcon::None, 1});
        result.action = answer == MsgAnswer::Yes ? SettingsSolutionAction::Regrid : SettingsSolutionAction::None;
    }
    result.checkExtents = true;
    form.clearFlags();
    return result;
}

bool cancelModelSettings(ModelSettingsForm &form, Prompter &prompter)
{
    return trapFailures(prompter, QStringLiteral("ModelSettings.OK_Click"), FailureForm::Short,
                        [&] { form.cancel(); });
}

ModelSettingsCommitResult commitAfter(ModelSettingsForm &form, const std::function<void(ModelSettingsForm &)> &change,
                                      const SettingsSolutionState &solution, Prompter &prompter,
                                      ContinueSolveForm *continueForm)
{
    change(form);
    return commitModelSettings(form, solution, prompter, continueForm);
}

ModelSettingsCommitResult setIterationsAndCommit(ModelSettingsForm &form, double iterations,
                                                 const SettingsSolutionState &solution, Prompter &prompter,
                                                 ContinueSolveForm *continueForm)
{
    return commitAfter(
        form, [iterations](ModelSettingsForm &f) { f.setIterations(iterations); }, solution, prompter, continueForm);
}

} // namespace quarn
