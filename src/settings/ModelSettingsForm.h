#pragma once

// The model settings while a project is open: the values of the settings
// dialog's controls, the four change flags, the unit factor fixed by the load,
// and the reactions that keep the controls consistent when one of them
// changes (enabling, the stream-line layout of the contour-interval box, the
// grid-resolution levels, the default tracing step).
//
// Who uses it: the main window owns one ModelSettingsForm per open project and
// loads it when the project opens; the settings dialog (gui/ModelSettingsDialog)
// shows it and forwards every control change to the setters here; the commit
// (ModelSettingsCommit.h) checks and stores it; every other subsystem reads the
// live parameters through parameters() and basemapConvert().  The form keeps no
// connection: each step that reads or writes the `Model` row opens its own by
// the project's database path.
//
// A setter reacts only when the value really changes, as a control does; the
// change flags then record what kind of setting changed, and only load(),
// cancel(), the commit and activate() clear them.

#include "settings/ModelParameters.h"
#include "settings/ModelSettingsValues.h"

#include <QString>

namespace quarn {

class Database;

struct ModelSettingsFlags
{
    bool modelSettingsChanged = false; // an aquifer or interface value, or the conjunctive switch
    bool contoursChanged = false;      // any contour setting
    bool contourGridChanged = false;   // the contour grid itself
    bool pathsChanged = false;         // any tracing setting
};

// Which controls are enabled, derived from the values.
struct ModelSettingsEnabling
{
    bool interfaceBoxes = false;   // fresh and salt gravity, sea level and their labels
    bool contourControls = true;   // range boxes, type options but "Interface", resolution options
    bool interfaceType = false;    // the "Interface" option
    bool contourLevel = false;     // tbContourLevel and its label
    bool storeMatrixOnDisk = true;
    bool outerIterations = false;
    bool relaxButton = false;
    bool scenarioHydCondTag = false;
    bool scenarioBaseElevTag = false;
    bool stepSize = false;
    bool contourElevation = false;
};

class ModelSettingsForm
{
public:
    // Fills the form from the `Model` row of the open project db: unit
    // captions and factor, every control, the layout of the contour type; the
    // memory-only controls go back to their initial states and the change flags
    // are cleared.  The row is not changed.  Throws QuarnError when the database
    // cannot be read or a needed field has no value; the form is then unloaded.
    void load(Database &db);
    bool isLoaded() const { return mLoaded; }
    void unload();
    Database *database() const { return mDb; }

    const ModelSettingsValues &values() const { return mValues; }
    const ModelSettingsFlags &flags() const { return mFlags; }
    void clearFlags() { mFlags = {}; }
    // The dialog became active: the contour and path flags are cleared, the
    // model flag survives (it may come from an earlier showing).
    void activate();

    // --- Units -------------------------------------------------------------
    double basemapConvert() const { return mBasemapConvert; }
    QString lengthUnit() const { return mComputeMeters ? QStringLiteral("meters") : QStringLiteral("feet"); }
    QString velocityUnit() const
    {
        return mComputeMeters ? QStringLiteral("meters/day") : QStringLiteral("feet/day");
    }

    // --- Control changes ---------------------------------------------------
    void setText(SettingsBox box, const QString &text);
    // Leaving a value box: an exactly empty text becomes "0" (a change like any
    // other).  The scenario boxes and the contour elevation are not refilled.
    void leaveBox(SettingsBox box);
    void setSaltwaterInterface(bool on);
    void setConjunctive(bool on);
    void setComputeContours(bool on);
    void setGridResolution(GridResolution resolution);
    // Choosing a contour type stores its code in the `Model` row at once (the
    // sign from "Compute Contours") and, entering or leaving Stream Function,
    // fills the interval box from the stored number of stream lines or contour
    // interval.  The choice and its flags stand even when the database step
    // throws.
    void chooseContourType(ContourType type);
    void setContourAtElevation(bool on);
    void setComputePaths(bool on);
    void setUseDefaultStep(bool on);
    void setOutsideLoop(bool on) { mValues.outsideLoop = on; }
    void setStoreMatrixOnDisk(bool on) { mValues.storeMatrixOnDisk = on; }
    void setFastSolution(bool on) { mValues.fastSolution = on; }
    void setViewErrorLog(bool on) { mValues.viewErrorLog = on; }
    void setViewMessageLog(bool on) { mValues.viewMessageLog = on; }
    void setScenarioHydCond(bool on) { mValues.scenarioHydCond = on; }
    void setScenarioBaseElev(bool on) { mValues.scenarioBaseElev = on; }

    // --- Layout --------------------------------------------------------------
    ModelSettingsEnabling enabling() const;
    // "Contour Interval", or "Number of Stream Lines" while the box holds them.
    QString contourIntervalCaption() const;
    // True while minimum, maximum and the interval's unit label are hidden.
    bool streamLineLayout() const { return mStreamLineLayout; }
    // The note under the contour types: empty, or the note on drawdowns.
    QString contourExplanation() const { return mContourExplanation; }
    static QString drawdownNote();

    // --- Properties read and set by other subsystems ---------------------------
    // The grid resolution for the solver: the number in tbContourLevel.
    double detailedContours() const;
    // The inner-loop count as typed.
    QString iterationsText() const { return mValues.iterations; }
    // Writes "1" for a value below 1, else the value's text.  The caller commits
    // afterwards (commitModelSettings).
    void setIterations(double value);
    // The default tracing step of the current map window, a distance on the
    // map (base-map units) shown and used in computation units; also the
    // step while "Use Default Step Size of" is ticked.
    void setDefaultStepSize(double mapDistance);
    double outerIterations() const;
    void setOuterIterations(double value);

    // --- Cancel --------------------------------------------------------------
    // Puts the stored values back from the row, except "Store decomposed matrix
    // on disk", the scenario tags and the memory-only controls, which keep what
    // they hold; clears the change flags.
    void cancel();

    // --- The live parameters ---------------------------------------------------
    // The model parameters as the controls hold them now, over the fields of
    // the row as last loaded or committed (window, origin, line styles ...).
    ModelParameters parameters() const;
    // The row as last read (by load, cancel or the commit).
    const ModelParameters &storedRow() const { return mRow; }
    // Called by the commit after it has stored the row.
    void rowStored(const ModelParameters &row) { mRow = row; }
    // Other operations store fields of the row: the uniform flow and its
    // reference point, the scenario values, the recommended-iterations
    // prompt, the continue dialog, an import, a cell edited in the database
    // viewer.  The form takes the stored row over: at once every field that no
    // control holds, and a control's value unless the user has changed that
    // control since the form last read or wrote the row.  The live parameters
    // are then what the project holds, and no later commit writes an old
    // value back.  Change flags are left as they are.  Returns whether a
    // control changed (the dialog then shows it again).  Throws QuarnError
    // as load() does, the form unchanged.
    bool followStoredRow(Database &db);

    // The text a stored number shows in a box: the general number form.
    static QString fieldText(double value);

private:
    void markText(SettingsBox box);
    void fillContourType(int code, bool fromLoad);
    void applyTypeLayout(ContourType type, double streamLines, double interval);

    bool mLoaded = false;
    Database *mDb = nullptr; // the open project, from load() on
    ModelSettingsValues mValues;
    ModelSettingsFlags mFlags;
    ModelParameters mRow;
    bool mComputeMeters = true;
    double mBasemapConvert = 1.0;
    bool mStreamLineLayout = false;
    QString mContourExplanation;
};

} // namespace quarn
