#include "MainWindow.h"
#include "platform/gui/WindowPlacement.h"
#include "app/gui/StatusPanels.h"

#include "platform/HelpTopics.h"
#include "app/main_window/MenuTable.h"
#include "solver/run/RunFileItems.h"
#include "app/main_window/StartupSettings.h"
#include "view/ToolbarImages.h"
#include "app/main_window/ToolbarTable.h"
#include "platform/gui/AboutBox.h"
#include "platform/gui/BrowsePdf.h"
#include "platform/gui/HelpViewer.h"
#include "platform/HelpTopics.h"
#include "app/main_window/gui/WelcomeBox.h"
#include "base/BusyBox.h"
#include "base/FailureReport.h"
#include "platform/BusyStopOffer.h"
#include "platform/PromptMapping.h"
#include "platform/QtProcessRunner.h"
#include "platform/SettingsStore.h"
#include "app/project/SetRecovery.h"
#include "platform/gui/GuardedApplication.h"
#include "platform/gui/HelpTopic.h"
#include "platform/gui/PleaseWait.h"
#include "platform/gui/QtPrompter.h"
#include "platform/gui/TextViewer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QWindow>

#include <algorithm>

namespace quarn {

namespace {

// Checkable items whose tick the shell flips itself; the others are ticked by
// the operation they run.
bool shellToggles(const QString &command)
{
    static const QStringList commands = {QStringLiteral("ViewToggle"),       QStringLiteral("ManualRedraw"),
                                         QStringLiteral("BaseMapToggle"),    QStringLiteral("TestPointScaling"),
                                         QStringLiteral("TestDisplay"),      QStringLiteral("ShowPaths")};
    return commands.contains(command);
}

// The name failures of a menu item are reported under: its click handler,
// as the failure boxes have always spelt it (three differ from their arrays).
QString handlerName(const QString &key)
{
    const QString array = CommandRegistry::baseName(key);
    if (array == QLatin1String("FILE_CMDS"))
        return QStringLiteral("File_CMDS_Click");
    if (array == QLatin1String("MODEL_CMDS"))
        return QStringLiteral("Model_cmds_Click");
    if (array == QLatin1String("Layermenu"))
        return QStringLiteral("layermenu_Click");
    return array + QStringLiteral("_Click");
}

Qt::CursorShape cursorShape(MapPointer pointer)
{
    switch (pointer) {
    case MapPointer::Default: return Qt::ArrowCursor;
    case MapPointer::Crosshair: return Qt::CrossCursor;
    case MapPointer::IBeam: return Qt::IBeamCursor;
    case MapPointer::Size: return Qt::SizeAllCursor;
    }
    return Qt::ArrowCursor;
}

} // namespace

MainWindow::MainWindow(SettingsStore *settings, Prompter *prompter, QWidget *parent)
    : QMainWindow(parent), mSettings(settings), mPrompter(prompter),
      mProcessRunner(std::make_unique<QtProcessRunner>()), mPleaseWait(std::make_unique<PleaseWait>(this))
{
    setObjectName(QStringLiteral("Quarn"));
    setWindowTitle(versionCaption());
    if (!mSettings) {
        mOwnSettings = std::make_unique<SettingsStore>();
        mSettings = mOwnSettings.get();
    }
    if (!mPrompter) {
        mOwnPrompter = std::make_unique<QtPrompter>(this);
        mPrompter = mOwnPrompter.get();
    }
    mBusyBox = std::make_unique<BusyBox>(*mPleaseWait, *mPrompter);
    mStopOffer = std::make_unique<BusyStopOffer>(*mBusyBox);
    static_cast<QtProcessRunner &>(*mProcessRunner).setWaitWatcher(mStopOffer.get());
    mAbout = new AboutBox(this);
    mAbout->setVersionId(versionText());

    buildMenus();
    buildToolbar();
    buildStatusBar();
    auto *blank = new QWidget(this);
    blank->setObjectName(QStringLiteral("Map"));
    blank->setAutoFillBackground(true);
    QPalette palette = blank->palette();
    palette.setColor(QPalette::Window, Qt::white);
    blank->setPalette(palette);
    setCentralWidget(blank);
    mMap = blank;

    connect(&mState, &ShellState::itemChanged, this, &MainWindow::syncItem);
    connect(&mState, &ShellState::buttonChanged, this, &MainWindow::syncButton);
    connect(&mState, &ShellState::toolbarChanged, this, &MainWindow::syncToolbar);
    connect(&mState, &ShellState::statusChanged, this, &MainWindow::syncStatus);
    connect(&mState, &ShellState::pointerChanged, this, &MainWindow::syncPointer);
    mCommands.setFallback([this](const QString &command) { notAvailable(command); });
    registerShellCommands();
    // The window sees every key before the control with the focus.
    qApp->installEventFilter(this);
    // A failure that a handler let through is shown in the standard box of
    // the window the handler belongs to; the program goes on.
    mOuterReporter = GuardedApplication::setReporter([this](QObject *receiver, std::exception_ptr failure) {
        ShowUnhandledError(*mPrompter, GuardedApplication::handlerNameOf(receiver), FailureForm::Long,
                           failureFrom(failure));
    });
}

MainWindow::~MainWindow()
{
    GuardedApplication::setReporter(std::move(mOuterReporter));
    qApp->removeEventFilter(this);
    static_cast<QtProcessRunner &>(*mProcessRunner).setWaitWatcher(nullptr);
}

double MainWindow::dpi() const
{
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->logicalDotsPerInchX() : 96.0;
}

void MainWindow::buildMenus()
{
    QSet<QString> parents;
    for (const MenuItemDef &def : mainMenuItems())
        parents.insert(def.parent);

    for (const MenuItemDef &def : mainMenuItems()) {
        QAction *action = nullptr;
        if (parents.contains(def.key)) {
            QMenu *menu = def.parent.isEmpty() ? menuBar()->addMenu(def.caption)
                                               : mMenus.value(def.parent)->addMenu(def.caption);
            menu->setObjectName(def.key);
            mMenus.insert(def.key, menu);
            action = menu->menuAction();
        } else {
            QMenu *parent = mMenus.value(def.parent);
            action = def.isSeparator() ? parent->addSeparator() : parent->addAction(def.caption);
            if (!def.isSeparator()) {
                const QString key = def.key;
                connect(action, &QAction::triggered, this, [this, key] { chooseMenuItem(key); });
            }
        }
        action->setObjectName(def.key);
        action->setCheckable(def.checkable);
        if (!def.shortcut.isEmpty()) {
            action->setShortcut(QKeySequence(def.shortcut, QKeySequence::PortableText));
            action->setShortcutContext(Qt::WindowShortcut);
        }
        mActions.insert(def.key, action);
        syncItem(def.key);
    }
}

void MainWindow::buildToolbar()
{
    mToolbar = addToolBar(QStringLiteral("Toolbar"));
    mToolbar->setObjectName(QStringLiteral("Toolbar1"));
    mToolbar->setMovable(false);
    mToolbar->setIconSize(QSize(24, 24));
    for (const ToolbarButtonDef &def : toolbarButtons()) {
        QAction *action = mToolbar->addAction(QIcon(QPixmap::fromImage(toolbarImage(def.key, 48))), def.tip);
        action->setObjectName(def.key);
        action->setToolTip(def.tip);
        const QString key = def.key;
        connect(action, &QAction::triggered, this, [this, key] { clickToolbarButton(key); });
        mButtons.insert(def.key, action);
        syncButton(def.key);
    }
}

void MainWindow::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(true);
    // Five panels without preset text, at their design widths (twips).
    QList<int> widths;
    for (const int twips : {1440, 4815, 1200, 1350, 1350})
        widths << twipsToPixels(twips, dpi());
    mStatusPanels = new StatusPanels(widths, bar);
    bar->addWidget(mStatusPanels, 1);
    for (int i = 0; i < mStatusPanels->count(); ++i)
        mPanels.append(mStatusPanels->panel(i));
}

