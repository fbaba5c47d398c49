#pragma once

// The well dialog: its values as its controls hold them, the layout its
// options give (the five modes), the reactions that set its change flags,
// and the checks its OK runs.  The widget (gui/WellPropertiesDialog) shows a
// WellDialogForm; the property editor and the creation of a new well load
// the form and read its properties after OK.

#include "dialogs/ElementDialogCheck.h"
#include "elements/Wells.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace quarn {

enum class WellTab { General = 0, Geometry = 1, Transient = 2, Other = 3 };

// The value boxes, numbered as the dialog's rows.
enum WellBox : int {
    WellX = 0, WellY, WellHead, WellRadius, WellTopElev, WellBottomElev, WellSS, WellStartHead, WellTime,
    WellCycles, WellSetback, WellNParticles, WellStartElev
};
inline constexpr int kWellBoxCount = 13;

WellTab tabOfWellBox(int box);

// The check box that makes a well partially penetrating (the help names it).
inline QString wellPartialPenetrationCaption() { return QStringLiteral("Use 3-D Partially Penetrating Function"); }

struct WellDialogValues
{
    QString label = QStringLiteral("Well Label");
    std::array<QString, kWellBoxCount> boxes{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                             QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                             QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                             QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                             QStringLiteral("0")};
    bool headSpecified = false;
    bool pond = false;      // "Use circular area-sink function" (never shown)
    bool ppWell = false;    // "Use 3-D Partially Penetrating Function"
    bool transient = false; // "Use Theis Transient Well Function"
    bool cyclic = true;     // "Cyclic Pumping (Begins at Time=0)"
    bool trace = false;     // "Trace particles from well"
};

// The prompt of a row as the options caption it.
QString wellPrompt(const WellDialogValues &values, int box);

// What the options make of the controls.
struct WellLayout
{
    std::array<bool, kWellBoxCount> rowEnabled{};
    bool row5Shown = true;
    bool pondEnabled = true;
    bool ppWellEnabled = true;
    bool transientEnabled = true; // both transient boxes
    bool traceEnabled = true;
    bool geometryTabAvailable = true;
    QString headCaption;  // row 2
    QString topCaption;   // row 4
    QString timeCaption;  // row 8
    std::array<QString, kWellBoxCount> units;
};

struct WellDialogFlags
{
    bool formChanged = false; // something that affects the solution
    bool needRetrace = false; // something that affects only the tracing
};

class WellDialogForm
{
public:
    // The unit captions, read from the `Model` row when the dialog loads.
    void setUnits(bool computeMeters, bool basemapMeters);
    void loadUnits(Database &db);

    const WellDialogValues &values() const { return mValues; }
    const WellDialogFlags &flags() const { return mFlags; }
    WellLayout layout() const;
    QString prompt(int box) const;

    // Control changes; each runs the reaction of the control.
    void setLabel(const QString &label) { mValues.label = label; }
    void setText(int box, const QString &text);
    // Leaving a value box: every empty box becomes "0".
    void fillEmptyBoxes();
    void setHeadSpecified(bool on);
    void setPond(bool on);
    void setPPWell(bool on);
    void setTransient(bool on);
    void setCyclic(bool on);
    void setTrace(bool on);

    // The property lets in the editor's order (label, kind, position, ...);
    // they run the reactions as the controls would.  Remembers the numbers so
    // that a box left as shown gives back the stored number exactly.
    void load(const WellProperties &well);
    // Clears the change flags.
    void init() { mFlags = {}; }

    // The property gets: the numbers the boxes hold, NParticles signed by the
    // trace option, counts rounded to whole numbers.  For checked values.
    WellProperties properties() const;

private:
    void applyLayout();
    double number(int box) const;

    WellDialogValues mValues;
    WellDialogFlags mFlags;
    bool mComputeMeters = true;
    bool mBasemapMeters = true;
    KeptNumbers<kWellBoxCount> mLoaded;
};

// What the checks need beside the values.
struct WellCheckContext
{
    QString openingLabel;
    LabelLookup lookup;
    // The local aquifer base at a base-map point (FindLocal "Base").
    std::function<double(double x, double y)> localBase;
    double aquiferTop = 0.0; // thickness + base of the model settings
};

// OK's checks in their order; the first that fails, or nullopt.  Every box
// is read by the leading-number rule; a number beyond the double range, and
// a count beyond its whole-number field, are refused naming their box.
// Throws when the label look-up fails.
std::optional<DialogCheckFailure> checkWellDialog(const WellDialogValues &values, const WellCheckContext &context);

QString wellDialogCaption();

} // namespace quarn
