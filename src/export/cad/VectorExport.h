#pragma once

// The vector-export dialog without its widgets: which of the four kinds a
// DXF or boundary-line export writes.  The program keeps one dialog for its
// whole run, so the chosen option, the enabled state of the two solution
// options, the layer-name text and the result carry over to the next use.
//
// The exports see it through VectorExportChooser: the DXF export enables the
// two solution options by gblValidSolution, then sets the file mode "DXF",
// which shows the dialog; the boundary-line export sets "BLN".  Afterwards
// result() 1 means OK, and mode() gives the kind 0 to 3.

#include <QString>

#include <optional>

namespace quarn {

struct VectorExportState
{
    // The option buttons "Contour Lines", "Particle Paths", "Wellhead
    // Protection Areas" and "Elements"; -1: none selected.
    int selected = 0;
    bool solutionOptionsEnabled = true; // options 0 and 1
    QString caption = QStringLiteral("Export Vector File                (F1 for Help)");
    bool layerNameEnabled = false;
    QString layerName;
    int result = 0; // 1 OK, 2 Cancel

    // "CONTOURS", "PATHLINES", "CAPZONES", and "ELEMENTS" for any other case.
    static QString kindText(int option);
    static QString optionCaption(int option);

    // 0 to 2 for the first three options, 3 otherwise (also with none selected).
    int mode() const;
    // The file mode: "BLN" sets its caption, disables and empties the layer
    // name; any other text the DXF caption, enabled, with the kind text.
    void setFileMode(const QString &fileMode);
    // Each showing: without a valid solution options 0 and 1 are not selected.
    void activate(bool validSolution);
    // A click on an option: it is selected, and its kind text fills the layer name.
    void choose(int option);
    // OK: nullopt when accepted (result 1); else the refusal shown and the
    // dialog stays open.
    struct Refusal
    {
        QString title, text;
    };
    std::optional<Refusal> ok();
    void cancel() { result = 2; }
};

// What the exports ask of the dialog.
class VectorExportChooser
{
public:
    virtual ~VectorExportChooser() = default;
    virtual void setSolutionOptionsEnabled(bool enabled) = 0;
    // Sets the file mode and shows the dialog modally; returns when it is closed.
    virtual void setFileMode(const QString &fileMode) = 0;
    virtual int result() const = 0;
    virtual int mode() const = 0;
};

} // namespace quarn
