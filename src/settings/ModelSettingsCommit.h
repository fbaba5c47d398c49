#pragma once

// OK and Cancel of the model settings.
//
// OK checks every value (a failed check shows its "Bad Entry" box and stores
// nothing), stores the settings in the `Model` row in one transaction, drops
// what the changes make stale in a valid solution (the contour, path and grid
// flags and the matching run files), and decides from the change flags what
// becomes of the solution.  The solution state belongs to the solver runs, so
// the commit does not touch it: it returns a decision that the caller carries
// out (clear the flags it names, invalidate, redraw or regrid, then check the
// model extents).  The one question of the decision, "Regrid/Retrace?", is
// asked here through the Prompter.
//
// The same OK runs when a property of the settings commits while the dialog
// is hidden (the iteration count after the recommended-iterations prompt).

#include "settings/ModelSettingsValues.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quarn {

class ContinueSolveForm;
class ModelSettingsForm;
class Prompter;

// What the commit needs to know of the current solution.
struct SettingsSolutionState
{
    bool validSolution = false;
    QString solutionFolder; // run-file folder, ending in "/"
    QString solutionName;   // run-file base name
};

enum class SettingsSolutionAction {
    None,
    // InvalidateSolution with its "Model Changed!" question and its redraw.
    InvalidateSolution,
    // Redraw the map (ZoomActions code 0, the four corners 0, redraw message on).
    Redraw,
    // The user asked for a new grid and traces: ModelRunQuarn with all six
    // switches off.
    Regrid,
};

struct ModelSettingsCommitResult
{
    enum class Outcome {
        Stored,      // the row holds the settings; hide the dialog and act on the rest
        CheckFailed, // a check failed and its box has been shown; nothing stored
        Failed,      // a failure, reported by the short failure box; flags kept
    };
    Outcome outcome = Outcome::Failed;
    std::optional<SettingsCheckFailure> check; // with CheckFailed

    // Solution flags to clear (only ever with a valid solution).
    bool clearValidContour = false;
    bool clearValidPath = false;
    bool clearValidGrid = false;
    // Disable Export > "&SURFER® Grid..." (the contour grid is no longer valid).
    bool disableSurferGridExport = false;
    QStringList deletedFiles; // full paths of the run files deleted

    SettingsSolutionAction action = SettingsSolutionAction::None;
    // ModelCheckExtents(false, false): after every stored commit.
    bool checkExtents = false;

    bool stored() const { return outcome == Outcome::Stored; }
};

inline QString regridQuestionTitle() { return QStringLiteral("Regrid/Retrace?"); }
inline QString regridQuestionText() { return QStringLiteral("Calculate new grid or trace now?"); }

// OK.  continueForm, when given, receives the log and matrix switches (it is
// loaded from the row first when it is not loaded yet).
ModelSettingsCommitResult commitModelSettings(ModelSettingsForm &form, const SettingsSolutionState &solution,
                                              Prompter &prompter, ContinueSolveForm *continueForm = nullptr);

// Cancel: puts the stored values back (ModelSettingsForm::cancel); a failure
// shows the short failure box.  Returns false after a failure.
bool cancelModelSettings(ModelSettingsForm &form, Prompter &prompter);

// A property set that commits (ViewErrorLog, ViewMessageLog, chkStoreMatrix,
// Conjunctive): `change` sets the control through the form's setter, then OK
// runs as if pressed, whether or not the dialog is shown.
ModelSettingsCommitResult commitAfter(ModelSettingsForm &form, const std::function<void(ModelSettingsForm &)> &change,
                                      const SettingsSolutionState &solution, Prompter &prompter,
                                      ContinueSolveForm *continueForm = nullptr);

// The `Iterations` property: writes the count (at least 1) and commits.
ModelSettingsCommitResult setIterationsAndCommit(ModelSettingsForm &form, double iterations,
                                                 const SettingsSolutionState &solution, Prompter &prompter,
                                                 ContinueSolveForm *continueForm = nullptr);

// Deletes the run file `fileName` of `folder`, found without regard to letter
// case, by the exact name it has (every spelling present is deleted; nothing
// else is).  Returns the full paths deleted.  Throws QuarnError 75 when a file
// cannot be deleted.
QStringList deleteRunFile(const QString &folder, const QString &fileName);

} // namespace quarn
