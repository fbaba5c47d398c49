#pragma once

// The main window "Quarn": menus, toolbar, status bar and the map area, the
// start-up (startUp) and shut-down (closeEvent) of the program.
//
// The window owns the program's shell state (ShellState: what is enabled,
// ticked and shown; interaction mode; status texts) and the command registry
// through which every menu item, toolbar button and key runs its operation.
// It does no model work itself: the subsystems register their operations as
// commands (commands().setHandler("FileOpenProject", ...)) and switch menus and
// toolbar through state().  A command nobody has registered yet says "Not
// available yet" rather than pretend to work.
//
// Hooks for the project lifecycle: setStartupProjectOpener (the command-line
// project), setCloseAll (shut-down), setMapWidget.

#include "base/CommandRegistry.h"
#include "app/main_window/ShellState.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <exception>
#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QToolBar;

namespace quarn {

class AboutBox;
class BrowsePdf;
class HelpViewer;
class BusyBox;
class PleaseWait;
class Prompter;
class ProcessRunner;
class BusyStopOffer;
class SettingsStore;
class StatusPanels;
class WelcomeBox;
struct MenuItemDef;

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // settings and prompter may be null: the window then uses the program's own
    // settings store and Qt dialogs.  Tests pass their own.
    explicit MainWindow(SettingsStore *settings = nullptr, Prompter *prompter = nullptr, QWidget *parent = nullptr);
    ~MainWindow() override;

    struct StartOptions
    {
        QStringList arguments; // command-line arguments after the program name
        bool splash = true;    // show the About box as a splash
    };
    // Start-up: placement, splash, menus in the no-project state, then the
    // command-line project or the Welcome box.  Shows the window.
    void startUp(const StartOptions &options);

    ShellState &state() { return mState; }
    CommandRegistry &commands() { return mCommands; }
    Prompter &prompter() { return *mPrompter; }
    BusyBox &busyBox() { return *mBusyBox; }
    ProcessRunner &processRunner() { return *mProcessRunner; }
    SettingsStore &settings() { return *mSettings; }
    QString applicationDataPath() const { return mAppDataPath; }

    void setStartupProjectOpener(std::function<void(const QString &path)> opener) { mOpenAtStart = std::move(opener); }
    void setCloseAll(std::function<void()> closeAll) { mCloseAll = std::move(closeAll); }
    // Where the current run files lie (run folder and base name); Model > View
    // Model Run Files opens them in the text viewer once this is set.
    struct SolutionLocation
    {
        QString folder;
        QString name;
    };
    void setSolutionLocator(std::function<SolutionLocation()> locator) { mSolutionLocator = std::move(locator); }
    // Puts the map in the window's centre (the window keeps a blank area until then).
    void setMapWidget(QWidget *map);
    QWidget *mapWidget() const { return mMap; }

    // For the window's own tests and for callers that need the widgets.
    QAction *menuAction(const QString &key) const { return mActions.value(key); }
    QMenu *menu(const QString &key) const { return mMenus.value(key); }
    QAction *toolbarAction(const QString &key) const { return mButtons.value(key); }
    QToolBar *toolbar() const { return mToolbar; }
    QLabel *statusPanel(int panel) const { return mPanels.value(panel - 1); }
    AboutBox *aboutBox() const { return mAbout; }
    WelcomeBox *welcomeBox() const { return mWelcome; }
    BrowsePdf *manualsBrowser() const { return mBrowsePdf; }

    // Runs the command of a menu item or toolbar button as a click would.
    void chooseMenuItem(const QString &key);
    // Opens the help page of a topic (the Help menu, the Welcome box).
    void showHelpTopic(int topic);
    // Opens a help page by its address ("qrc:/help/windows.html#ModelSettings").
    void showHelpPage(const QString &address);
    HelpViewer *helpViewer() const;
    void clickToolbarButton(const QString &key);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void registerShellCommands();
    void syncItem(const QString &key);
    void syncButton(const QString &key);
    void syncToolbar();
    void syncStatus(int panel);
    void syncPointer();
    void applyPlacement();
    void requestRedraw();
    void notAvailable(const QString &command);
    void handleKey(int qtKey);
    // The help of a dialog (F1 in it) opens beside it, as a window of that
    // dialog: a modal dialog blocks every window but its own, and its help
    // must be read while the dialog is open.  Without a dialog, a window of
    // the main window.
    void openHelp(const QString &address, QWidget *dialog);
    double dpi() const;

    ShellState mState;
    CommandRegistry mCommands;
    std::unique_ptr<SettingsStore> mOwnSettings;
    SettingsStore *mSettings;
    std::unique_ptr<Prompter> mOwnPrompter;
    Prompter *mPrompter;
    std::unique_ptr<ProcessRunner> mProcessRunner;
    // Top-level (the busy box has no owner window), so the window deletes it itself.
    std::unique_ptr<PleaseWait> mPleaseWait;
    std::unique_ptr<BusyBox> mBusyBox;
    // Gives the busy box its Stop button while the runner waits for a program.
    std::unique_ptr<BusyStopOffer> mStopOffer;
    AboutBox *mAbout = nullptr;
    WelcomeBox *mWelcome = nullptr;
    BrowsePdf *mBrowsePdf = nullptr;
    QPointer<HelpViewer> mHelp; // goes with the dialog that owns it
    QToolBar *mToolbar = nullptr;
    QPointer<QWidget> mMap; // the map widget goes with the map commands that made it
    QHash<QString, QAction *> mActions;
    QHash<QString, QMenu *> mMenus;
    QHash<QString, QAction *> mButtons;
    QList<QLabel *> mPanels;
    StatusPanels *mStatusPanels = nullptr;
    QString mAppDataPath;
    bool mStarted = false;
    std::function<void(const QString &)> mOpenAtStart;
    std::function<void()> mCloseAll;
    std::function<SolutionLocation()> mSolutionLocator;
    // The reporter of failures that leave a handler before this window set its own.
    std::function<void(QObject *, std::exception_ptr)> mOuterReporter;
};

} // namespace quarn
