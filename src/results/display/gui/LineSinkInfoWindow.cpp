/*
 * Shows caption, value and unit rows for one line-sink segment and offers the way on to the lake
 * window. showSegment() fills mInfo, showInfo() copies it into the labels and resizes the window,
 * and only then is the window shown. The vertex is kept in mVid so that the lake button can pass
 * it to the callback later.
 */
#include "results/display/gui/LineSinkInfoWindow.h"

#include "platform/gui/WindowPlacement.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quarn {

namespace {

// Fifteen twips make a pixel and the division drops any remainder: px(360) is 24.
constexpr int px(int twips) { return twips / 15; }

} // namespace

QString LineSinkInfoWindow::caption()
{
    return QStringLiteral("Line-sink Information:         ( F1 for Help)");
}

LineSinkInfoWindow::LineSinkInfoWindow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(caption());
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    // Aims at a row pitch of 24 pixels: a font 16 pixels high leaves a spacing of 8.
    grid->setVerticalSpacing(px(360) - fontMetrics().height());
    for (int row = 0; row < LineSinkInfo::Rows; ++row) {
        mCaptions[row] = new QLabel(this);
        mValues[row] = new QLabel(this);
        mValues[row]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        mUnits[row] = new QLabel(this);
        for (QLabel *label : {mCaptions[row], mValues[row], mUnits[row]})
            label->installEventFilter(this);
        grid->addWidget(mCaptions[row], row, 0);
        grid->addWidget(mValues[row], row, 1);
        grid->addWidget(mUnits[row], row, 2);
    }
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    mLakeButton = new QPushButton(QStringLiteral("Lake Information..."), this);
    mLakeButton->setFixedSize(px(2055), px(495));
    connect(mLakeButton, &QPushButton::clicked, this, &LineSinkInfoWindow::lakeInformation);
    layout->addWidget(mLakeButton, 0, Qt::AlignHCenter);
    // Needs the labels and the button to exist, so it comes last.
    showInfo();
}

void LineSinkInfoWindow::showInfo()
{
    for (int row = 0; row < LineSinkInfo::Rows; ++row) {
        mCaptions[row]->setText(mInfo.captions[row]);
        mValues[row]->setText(mInfo.values[row]);
        mUnits[row]->setText(mInfo.units[row]);
    }
    // Set before measuring, because a hidden button takes no room in the layout's size hint.
    mLakeButton->setVisible(mInfo.lakeButton);
    // The design size, widened to whatever the captions, values and title
    // need at the desktop's font: a number is never cut.
    layout()->invalidate();
    const QSize content = layout()->totalSizeHint();
    setFixedWidth(std::max({px(4680), content.width(), titleBarWidth(*this)}));
    // The design height is 436 - 30 = 406 pixels with the lake button and 387 - 30 = 357 without.
    setFixedHeight(std::max(px(mInfo.lakeButton ? 6540 : 5805) - 30, content.height()));
}

void LineSinkInfoWindow::showSegment(Database &db, qint32 vid, bool validSolution, Prompter &prompter,
                                     bool showModal)
{
    mVid = vid;
    if (validSolution) {
        LSInfoInit(db, vid, mInfo, prompter);
        showInfo();
        // The labels are already refilled at this point, but the window is not brought up.
        if (mInfo.crash)
            return;
        // exec() blocks until the window is hidden, which a click on it does.
        if (showModal)
            exec();
        else
            show();
        return;
    }
    LSInfoNoSolution(db, vid, mInfo);
    showInfo();
    show();
}

void LineSinkInfoWindow::lakeInformation()
{
    // Hiding first ends the modal state, so the window opened by the callback can take input.
    hide();
    if (mOpenLake)
        mOpenLake(mVid);
}

void LineSinkInfoWindow::mousePressEvent(QMouseEvent *event)
{
    (void)event;
    hide();
}

bool LineSinkInfoWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && qobject_cast<QLabel *>(watched)) {
        hide();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace quarn
