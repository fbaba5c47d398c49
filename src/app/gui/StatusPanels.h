#pragma once

// The five panels of the status bar, side by side at their own widths from
// the left.  A window narrower than the panels cuts the last ones off at its
// edge instead of squeezing them all, so every panel keeps its width and its
// text stays readable.

#include <QList>
#include <QWidget>

class QLabel;

namespace quarn {

class StatusPanels : public QWidget
{
public:
    // widths: of each panel, in pixels.
    StatusPanels(const QList<int> &widths, QWidget *parent = nullptr);

    QLabel *panel(int index) const { return mPanels.value(index); }
    int count() const { return int(mPanels.size()); }
    // A new width for one panel (the note panel changes it); the others move.
    void setPanelWidth(int index, int width);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    QList<QLabel *> mPanels;
    QList<int> mWidths;
};

} // namespace quarn
