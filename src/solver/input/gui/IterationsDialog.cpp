#include "solver/input/gui/IterationsDialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quarn {

namespace {

// The layout is given in twips; 15 twips make a pixel at 96 dots per inch.
int px(int twips)
{
    return (twips + 7) / 15;
}

QRect twipRect(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

} // namespace

IterationsDialog::IterationsDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(iterationsPromptCaption());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(px(4680), px(2565));
    setModal(true);

    auto *selected = new QLabel(QStringLiteral("You selected the following number of iterations:"), this);
    selected->setGeometry(twipRect(120, 120, 3495, 255));
    mIterations = new QLineEdit(this);
    mIterations->setAlignment(Qt::AlignRight);
    mIterations->setGeometry(twipRect(960, 450, 1455, 285));
    auto *used = new QLabel(QStringLiteral("iterations will be used."), this);
    used->setGeometry(twipRect(2520, 480, 1815, 255));
    mRecommended = new QLabel(this);
    mRecommended->setWordWrap(true);
    mRecommended->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mRecommended->setGeometry(twipRect(120, 840, 4215, 615));
    // The bold number stands over the gap left in the recommendation text.
    mNumber = new QLabel(this);
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    mNumber->setFont(bold);
    mUnderline = new QFrame(this);
    mUnderline->setFrameShape(QFrame::HLine);
    mContinue = new QPushButton(QStringLiteral("Continue"), this);
    mContinue->setGeometry(twipRect(600, 1440, 1215, 375));
    mCancel = new QPushButton(QStringLiteral("Cancel"), this);
    mCancel->setGeometry(twipRect(2760, 1440, 1215, 375));
    auto *separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setGeometry(twipRect(0, 2040 - 15, 4680, 30));
    mDontShow
        = new QCheckBox(QStringLiteral("Don't show this message again during this modeling session"), this);
    mDontShow->setGeometry(twipRect(53, 2160, 4575, 255));

    // Acts on the click: once ticked by the user, the prompt is off for the
    // session, whatever the box shows when the dialog closes.
    connect(mDontShow, &QCheckBox::clicked, this, [this](bool checked) {
        if (checked)
            mDontShowClicked = true;
    });
    connect(mContinue, &QPushButton::clicked, this, [this] {
        mContinued = true;
        done(QDialog::Accepted);
    });
    connect(mCancel, &QPushButton::clicked, this, [this] {
        mContinued = false;
        done(QDialog::Rejected);
    });
}

IterationsPromptAnswer IterationsDialog::ask(const IterationsPromptRequest &request)
{
    mIterations->setText(request.currentText);
    mRecommended->setText(request.rule.text);
    mNumber->setText(QString::number(request.rule.number));
    mNumber->setGeometry(twipRect(request.rule.labelLeft, 1050, 135, 375));
    mUnderline->setGeometry(
        QRect(px(request.rule.lineX1), px(1245), px(request.rule.lineX2) - px(request.rule.lineX1), 1));
    mContinued = false;
    mDontShowClicked = false;
    exec();
    return IterationsPromptAnswer { mContinued, mIterations->text(), mDontShowClicked };
}

void IterationsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    mIterations->setFocus();
    mIterations->selectAll();
}

} // namespace quarn
