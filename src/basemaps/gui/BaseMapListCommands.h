#pragma once

// View > Base Map... > "Vector Graphics" and "Raster Graphics": the list of
// the project's base maps of that kind, which maps are shown, and from it the
// shapefile display settings.  Both windows hide when the project closes.

#include <QObject>
#include <QPointer>

namespace quarn {

class BaseMapListDialog;
class ShapefileSettingsDialog;
class ShellServices;

class BaseMapListCommands : public QObject
{
    Q_OBJECT
public:
    explicit BaseMapListCommands(ShellServices &shell);
    ~BaseMapListCommands() override;

private:
    void showBaseMapList(int graphicsType);
    void showShapefileSettings();
    // The base picture is rebuilt at the next redraw, which follows now.
    void redrawBaseMaps();

    ShellServices &mShell;
    QPointer<BaseMapListDialog> mBaseMapList;
    QPointer<ShapefileSettingsDialog> mShapefileSettings;
};

} // namespace quarn
