/*
 * Shows a fixed-size box over a painted background and closes it on a timeout, a key or a click.
 * The timer choice is read in showEvent, so setUseTimer must be called before the box is shown.
 * Timeout, key and click on the box meet in stopAndHide, while the version label has its own way
 * out through the event filter.
 */
#include "AboutBox.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace quarn {

AboutBox::AboutBox(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      mVersion(new QLabel(this)), mTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("About"));
    setWindowTitle(QStringLiteral("About QUARN"));
    setModal(true);
    setFixedSize(420, 260);

    auto *title = new QLabel(QStringLiteral("QUARN"), this);
    QFont big = title->font();
    big.setPointSize(28);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    auto *subtitle = new QLabel(QStringLiteral("Analytic element groundwater flow modelling"), this);
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setStyleSheet(QStringLiteral("color: #dde6ff; background: transparent;"));
    mVersion->setObjectName(QStringLiteral("tbVersionID"));
    mVersion->setAlignment(Qt::AlignCenter);
    mVersion->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    // The filter sees the label's mouse press first; unhandled, it would pass up to the box and
    // reach mousePressEvent, which stops the timer.
    mVersion->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->addStretch(2);
    layout->addWidget(title);
    layout->addWidget(subtitle);
    layout->addStretch(1);
    layout->addWidget(mVersion);
    layout->addStretch(1);

    mTimer->setObjectName(QStringLiteral("Timer1"));
    mTimer->setInterval(kSplashMs);
    mTimer->setSingleShot(true);
    connect(mTimer, &QTimer::timeout, this, &AboutBox::stopAndHide);
}

void AboutBox::setVersionId(const QString &text)
{
    mVersion->setText(text);
}

QString AboutBox::versionId() const
{
    return mVersion->text();
}

bool AboutBox::timerRunning() const
{
    return mTimer->isActive();
}

// Starting a running timer begins the full interval again. The stop matters too: a click on the
// version label can leave the timer running, and it would then close a box shown again without a
// timer.
void AboutBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (mUseTimer != 0)
        mTimer->start();
    else
        mTimer->stop();
}

// Ends the box with the Accepted result; the timer is stopped first so that it cannot fire on a
// later showing.
void AboutBox::stopAndHide()
{
    mTimer->stop();
    accept();
}

void AboutBox::mousePressEvent(QMouseEvent *)
{
    stopAndHide();
}

// QDialog's own handling is not called, so Escape also accepts instead of rejecting.
void AboutBox::keyPressEvent(QKeyEvent *)
{
    stopAndHide();
}

bool AboutBox::eventFilter(QObject *watched, QEvent *event)
{
    // A click on the version label hides the box and leaves the timer as it is.
    if (watched == mVersion && event->type() == QEvent::MouseButtonPress) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void AboutBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(20, 60, 140));
    sky.setColorAt(1, QColor(10, 110, 160));
    p.fillRect(rect(), sky);
    // Equipotential-like curves as the background picture.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 50), 1.5));
    // Eight ellipses share a centre low on the right, at about (328, 221) in the 420 by 260 box.
    // Their radii grow from 30 by 18 to 240 by 144, so the outer ones are cut off by the edges.
    for (int i = 1; i <= 8; ++i)
        p.drawEllipse(QPointF(width() * 0.78, height() * 0.85), 30.0 * i, 18.0 * i);
}

} // namespace quarn