void MainWindow::setMapWidget(QWidget *map)
{
    setCentralWidget(map);
    mMap = map;
    syncPointer();
}

void MainWindow::syncItem(const QString &key)
{
    QAction *action = mActions.value(key);
    if (!action)
        return;
    const ShellState::ItemState item = mState.item(key);
    action->setEnabled(item.enabled);
    action->setVisible(item.visible);
    if (action->isCheckable())
        action->setChecked(item.checked);
    if (!item.caption.isEmpty())
        action->setText(item.caption);
}

void MainWindow::syncButton(const QString &key)
{
    QAction *action = mButtons.value(key);
    if (!action)
        return;
    const ShellState::ButtonState button = mState.button(key);
    action->setEnabled(button.enabled);
    action->setVisible(button.visible);
}

void MainWindow::syncToolbar()
{
    mToolbar->setEnabled(mState.toolbarEnabled());
    mToolbar->setVisible(mState.toolbarVisible());
}

void MainWindow::syncStatus(int panel)
{
    QLabel *label = mPanels.value(panel - 1);
    if (!label)
        return;
    mStatusPanels->setPanelText(panel - 1, mState.statusText(ShellState::Panel(panel)));
    if (panel == ShellState::NotePanel && mState.notePanelWidthPixels() >= 0)
        mStatusPanels->setPanelWidth(panel - 1, mState.notePanelWidthPixels());
}

