#pragma once

// Edit > Properties (and the toolbar's Properties button): the element
// property editor of the open project, wired to the shell.  It is the
// editor's host: the solution state, its invalidation, the redraw, the end
// of the selection and the aquifer base and thickness of the live model
// settings all come from the shell's services.
//
// The selected element comes from a source the map's selection sets
// (setSelectionSource); the map's double click reaches editSelection()
// through the map operations.  It also gives the map the dialogs of a new
// well and of a new line-sink string, and starts a string's entry
// (Element > New > Linesink).

#include "dialogs/PropertyEditing.h"

#include <QObject>

#include <functional>
#include <memory>

namespace quarn {

class Database;
class FeatureDialogWindows;
class FeaturePropertyEditor;
class PropertyDialogWindows;
class ShellServices;

class PropertyCommands : public QObject, public PropertyEditHost
{
    Q_OBJECT
public:
    explicit PropertyCommands(ShellServices &shell);
    ~PropertyCommands() override;

    // What is selected on the map (kind, picked vertex, owning string).
    void setSelectionSource(std::function<SelectedElement()> source) { mSelection = std::move(source); }
    // ElemSetProperties on the current selection.
    void editSelection();
    // ElemAddLinesinkString: the dialog, then the entry with the mouse.
    ElementPropertyEditor &editor() { return *mEditor; }
    PropertyDialogWindows &dialogs() { return *mDialogs; }
    FeatureDialogWindows &featureDialogs() { return *mFeatureDialogs; }

    // PropertyEditHost
    Prompter &prompter() override;
    bool validSolution() const override;
    void invalidateSolution() override;
    void setPathsOutOfDate() override;
    void regrid() override;
    void redrawMap() override;
    void highlightLinesink(std::int32_t pid) override;
    void resetPickCycle() override;
    void turnOffSelection() override;
    QString aquiferBaseText() override;
    QString aquiferThicknessText() override;
    void notAvailable() override;
    void showElementsLayer() override;

private:
    Database *database();

    ShellServices &mShell;
    std::unique_ptr<PropertyDialogWindows> mDialogs;
    std::unique_ptr<ElementPropertyEditor> mEditor;
    // The other kinds' dialogs and branches, plugged into mEditor.
    std::unique_ptr<FeatureDialogWindows> mFeatureDialogs;
    std::unique_ptr<FeaturePropertyEditor> mFeatures;
    std::function<SelectedElement()> mSelection;
};

} // namespace quarn
