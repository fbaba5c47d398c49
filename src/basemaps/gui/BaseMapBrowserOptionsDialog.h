#pragma once

// The options box of the base-map browser (BaseMapBrowserOptions), shown
// without waiting by Tools > "QUARN Base Map Browser": "Use CD" opens the
// index browser on an index file the user picks; "Use Web" opens the web page
// where base maps can be fetched.

#include "basemaps/gui/MapBrowserDialog.h"

#include <QDialog>

#include <functional>

namespace quarn {

class BaseMapBrowserOptionsDialog : public QDialog
{
    Q_OBJECT
public:
    BaseMapBrowserOptionsDialog(MapBrowserServices services, std::function<QString()> runFilesFolder,
                                QWidget *parent = nullptr);

    static QString title();
    // The address of the base-map download page.
    static QString defaultWebAddress();

    // The shell's "open" for an address; true when it was taken.  Tests
    // replace it.
    std::function<bool(const QString &)> openAddress;
    QString webAddress;
    // Called with each first browser before it is shown (for tests).
    std::function<void(MapBrowserDialog &)> onBrowser;

    void useCd();
    void useWeb();

private:
    MapBrowserServices mServices;
    std::function<QString()> mRunFilesFolder;
};

} // namespace quarn
