#pragma once

// What one shapefile export works with: the open project, the solution's run
// files, the model-to-world frame, the tick-mark settings of the View menu,
// and the export's own state (the output name the completion box names and
// the failure text of the step now running).  The export command fills it;
// the layer steps read it and update the state.

#include "view/ModelCoordinates.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace quarn {

class Database;
class Prompter;

struct ShapeExportContext
{
    ShapeExportContext(Prompter &p, Database &d) : prompter(p), db(d) {}

    Prompter &prompter;
    Database &db;
    // The open project's file (the default output names are built from it)
    // and its folder, where the save dialogs open.
    QString projectPath;
    QString projectFolder;
    // The solution's run files: <solutionPath><solutionName>.CTR and .PTH,
    // and the tick-mark files in solutionPath (ending in "/").
    QString solutionPath;
    QString solutionName;
    ModelFrame frame;
    // The spacings of the View menu's tick marks: days, elevation units.
    double timeTicSpacing = 365;
    double elevationTicSpacing = 1;
    // Whether the user asked for the tick marks too (the dialog's Exp_tTic,
    // Exp_zTic: 6 Yes).
    bool timeTics = false;
    bool elevationTics = false;

    // The last chosen output file (the tick-mark save dialogs replace it).
    QString outputName;
    // The main files of the sets put in place, in the order written (the
    // path lines before their tick marks); the boxes at the end name them all.
    QStringList writtenNames;
    // The start of the failure box's text for the step now running.
    QString failureMessage;
    // Puts the layer's files in place of the chosen ones (the export writes
    // them aside first); the path-line layer calls it before its tick marks,
    // whose failure leaves the path lines written.  Empty: written in place.
    std::function<void()> commitLayer;
};

} // namespace quarn
