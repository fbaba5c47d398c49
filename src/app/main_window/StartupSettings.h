#pragma once

// What start-up and shut-down read and write outside the project: the window
// placement and the toolbar tick in the settings store (application "QUARN2K",
// section "Startup", positions in twips), the Welcome-box switch, the project
// path of the command line, the version texts and the application-data folder.
//
// Stored values are read tolerantly: a value that is not a number, or a
// placement that lies off every screen, gives the default or is moved back on
// screen, so that a damaged settings file never stops the program from starting.

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

namespace quarn {

class SettingsStore;

struct WindowPlacement
{
    int top = 0;      // twips
    int left = 0;     // twips
    int width = 6400; // twips, outer
    int height = 6400;
    bool operator==(const WindowPlacement &) const = default;
};

struct StartupValues
{
    WindowPlacement placement;
    bool toolbar = true;
    bool sizeStored = false; // a width was stored: not the first start
    QStringList badKeys; // keys whose stored text could not be read (defaults used)
};

StartupValues readStartupValues(const SettingsStore &store);
// Writes placement and toolbar tick, only when the client area has a positive
// width and height (a minimised window has neither).  Returns whether it wrote.
bool writeShutdownValues(SettingsStore &store, const WindowPlacement &placement, bool toolbar,
                         const QSize &clientSize);

// True when the Welcome box is to be shown: "WelcomeBox" missing, 0 or unreadable.
bool welcomeBoxWanted(const SettingsStore &store);
// The Welcome box's check box: "1" when ticked ("do not show again"), else "0".
void writeWelcomeBoxSetting(SettingsStore &store, bool dontShowAgain);

// The project path of the command line: the arguments after the program name
// taken as one text; one leading and then one trailing double quote removed.
QString commandLineProjectPath(const QStringList &argumentsAfterProgram);

// Twips and pixels of the outer window rectangle at a logical dpi.
QRect placementToPixels(const WindowPlacement &placement, double dpi);
WindowPlacement placementFromPixels(const QRect &outer, double dpi);
// The rectangle moved (and if need be shrunk) so that it lies on one of the
// screens' available areas; a rectangle already on a screen is kept as it is.
// The first screen is the primary one.
QRect placeOnScreen(const QRect &wanted, const QList<QRect> &screens);

QString versionNumber();
// "QUARN Version " and the number: the caption while no project is open.
QString versionCaption();
// "Version ", the number, " - " and the release date: the About box's label.
QString versionText();

// The application-data folder: the XDG data folder plus "QUARN/" (not created).
QString applicationDataFolder();
QString helpFilePath();

} // namespace quarn
