/*
 * Lays out a row of sunken labels by hand, without a Qt layout. panelWidth is the one measure
 * behind both the placing and the size hint, so the two agree. The setters and each resize lead
 * back to place(), and a setter that changes a width also calls updateGeometry so that the
 * surrounding layout asks for the new hint.
 */
#include "app/gui/StatusPanels.h"

#include <QLabel>

#include <algorithm>

namespace quarn {

StatusPanels::StatusPanels(const QList<int> &widths, QWidget *parent) : QWidget(parent), mWidths(widths)
{
    for (int i = 0; i < widths.size(); ++i) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        mPanels.append(label);
    }
    // Ignored lets the window become narrower than the panels' sum; with a fixed width policy the
    // row would hold it open.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    place();
}

void StatusPanels::setPanelWidth(int index, int width)
{
    if (index < 0 || index >= mWidths.size() || mWidths.at(index) == width)
        return;
    mWidths[index] = width;
    place();
    updateGeometry();
}

void StatusPanels::setPanelText(int index, const QString &text)
{
    QLabel *label = mPanels.value(index);
    if (!label || label->text() == text)
        return;
    // Measured before the text changes, since the label's hint follows its text. With a design
    // width of 100, going from a hint of 80 to 130 widens the panel from 100 to 130 and moves the
    // later ones by 30.
    const int before = panelWidth(index);
    label->setText(text);
    if (panelWidth(index) != before) {
        place();
        updateGeometry();
    }
}

int StatusPanels::panelWidth(int index) const
{
    const QLabel *label = mPanels.value(index);
    if (!label)
        return 0;
    return std::max(mWidths.at(index), label->sizeHint().width());
}

QSize StatusPanels::sizeHint() const
{
    int width = 0;
    for (int i = 0; i < mPanels.size(); ++i)
        width += panelWidth(i);
    const int height = mPanels.isEmpty() ? 0 : mPanels.first()->sizeHint().height();
    return QSize(width, height);
}

QSize StatusPanels::minimumSizeHint() const
{
    return QSize(0, sizeHint().height());
}

void StatusPanels::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void StatusPanels::place()
{
    int x = 0;
    for (int i = 0; i < mPanels.size(); ++i) {
        const int width = panelWidth(i);
        mPanels.at(i)->setGeometry(x, 0, width, height());
        x += width;
    }
}

} // namespace quarn
