#pragma once

// The menu commands of the element exchange files: the items of Tools >
// Import (labels, wells, test points, the legacy model, the hydrologic-unit
// list, the XML files) and of Tools > Export ("Hydrologic Unit",
// "Inhomogeniety" and the lower group of point-element and XML exports).
// The Import and Export arrays hold items of other subsystems too, so each
// item is registered by its index ("Import(7)", "ExportElements(4)").
//
// The commands keep the program's one exchange log: each XML command resets
// it, and it lives until the next one.

#include "exchange/ExchangeLog.h"

#include <QObject>

#include <memory>

namespace quarn {

class ExchangeHost;
class ShellServices;

class ExchangeCommands : public QObject
{
    Q_OBJECT
public:
    explicit ExchangeCommands(ShellServices &shell);
    ~ExchangeCommands() override;

    const ExchangeLog &log() const { return mLog; }

private:
    void registerCommands();
    void importClick(int index);
    void exportClick(int index);
    void exportElementsClick(int index);

    ShellServices &mShell;
    std::unique_ptr<ExchangeHost> mHost;
    ExchangeLog mLog;
};

} // namespace quarn
