#pragma once

// What the selection and editing operations need of the main window: the
// map picture they draw on, the menus and the toolbar they switch, the
// status bar, the View switches that hide elements, the solution state, and
// the vertex-or-string box.  The operations live below the window, so the
// window hands them an EditingView; tests hand them one that records.
//
// Every member has a neutral default (draw nothing, everything shown, no
// solution), so an implementation overrides what it provides.

#include "elements/ElementDraw.h"

#include <QString>

#include <cstdint>

namespace quarn {

// One element to draw: its kind (SelectionKind), the PID of a string or
// polygon, the vertex (the point element's vertex, or the picked vertex), the
// rowid of a text label.
struct ElementRef
{
    int kind = 0;
    std::int32_t pid = -1;
    std::int32_t vid = 0;
    qint64 labelRowId = 0;
};

// Menu items outside the Edit menu that selection and deletion switch.
enum class EditItem {
    ExportHydrologicUnit, // Tools > Export > "Hydrologic Unit"
    ExportInhomogeneity,  // Tools > Export > "Inhomogeniety"
    AddFarFieldBoundary,  // Model > "Add a FarField Boundary"
    AddModelBoundary,     // Model > "Add a Model Boundary"
    ViewHydrologicUnit,   // View > "Hydrologic Unit" (the submenu)
    ImportHydrologicUnit, // Tools > Import > "Hydrologic Unit"
    ViewHUBoundary,       // View > Hydrologic Unit > "Hydrologic Unit Boundary"
    ViewFarField,         // View > Hydrologic Unit > "FarField Boundary"
    ScaledPiezometers,    // View > Test Points > "Scaled Symbols (Piezometers)"
    ScaledGages,          // ... "Scaled Symbols (Gages)"
    ScaledLakeStages,     // ... "Scaled Symbols (Lake Stages)"
};

// Edit menu items 1 to 5 (Properties, Move, Delete, Refine, Delete All): the
// captions of 1 to 4 (an empty caption keeps the item's caption) and the
// enabled states of 1 to 5.
struct EditMenuState
{
    QString captions[4];
    bool enabled[5] = {false, false, false, false, true};
};

class EditingView
{
public:
    virtual ~EditingView() = default;

    // --- The map picture ---------------------------------------------------
    // The element in a DrawMode: 1 its own colours, 2 selected, 3 erased, 4
    // (wells) a solved head below -1000.  A text label in mode 1 takes the
    // colour of its type.
    virtual void drawElement(const ElementRef &element, int mode) {}
    virtual void drawVertexMarker(double x, double y, int mode) {}
    // Every element of a kind in its own colours (5, 35, 21).
    virtual void drawAllOfKind(int kind) {}
    // Shows what was drawn (the layers are not drawn again).
    virtual void refresh() {}
    // The whole map drawn again in the current window.
    virtual void redrawMap() {}
    virtual void setBusyPointer(bool busy) {}

    // --- Menus, toolbar, status bar ----------------------------------------
    virtual void setEditMenu(const EditMenuState &state) {}
    virtual void setItemEnabled(EditItem item, bool enabled) {}
    virtual void setItemChecked(EditItem item, bool checked) {}
    // The four edit buttons follow the selection's kind.
    virtual void setUpToolbar() {}
    virtual void setActivity(const QString &text) {}
    // Back to select mode: mouse mode and action 0, the status texts
    // "Select" and "Click mouse button to select element".
    virtual void clearMouseMode() {}
    virtual void setFeedback(const QString &text) {}
    virtual void closeSearchWindow() {}

    // --- View switches -----------------------------------------------------
    virtual bool hydrographyLabelsShown() const { return false; }
    virtual bool testPointsShown() const { return true; }
    virtual bool hydrologicUnitsShown() const { return true; }
    virtual bool farFieldBoundariesShown() const { return true; }
    virtual int testPointMode() const { return 0; }

    // --- Solution ----------------------------------------------------------
    virtual bool validSolution() const { return false; }
    // Drops the solution after a model change, asking first ("Model Changed!").
    virtual void invalidateSolution() {}
    // The pathlines no longer match the particles.
    virtual void invalidatePaths() {}

    // --- The vertex-or-string box -------------------------------------------
    // Shows the question; 0 "Entire String", 1 "Vertex", 2 "Cancel".
    virtual int askVertexOrString(const QString &message) { return 2; }
};

} // namespace quarn
