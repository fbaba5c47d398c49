#pragma once

// The parameter-estimation template: ToolsExportQuarn writes <base>.tpl, the
// solver's command file of the current model in which every scenario value
// in play stands as a parameter marker, for PEST (first line "ptf !") or for
// UCODE, and for UCODE also the model command q-ucode.sh (the batch file
// Q-UCODE.bat of the program's other platform).
//
// Before it writes it fixes the model origin and the reference head as a
// solve would (the template must be the command file a solve writes, only
// with markers), drops a valid solution without asking, and reminds the user,
// once per estimator and program run unless told not to, to set the solver's
// iterations and convergence for the unattended runs.  The contour-grid and
// particle-trace requests are left out of the template.  The run-file folder
// and base name of the project become the solution's folder and name, as
// Model > Solve makes them: the estimator runs the solver there.

#include "estimation/ScenarioParameters.h"

#include <QString>

#include <functional>
#include <optional>

namespace quarn {

class Prompter;
struct SolverSession;

// The reminder "Number of Iterations" (TPLIterPrompt); the dialog keeps its
// two "Don't show this message again during this modeling session" boxes for
// the whole program run.
class TemplateReminderView
{
public:
    virtual ~TemplateReminderView() = default;
    // Whether the box of that estimator is ticked.
    virtual bool dontShow(bool pest) const = 0;
    // Shows the reminder of that estimator modally until the user presses OK.
    virtual void remind(bool pest) = 0;
};

// The reminder's texts.
QString templateReminderCaption();
QString templateReminderText(bool pest);
QString templateReminderDontShowText();

struct TemplateExportServices
{
    Prompter *prompter = nullptr;           // required
    TemplateReminderView *reminder = nullptr; // none: no reminder
    // InvalidateSolution(false, false) with the menus it switches; required.
    std::function<void()> invalidateSolution;
};

// "q-ucode.sh" and the command UCODE's universal input file names, "./q-ucode.sh".
QString ucodeScriptName();
QString ucodeModelCommand();

// Writes the template (and for UCODE the model command).  `session` holds the
// open project's connection, the run-file folder and base name, the live
// model parameters and the map window.  Returns the run-file folder and base
// name without extension, or nullopt when the export failed (its box shown).
std::optional<QString> ToolsExportQuarn(bool pest, SolverSession &session, const TemplateExportServices &services);

} // namespace quarn
