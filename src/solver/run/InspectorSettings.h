#pragma once

// The three settings of the point queries, as the "Instant Inspector
// Settings" dialog holds them while a project is open: the start elevation of
// the inspector and the streamline trace, the trace's direction and the step
// of the solver integrity check.  Nothing of it is stored in the project: each
// project open starts from the initial values (load), the dialog edits the
// texts and ticks, and the queries read the three values at the moment they
// run.  The dialog (gui/InspectorDialog) only moves values between its
// controls and this struct.

#include <QString>

namespace quarn {

class Prompter;

struct InspectorSettings
{
    bool top = true;                       // "Inspect at top of saturated thickness"
    QString elevationText = QStringLiteral("0"); // "Inspection Elevation" (used when top is clear)
    bool traceBackwards = false;           // "Trace backwards in time"
    QString stepText = QStringLiteral("1"); // "Solver Integrity Step Size"

    // The initial state of a project open: the stored aquifer base becomes the
    // elevation text.
    static InspectorSettings load(double storedAquiferBase);

    // The inspection elevation: with top ticked, the aquifer base plus the
    // thickness of the live model settings (their box texts); otherwise the
    // elevation text.  Texts are read by their leading number ("12abc" is 12,
    // "abc" is 0).
    double Elevation(const QString &baseText, const QString &thicknessText) const;
    double StepSize() const;
    int TraceDirection() const { return traceBackwards ? -1 : 1; }
    // The elevation box is enabled exactly while top is clear.
    bool elevationEnabled() const { return !top; }
};

// OK of the dialog: true when the step size is above 0; otherwise shows
// "Invalid Step Size!" and returns false (the dialog stays open).
bool acceptInspectorSettings(const InspectorSettings &settings, Prompter &prompter);

// The leading number of a text, 0 when there is none or it is out of range.
double inspectorNumber(const QString &text);

} // namespace quarn