void MainWindow::syncPointer()
{
    if (mMap)
        mMap->setCursor(cursorShape(mState.mapPointer()));
}

void MainWindow::notAvailable(const QString &)
{
    mPrompter->message(notAvailableText(), MsgButtons::Ok, MsgIcon::Information);
}

void MainWindow::requestRedraw()
{
    // Redraws belong to the map view; until it has registered, there is nothing to draw.
    if (mCommands.hasHandler(QStringLiteral("ZoomActions")))
        mCommands.run(QStringLiteral("ZoomActions(0)"));
}

void MainWindow::showHelpTopic(int topic)
{
    showHelpPage(helpPageForTopic(topic));
}

void MainWindow::showHelpPage(const QString &address)
{
    trapFailures(*mPrompter, QStringLiteral("HELP_CMDS_Click"), FailureForm::Long,
                 [&] { openHelp(address, nullptr); });
}

void MainWindow::openHelp(const QString &address, QWidget *dialog)
{
    QWidget *owner = dialog ? dialog : this;
    if (mHelp && mHelp->parentWidget() != owner)
        mHelp->setParent(owner, mHelp->windowFlags());
    if (!mHelp)
        mHelp = new HelpViewer(owner);
    if (dialog) {
        // Each dialog's help opens at the viewer's own size, then fits beside it.
        mHelp->resize(HelpViewer::openingSize());
        placeBeside(*mHelp, *dialog);
    }
    mHelp->showPage(address);
}

HelpViewer *MainWindow::helpViewer() const { return mHelp; }

void MainWindow::registerShellCommands()
{
    mCommands.setHandler(QStringLiteral("Exit"), [this](int) { close(); });
    mCommands.setHandler(QStringLiteral("About"), [this](int) {
        mAbout->setUseTimer(0);
        centreOn(*mAbout, frameGeometry());
        mAbout->exec();
    });
    mCommands.setHandler(QStringLiteral("ReleaseNotes"), [this](int) {
        // The notes of the application-data folder, else those the program
        // ships: an installation without that folder still has its notes.
        QString notes = mAppDataPath + QStringLiteral("README.TXT");
        if (mAppDataPath.isEmpty() || !QFileInfo::exists(notes))
            notes = QStringLiteral(":/help/README.TXT");
        TextViewer::showFile(notes, this);
    });
    mCommands.setHandler(QStringLiteral("BrowsePDF"), [this](int) {
        if (!mBrowsePdf)
            mBrowsePdf = new BrowsePdf(mAppDataPath.isEmpty() ? applicationDataFolder() : mAppDataPath,
                                       *mProcessRunner, *mBusyBox, *mPrompter, this);
        mBrowsePdf->show();
        mBrowsePdf->raise();
    });
    mCommands.setHandler(QStringLiteral("RunFiles"), [this](int index) {
        if (!mSolutionLocator) {
            notAvailable(QStringLiteral("RunFiles"));
            return;
        }
        const SolutionLocation run = mSolutionLocator();
        const QString path = runFilePath(index, run.folder, run.name);
        if (!path.isEmpty())
            TextViewer::showFile(path, this);
    });
    mCommands.setHandler(QStringLiteral("HelpTopic"), [this](int index) {
        const int topics[] = {10, 10500, 10300};
        if (index >= 0 && index < 3)
            showHelpTopic(topics[index]);
    });
    for (const char *name : {"ViewToggle", "BaseMapToggle", "TestPointScaling", "TestDisplay"})
        mCommands.setHandler(QString::fromLatin1(name), [this](int) { requestRedraw(); });
    mCommands.setHandler(QStringLiteral("ManualRedraw"), [](int) {});
    mCommands.setHandler(QStringLiteral("ShowPaths"), [this](int) {
        if (!mState.isChecked(itemKey(QStringLiteral("PATHLINES"), 1))) {
            mState.setChecked(itemKey(QStringLiteral("TMARKS"), 0), false);
            mState.setChecked(itemKey(QStringLiteral("ZMARKS"), 0), false);
        }
        requestRedraw();
    });
}

