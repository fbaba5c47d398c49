#pragma once

#include <QRect>

class QEvent;
class QWidget;

namespace quarn {

// Centres a window (its outer frame) on an area, usually the main window's
// frame, and keeps it whole on that area's screen.  A dialog larger than a
// small main window would otherwise start off the screen's left or top edge,
// where its buttons cannot be reached.
void centreOn(QWidget &window, const QRect &area);

// Gives a window the client size it wants as far as the screen of `area`
// allows (with room for the frame the window manager adds), then centres it
// whole on `area`.  An empty area stands for that screen's free area.
void sizeAndCentreOn(QWidget &window, const QSize &wanted, const QRect &area);

// A window that opens at its own position, not centred on its parent as Qt
// places dialogs: its first showing places it where a new window opens (a
// step in from the main window's corner); later showings find it where the
// user left it, for a window that is hidden between uses.
void openAtOwnPosition(QWidget &window);
// Where such a window first opens.
QPoint firstWindowPosition(const QWidget &window);

// Moves a window beside another (to its right, else to its left, else
// narrowed to the wider side, else as far from it as the screen allows),
// whole on the other's screen: a help window must not hide the dialog it
// explains.
void placeBeside(QWidget &window, const QWidget &other);

// A dialog hidden and shown again comes back where it was: Qt centres a
// dialog on its owner at every showing, from frame sizes the window manager
// may not have told yet, so that a dialog shown again under some managers
// comes up lower each time.  Call with every show and hide event of a
// dialog; a dialog its caller placed anew (moved since its hiding) keeps that
// place.
void keepPlaceBetweenShowings(QWidget &window, const QEvent &event);

// The width a window needs to show its whole title in its title bar at the
// desktop's default font: the title in bold, with room for the icon and the
// frame's buttons.
int titleBarWidth(const QWidget &window);
// Widens a window to titleBarWidth when it is narrower: a window of fixed
// width takes the new width as fixed, a laid-out window keeps it as the
// least width of its layout (its contents still size it beyond that), any
// other as its minimum.  Message boxes size themselves by their title.
void fitTitle(QWidget &window);

} // namespace quarn
