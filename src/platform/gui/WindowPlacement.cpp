#include "WindowPlacement.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace quarn {

int titleBarWidth(const QWidget &window)
{
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    // The icon, three frame buttons and the frame's padding; window managers
    // draw them whatever the window asks for, and their title font may be a
    // little larger than the application's (openbox cut "Please Wait" seven
    // pixels short of the width this gave with six heights).
    return metrics.horizontalAdvance(window.windowTitle()) + 7 * metrics.height() + 16;
}

void fitTitle(QWidget &window)
{
    if (!window.isWindow() || window.windowTitle().isEmpty())
        return;
    const int need = titleBarWidth(window);
    if (window.property("quarnTitleWidth").toInt() >= need)
        return;
    window.setProperty("quarnTitleWidth", need);
    QLayout *layout = window.layout();
    // A message box and a layout of fixed size set the window's size from the
    // layout at every showing, over any width given to the window itself: the
    // title's width must be part of the layout.
    const bool layoutSizes =
        layout && (layout->sizeConstraint() == QLayout::SetFixedSize || qobject_cast<QMessageBox *>(&window));
    if (!layoutSizes && window.minimumWidth() == window.maximumWidth()) {
        if (window.width() < need)
            window.setFixedWidth(need);
        return;
    }
    if (layout) {
        const QMargins m = layout->contentsMargins();
        const int inner = need - m.left() - m.right();
        if (auto *box = qobject_cast<QBoxLayout *>(layout);
            box && (box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop)) {
            box->addStrut(inner);
        } else if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
            grid->addItem(new QSpacerItem(inner, 0, QSizePolicy::Fixed, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                          std::max(1, grid->columnCount()));
        } else {
            window.setMinimumWidth(std::max(window.minimumWidth(), need));
        }
        layout->activate();
    } else {
        window.setMinimumWidth(std::max(window.minimumWidth(), need));
    }
    if (window.width() < need)
        window.resize(need, window.height());
}

void keepPlaceBetweenShowings(QWidget &window, const QEvent &event)
{
    static constexpr const char *kPlace = "quarnPlaceWhenHidden";
    if (!window.isWindow() || event.spontaneous())
        return;
    if (event.type() == QEvent::Hide) {
        window.setProperty(kPlace, window.frameGeometry().topLeft());
    } else if (event.type() == QEvent::Show) {
        const QVariant place = window.property(kPlace);
        if (place.isValid() && !window.testAttribute(Qt::WA_Moved))
            window.move(place.toPoint());
    }
}

void centreOn(QWidget &window, const QRect &area)
{
    // A window that was never given a size takes its natural one; a size set
    // on purpose (sizeAndCentreOn) stays: the natural size of a window whose
    // contents are still hidden can be nil, and such a window never shows.
    if (!window.isVisible() && !window.testAttribute(Qt::WA_Resized))
        window.adjustSize();
    // Before the first show the frame is not known; the client size stands in.
    const QSize outer = window.frameGeometry().size().expandedTo(window.size());
    QPoint topLeft(area.left() + area.width() / 2 - outer.width() / 2,
                   area.top() + area.height() / 2 - outer.height() / 2);

    const QScreen *screen = QGuiApplication::screenAt(area.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect free = screen->availableGeometry();
        topLeft.setX(std::max(free.left(), std::min(topLeft.x(), free.right() + 1 - outer.width())));
        topLeft.setY(std::max(free.top(), std::min(topLeft.y(), free.bottom() + 1 - outer.height())));
    }
    window.move(topLeft);
}

void placeBeside(QWidget &window, const QWidget &other)
{
    const QRect near = other.frameGeometry();
    const QScreen *screen = QGuiApplication::screenAt(near.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // Before its first show a window's frame is not known; the client size stands in.
    QSize outer = window.frameGeometry().size().expandedTo(window.size());
    const QRect free = screen ? screen->availableGeometry() : near.united(QRect(near.topRight(), outer));
    const int roomRight = free.right() - near.right();
    const int roomLeft = near.left() - free.left();
    // A window too wide for either side is narrowed to the wider side while
    // that leaves it a readable width; else it goes to the far side, over
    // part of the other.
    const int readable = std::min(outer.width(), 300);
    if (outer.width() > roomRight && outer.width() > roomLeft && std::max(roomRight, roomLeft) >= readable) {
        const int frame = outer.width() - window.width();
        const int width = std::max(roomRight, roomLeft);
        window.resize(std::max(window.minimumWidth(), width - frame), window.height());
        outer.setWidth(window.width() + frame);
    }
    int left = 0;
    if (outer.width() <= roomRight)
        left = near.right() + 1;
    else if (outer.width() <= roomLeft)
        left = near.left() - outer.width();
    else if (near.center().x() < free.center().x())
        left = free.right() + 1 - outer.width();
    else
        left = free.left();
    left = std::max(free.left(), std::min(left, free.right() + 1 - outer.width()));
    const int top = std::max(free.top(), std::min(near.top(), free.bottom() + 1 - outer.height()));
    window.move(left, top);
}

void sizeAndCentreOn(QWidget &window, const QSize &wanted, const QRect &area)
{
    const QScreen *screen = area.isEmpty() ? nullptr : QGuiApplication::screenAt(area.center());
    if (!screen)
        screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    QRect target = area;
    if (screen) {
        const QRect free = screen->availableGeometry();
        if (target.isEmpty())
            target = free;
        // A frame of a few pixels at the sides and a title bar at the top.
        const QSize room(free.width() - 16, free.height() - 48);
        window.resize(room.isValid() && !room.isEmpty() ? wanted.boundedTo(room).expandedTo(window.minimumSize())
                                                        : wanted);
    } else {
        window.resize(wanted);
    }
    centreOn(window, target);
}

namespace {

class OwnPosition : public QObject
{
public:
    explicit OwnPosition(QWidget &window) : QObject(&window), mWindow(window) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Before the dialog's own show handling, which centres a window that
        // has not been placed.
        if (watched == &mWindow && event->type() == QEvent::Show && !mWindow.testAttribute(Qt::WA_Moved))
            mWindow.move(firstWindowPosition(mWindow));
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget &mWindow;
};

} // namespace

QPoint firstWindowPosition(const QWidget &window)
{
    const QPoint step(48, 64);
    if (const QWidget *parent = window.parentWidget())
        return parent->window()->frameGeometry().topLeft() + step;
    if (const QScreen *screen = window.screen())
        return screen->availableGeometry().topLeft() + step;
    return step;
}

void openAtOwnPosition(QWidget &window)
{
    window.installEventFilter(new OwnPosition(window));
}

} // namespace quarn