void MainWindow::chooseMenuItem(const QString &key)
{
    const MenuItemDef *def = findMenuItem(key);
    if (!def || def->command.isEmpty())
        return;
    // An item runs only while it and every menu above it are enabled and shown:
    // switching a menu off also stops its items' shortcuts.
    for (const MenuItemDef *level = def; level; level = findMenuItem(level->parent))
        if (!mState.isEnabled(level->key) || !mState.isVisible(level->key)) {
            syncItem(key);
            return;
        }
    if (def->checkable) {
        if (shellToggles(def->command))
            mState.toggleByUser(key);
        else
            syncItem(key); // Qt flipped the tick; the operation decides it
    }
    const QString handler = handlerName(key);
    if (CommandRegistry::baseName(key) == QLatin1String("FILE_CMDS")) {
        // The Project menu explains its failures by number.
        try {
            mCommands.run(def->command, key);
        } catch (...) {
            const QuarnError error = failureFrom(std::current_exception());
            QuarnErrorAnalysis(*mPrompter, error.number(), handler);
        }
        return;
    }
    trapFailures(*mPrompter, handler, FailureForm::Long, [&] { mCommands.run(def->command, key); });
}

void MainWindow::clickToolbarButton(const QString &key)
{
    const std::optional<QString> command = toolbarCommand(key);
    if (!command)
        return;
    try {
        mCommands.run(*command, key);
    } catch (...) {
        const QuarnError error = failureFrom(std::current_exception());
        QuarnErrorAnalysis(*mPrompter, error.number(), QStringLiteral("Toolbar1_ButtonClick"));
    }
}

