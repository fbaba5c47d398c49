#pragma once

// The five panels of the status bar, side by side at their own widths from
// the left.  A panel is as wide as its design width or its text at the
// desktop's font, whichever is wider, so no text is cut.  A window narrower
// than the panels cuts the last ones off at its edge instead of squeezing
// them all, so every panel keeps its width and its text stays readable.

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
    // A new text for one panel; the panels after it move when it needs room.
    void setPanelText(int index, const QString &text);
    // The width a panel takes now.
    int panelWidth(int index) const;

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
