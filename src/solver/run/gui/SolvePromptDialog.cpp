/*
 * Asks whether to solve again when a solution is already present, and hands the choice back as a
 * number. ask() blocks in exec() until a button's handler stores its answer and ends the loop with
 * done().
 */
#include "solver/run/gui/SolvePromptDialog.h"
#include "platform/gui/WindowPlacement.h"

#include "solver/run/SolverRunHost.h"
#include "solver/run/SolvePromptTexts.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quarn {

SolvePromptDialog::SolvePromptDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(solvePromptCaption());
    // CustomizeWindowHint drops the default title bar buttons, and only the title is asked for
    // again.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    QFont large(QStringLiteral("MS Sans Serif"));
    large.setPointSizeF(9.75);
    auto *heading = new QLabel(solvePromptHeading(), this);
    heading->setFont(large);
    auto *question = new QLabel(solvePromptQuestion(), this);
    question->setFont(large);

    auto *grid = new QGridLayout;
    const QString captions[3] = {QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Cancel")};
    const int answers[3] = {SolvePromptYes, SolvePromptNo, SolvePromptCancel};
    for (int i = 0; i < 3; ++i) {
        mButtons[i] = new QPushButton(captions[i], this);
        // Dialog buttons are auto-default in Qt; with that off, Enter does not pick an answer by
        // accident.
        mButtons[i]->setAutoDefault(false);
        grid->addWidget(mButtons[i], i, 0);
        // Copied for each button, because the lambda outlives both the loop and the array.
        const int answer = answers[i];
        connect(mButtons[i], &QPushButton::clicked, this, [this, answer] {
            // Stored before done(), which lets exec() return to ask(), where mAnswer is read.
            mAnswer = answer;
            hide();
            done(answer);
        });
    }
    auto *yesText = new QLabel(solvePromptYesText(), this);
    yesText->setWordWrap(true);
    grid->addWidget(yesText, 0, 1);
    auto *noText = new QLabel(solvePromptNoText(), this);
    noText->setWordWrap(true);
    grid->addWidget(noText, 1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(question);
    layout->addLayout(grid);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int SolvePromptDialog::ask()
{
    if (QWidget *owner = parentWidget()) {
        // Worked out at each showing, so the dialog follows a main window that has moved.
        centreOn(*this, owner->frameGeometry());
    }
    exec();
    return mAnswer;
}

void SolvePromptDialog::keyPressEvent(QKeyEvent *event)
{
    // Escape would close the dialog without an answer; only the buttons leave it.
    if (event->key() == Qt::Key_Escape) {
        // Accepting the event also keeps it from passing on to the parent.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace quarn