void MainWindow::handleKey(int qtKey)
{
    const std::optional<int> code =
        keyboardZoomCommand(qtKey, mState.menusOff(), mState.dragInProgress(), mState.projectOpen());
    if (!code)
        return;
    trapFailures(*mPrompter, QStringLiteral("Form_KeyDown"), FailureForm::Long,
                 [&] { mCommands.run(QStringLiteral("ZoomActions(%1)").arg(*code)); });
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A key reaches this window's QWindow first, before the focused control; it
    // is looked at here and then passed on, not consumed.
    if (event->type() == QEvent::KeyPress && mStarted && watched == windowHandle())
        handleKey(static_cast<QKeyEvent *>(event)->key());
    // Every other window shows its whole title at the desktop's font; a
    // dialog shown again comes back where it was.
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->isWindow() && widget != this) {
            if (event->type() == QEvent::Show)
                fitTitle(*widget);
            if (qobject_cast<QDialog *>(widget))
                keepPlaceBetweenShowings(*widget, *event);
            // A dialog's help goes when the dialog does: left standing over
            // the map, it would take the next click meant for the map.
            if (event->type() == QEvent::Hide && mHelp && mHelp->parentWidget() == widget)
                mHelp->hide();
        }
    }
    // F1 in a dialog opens its own entry of the help: the topic its caption
    // announces or its caller set, else the entry of its class in the page of
    // windows.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
        auto *widget = qobject_cast<QWidget *>(watched);
        QWidget *top = widget ? widget->window() : nullptr;
        if (top && top != this && top != mHelp) {
            std::optional<int> topic = helpTopicOf(widget);
            if (!topic)
                topic = helpTopicOfCaption(top->windowTitle());
            if (topic || qobject_cast<QDialog *>(top)) {
                const QString page = topic ? helpPageForTopic(*topic)
                                           : helpPageForWindow(QString::fromLatin1(top->metaObject()->className()));
                trapFailures(*mPrompter, QStringLiteral("Form_KeyDown"), FailureForm::Long,
                             [&] { openHelp(page, top); });
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::applyPlacement()
{
    const StartupValues values = readStartupValues(*mSettings);
    mState.setChecked(itemKey(QStringLiteral("Layermenu"), 9), values.toolbar);
    QList<QRect> screens;
    if (QScreen *primary = QGuiApplication::primaryScreen())
        screens << primary->availableGeometry();
    for (QScreen *other : QGuiApplication::screens())
        if (other != QGuiApplication::primaryScreen())
            screens << other->availableGeometry();
    // The stored placement is where the window's frame starts and the size
    // of the window itself (without the frame the window manager adds), so
    // it comes back the same under any manager.
    QRect wanted = placementToPixels(values.placement, dpi());
    if (!values.sizeStored) {
        // At the first start the design's square would hide the last menus
        // behind the menu bar's extension mark: the window opens as wide as
        // its whole menu bar and as high as wide, as far as the screen allows.
        const int menus = menuBar()->sizeHint().width();
        wanted.setWidth(std::max(wanted.width(), menus));
        wanted.setHeight(std::max(wanted.height(), wanted.width()));
        if (!screens.isEmpty())
            wanted.setSize(wanted.size().boundedTo(screens.first().size() - QSize(16, 48)));
    }
    const QRect placed = placeOnScreen(wanted, screens);
    resize(placed.size());
    move(placed.topLeft());
}

void MainWindow::startUp(const StartOptions &options)
{
    trapFailures(*mPrompter, QStringLiteral("Form_Load"), FailureForm::Long, [&] {
        mAbout->setVersionId(versionText());
        setWindowTitle(versionCaption());
        mState.setVisible(QStringLiteral("LeakageCheck"), false);
        applyPlacement();
        if (options.splash) {
            // The main window is not shown yet: centre the splash where it will be.
            mAbout->setUseTimer(1);
            centreOn(*mAbout, geometry());
            mAbout->exec();
        }
        mAppDataPath = applicationDataFolder();
        show();
        mStarted = true;
        // Sets of files a killed write of an earlier run left half in place
        // are finished before anyone opens them in another program.
        recoverRememberedSets(*mPrompter);

        mState.enterNoProjectState();
        const QString path = commandLineProjectPath(options.arguments);
        if (!path.isEmpty()) {
            if (mOpenAtStart)
                mOpenAtStart(path);
            else
                notAvailable(QStringLiteral("FileOpenProject"));
        } else if (welcomeBoxWanted(*mSettings)) {
            if (!mWelcome)
                mWelcome = new WelcomeBox(*mSettings, [this](int topic) { showHelpTopic(topic); }, this);
            centreOn(*mWelcome, frameGeometry());
            mWelcome->exec();
        }
        mState.setUpToolbar();
        requestRedraw();
    });
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (!mStarted || !mState.projectOpen())
        return;
    trapFailures(*mPrompter, QStringLiteral("Form_Resize"), FailureForm::Long, [&] {
        if (mState.mouseAction() == 33 || mState.mouseAction() == 36)
            mState.endMapMode();
        requestRedraw();
    });
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    trapFailures(*mPrompter, QStringLiteral("Form_Unload"), FailureForm::Long, [&] {
        if (mStarted) {
            const QSize client = isMinimized() ? QSize() : size();
            // A maximised window stores its maximised bounds and comes back
            // as a normal window with them; a minimised one keeps the place
            // it will come back to.
            const QRect placed = isMinimized() ? normalGeometry() : QRect(pos(), size());
            writeShutdownValues(*mSettings, placementFromPixels(placed, dpi()),
                                mState.isChecked(itemKey(QStringLiteral("Layermenu"), 9)), client);
        }
        if (mCloseAll)
            mCloseAll();
    });
    // The program ends whatever happened above; an unload is never refused.
    mPleaseWait->hide();
    event->accept();
}

} // namespace quarn
