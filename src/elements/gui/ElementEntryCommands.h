#pragma once

// The commands that start the entry of an element on the map: Element > New
// (inhomogeneity, line-sink and no-flow strings, uniform flow, flux
// inspection line, capture zone, hydrologic unit, far-field and model
// boundary) and Edit > Select With Window.  The map's clicks then do the
// work (AppMapOperations, through the map's controller); this object gives
// the operations the dialogs of a named feature and of the area selection.
// A new element kind adds its command here and its map work to
// AppMapOperations.

#include <QObject>
#include <QPointer>

namespace quarn {

class SelectAreaDialog;
class SelectAreaOptionsDialog;
class ShellServices;

class ElementEntryCommands : public QObject
{
    Q_OBJECT
public:
    explicit ElementEntryCommands(ShellServices &shell);
    ~ElementEntryCommands() override;

private:
    void selectWithWindow();

    ShellServices &mShell;
    QPointer<SelectAreaDialog> mSelectArea;
    QPointer<SelectAreaOptionsDialog> mSelectAreaOptions;
};

} // namespace quarn
