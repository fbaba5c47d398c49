#pragma once

// The options of a continued solve: the additional inner-loop iterations, the
// outside loop and the solver switches, as the continue-solve dialog shows
// them.  The solver run shows the dialog before it continues a solution and
// abandons the run when cancelled() is true; the solver input writer takes the
// inner-loop count of the continuation from iterationsText().  OK stores the
// options in the `Model` row and copies the switches into the model settings;
// the model-settings commit copies its three log and matrix switches in here.
//
// The form is loaded at its first use in a program run and then keeps its
// values (also across projects) until Cancel refills it from the row.

#include <QString>

namespace quarn {

class Database;

class ModelSettingsForm;
class Prompter;

struct ContinueSolveValues
{
    QString iterations = QStringLiteral("0"); // "Number of additional iterations (inner loop):"
    bool outsideIterations = false;           // "Apply outside loop iterations. Number of iterations:"
    QString outerIterations = QStringLiteral("0");
    bool fastSolution = false;
    bool storeMatrixOnDisk = false;
    bool viewErrorLog = false;
    bool viewMessageLog = false;
};

class ContinueSolveForm
{
public:
    // Reads the options from the `Model` row.  Throws QuarnError on failure.
    void load(Database &db);
    bool isLoaded() const { return mLoaded; }

    ContinueSolveValues &values() { return mValues; }
    const ContinueSolveValues &values() const { return mValues; }
    // The outside-loop box is enabled exactly while its switch is ticked.
    bool outerIterationsEnabled() const { return mValues.outsideIterations; }
    QString iterationsText() const { return mValues.iterations; }

    // 1 after Cancel, 0 after OK and when the form is new.
    int Cancel() const { return mCancel; }
    bool cancelled() const { return mCancel == 1; }

    // OK: stores the options in the row of the open project db (the
    // counts as whole numbers of their fields) and copies the switches and the
    // outside-loop count into the model settings (when loaded; no change flag
    // is set there).  A failure shows the short failure box
    // "formcontinuesolve.cmdOK" and returns false: the dialog stays shown.
    bool ok(Database &db, ModelSettingsForm *settings, Prompter &prompter);
    // Cancel: refills the form from the row, undoing the edits.  A failure
    // shows the same box and returns false.
    bool cancel(Database &db, Prompter &prompter);

    // The model-settings commit copies its switches in.
    void copyFromSettings(bool viewErrorLog, bool viewMessageLog, bool storeMatrixOnDisk);

    static QString caption() { return QStringLiteral("Continue to Solve                          (F1 for Help)"); }

private:
    void fill(Database &db);

    bool mLoaded = false;
    int mCancel = 0;
    ContinueSolveValues mValues;
};

} // namespace quarn
