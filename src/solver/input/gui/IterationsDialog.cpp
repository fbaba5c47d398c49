#include "solver/input/gui/IterationsDialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quarn {

namespace {

// The layout is given in twips; 15 twips make a pixel at 96 dots per inch.
int px(int twips)
{
    return (twips + 7) / 15;
}

// The recommendation as shown: its gap holds the recommended number, bold
// and underlined, wherever the desktop's font lets the gap fall.
QString recommendationHtml(const IterationsRule &rule)
{
    QString text = rule.text.toHtmlEscaped();
    const QString gap = QStringLiteral("        ");
    const QString number = QStringLiteral("<b><u>%1</u></b>").arg(rule.number);
    const int at = text.indexOf(gap);
    if (at >= 0)
        text.replace(at, gap.size(), QLatin1Char(' ') + number + QLatin1Char(' '));
    else
        text += QLatin1Char(' ') + number;
    return text;
}

} // namespace

IterationsDialog::IterationsDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(iterationsPromptCaption());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    // Laid out, not placed: every text shows whole at the desktop's font; the
    // dialog is at least as wide as its design and keeps its size.
    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addStrut(px(4680) - 2 * px(120));
    layout->addWidget(new QLabel(QStringLiteral("You selected the following number of iterations:"), this));
    auto *countRow = new QHBoxLayout;
    countRow->addSpacing(px(960 - 120));
    mIterations = new QLineEdit(this);
    mIterations->setAlignment(Qt::AlignRight);
    mIterations->setFixedWidth(px(1455));
    countRow->addWidget(mIterations);
    countRow->addWidget(new QLabel(QStringLiteral("iterations will be used."), this));
    countRow->addStretch();
    layout->addLayout(countRow);
    mRecommended = new QLabel(this);
    mRecommended->setWordWrap(true);
    mRecommended->setTextFormat(Qt::RichText);
    mRecommended->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(mRecommended);
    auto *buttons = new QHBoxLayout;
    mContinue = new QPushButton(QStringLiteral("Continue"), this);
    mCancel = new QPushButton(QStringLiteral("Cancel"), this);
    for (QPushButton *button : {mContinue, mCancel})
        button->setMinimumSize(px(1215), px(375));
    buttons->addStretch();
    buttons->addWidget(mContinue);
    buttons->addStretch();
    buttons->addWidget(mCancel);
    buttons->addStretch();
    layout->addLayout(buttons);
    auto *separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    layout->addWidget(separator);
    mDontShow
        = new QCheckBox(QStringLiteral("Don't show this message again during this modeling session"), this);
    layout->addWidget(mDontShow);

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
    mRecommended->setText(recommendationHtml(request.rule));
    // A wrapped text in a dialog of fixed size takes the lines its width needs.
    layout()->activate();
    mRecommended->setMinimumHeight(mRecommended->heightForWidth(mRecommended->width()));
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
