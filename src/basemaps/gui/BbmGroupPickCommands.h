#pragma once

// View > Base Map > Select BBM Group: the map mode that outlines the groups
// of BBM maps, and its click, which picks the group under it and shows the
// group window.

#include <QObject>
#include <QPointer>

namespace quarn {

class BbmGroupDialog;
class ShellServices;
struct MapPoint;

class BbmGroupPickCommands : public QObject
{
    Q_OBJECT
public:
    explicit BbmGroupPickCommands(ShellServices &shell);
    ~BbmGroupPickCommands() override;

    BbmGroupDialog *groupDialog() const;

private:
    void selectBbmGroup();
    void bbmSelect(const MapPoint &point);
    void drawBbmGroups();

    ShellServices &mShell;
    QPointer<BbmGroupDialog> mGroupDialog;
};

} // namespace quarn
