#pragma once

// The map in the main window: a thin widget over the map view's picture box
// `Map`.  It paints the picture from its back buffer, reports its size
// changes and passes the mouse on in picture pixels; everything else is
// MapView's.

#include <QWidget>

namespace quarn {

class PictureBox;

class MapWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MapWidget(PictureBox &picture, QWidget *parent = nullptr);
    ~MapWidget() override;

signals:
    void resized();
    // Button: 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt.
    void mousePressed(int button, int shift, QPointF position);
    void mouseMoved(int button, int shift, QPointF position);
    void mouseReleased(int button, int shift, QPointF position);
    // The second press of a double click arrives as this alone.
    void doubleClicked();
    void escapePressed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    PictureBox &mPicture;
};

} // namespace quarn
