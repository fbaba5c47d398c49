#pragma once

// The base-map tools' commands: the Convert submenu (CONVERT, items 0 to 5),
// "Reproject Maps..." (REPROJECT) and "QUARN Base Map Browser" (the options
// box of the index browser).  The menu items are created hidden and disabled
// and stay so; the commands work all the same when run.
//
// Owns the introduction flags of the converters for the program run, the
// options box, and the target dialog of the index browser (kept while the
// project is open, so that its choices carry from one region to the next).

#include "basemaps/BaseMapConverters.h"
#include "basemaps/CompanionRun.h"

#include <QObject>

#include <memory>

namespace quarn {

class BaseMapBrowserOptionsDialog;
class MapTargetDialog;
class ReprojectMapsDialog;
class ShellServices;

class BaseMapConvertCommands : public QObject
{
    Q_OBJECT
public:
    explicit BaseMapConvertCommands(ShellServices &shell);
    ~BaseMapConvertCommands() override;

    // The commands, as the menu runs them.
    void convert(int index);
    void reprojectMaps();
    void showBrowserOptions();

    ConverterIntroFlags &introFlags() { return mIntroShown; }
    // The dialogs (made on first use).
    ReprojectMapsDialog &reprojectDialog();
    MapTargetDialog &targetDialog();
    BaseMapBrowserOptionsDialog &browserOptions();

private:
    class ShellFolders : public FolderMemory
    {
    public:
        explicit ShellFolders(ShellServices &shell) : mShell(shell) {}
        QString read(const QString &entry) override;
        void record(const QString &entry, const QString &folder) override;

    private:
        ShellServices &mShell;
    };

    CompanionContext context();

    ShellServices &mShell;
    ShellFolders mFolders;
    ConverterIntroFlags mIntroShown{};
    std::unique_ptr<ReprojectMapsDialog> mReproject;
    std::unique_ptr<MapTargetDialog> mTarget;
    std::unique_ptr<BaseMapBrowserOptionsDialog> mOptions;
};

} // namespace quarn
