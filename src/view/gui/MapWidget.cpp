/*
 * Paints a picture's image and turns Qt input events into signals with plain button and shift
 * codes. The picture requests repaints through a handler that captures the widget, so the
 * destructor clears it, and the picture must outlive the widget.
 */
#include "view/gui/MapWidget.h"

#include "view/PictureBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace quarn {

namespace {

// The codes are bits and add up: a move with left and right held gives 1 + 2 = 3, and one with no
// button gives 0.
int buttonCode(Qt::MouseButtons buttons)
{
    int code = 0;
    if (buttons & Qt::LeftButton)
        code |= 1;
    if (buttons & Qt::RightButton)
        code |= 2;
    if (buttons & Qt::MiddleButton)
        code |= 4;
    return code;
}

int shiftCode(Qt::KeyboardModifiers modifiers)
{
    int code = 0;
    if (modifiers & Qt::ShiftModifier)
        code |= 1;
    if (modifiers & Qt::ControlModifier)
        code |= 2;
    if (modifiers & Qt::AltModifier)
        code |= 4;
    return code;
}

} // namespace

MapWidget::MapWidget(PictureBox &picture, QWidget *parent) : QWidget(parent), mPicture(picture)
{
    setObjectName(QStringLiteral("Map"));
    // paintEvent() fills the exposed area itself, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves would arrive only while a button is held.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    mPicture.setRepaintHandler([this] { update(); });
}

MapWidget::~MapWidget()
{
    mPicture.setRepaintHandler({});
}

void MapWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // The white covers what the image does not reach, as when the widget has grown past it.
    painter.fillRect(event->rect(), Qt::white);
    mPicture.endPainting();
    painter.drawImage(QPoint(0, 0), mPicture.image());
}

void MapWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    emit resized();
}

void MapWidget::mousePressEvent(QMouseEvent *event)
{
    emit mousePressed(buttonCode(event->button()), shiftCode(event->modifiers()), event->position());
}

void MapWidget::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMoved(buttonCode(event->buttons()), shiftCode(event->modifiers()), event->position());
}

void MapWidget::mouseReleaseEvent(QMouseEvent *event)
{
    emit mouseReleased(buttonCode(event->button()), shiftCode(event->modifiers()), event->position());
}

void MapWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Press, release, double click, release: the double click stands for the
    // second press, so the handlers see each click's press exactly once.
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    else
        mousePressEvent(event);
}

void MapWidget::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        emit escapePressed();
    // Called for Escape too, so the key still travels on to the parent widget.
    QWidget::keyPressEvent(event);
}

} // namespace quarn
