/*
 * Shows five solver properties in a modeless window, each as an analytic and a numerical value
 * side by side. The constructor lays out empty labels, showValues() fills them and brings the
 * window up, and texts() reads them back.
 */
#include "solver/run/gui/SolverIntegrityForm.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace quarn {

SolverIntegrityForm::SolverIntegrityForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Solver Integrity Check              (F1 for Help)"));
    setModal(false);
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Property"), this), 0, 0);
    // One label spans both value columns; the spaces inside it set the two headings apart.
    grid->addWidget(new QLabel(QStringLiteral("Analytic                           Numerical"), this), 0, 1, 1, 2);
    const char *rows[] = {"Vx", "Vy", "Vz", "div q", "div Q"};
    for (int r = 0; r < 5; ++r) {
        grid->addWidget(new QLabel(QString::fromLatin1(rows[r]), this), r + 1, 0);
        for (int c = 0; c < 2; ++c) {
            mValues[r][c] = new QLabel(this);
            mValues[r][c]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            mValues[r][c]->setFrameShape(QFrame::Box);
            mValues[r][c]->setMinimumWidth(130);
            // Row 0 and column 0 hold the captions, so each value sits one further along:
            // mValues[4][1], the numerical div Q, lands in row 5, column 2.
            grid->addWidget(mValues[r][c], r + 1, c + 1);
        }
    }
    auto *note = new QLabel(QStringLiteral("All data are in computational units."), this);
    note->setAlignment(Qt::AlignCenter);
    grid->addWidget(note, 6, 0, 1, 3);
    auto *ok = new QPushButton(QStringLiteral("Ok"), this);
    grid->addWidget(ok, 7, 1);
    // Hiding keeps the labels and their texts for the next showing.
    connect(ok, &QPushButton::clicked, this, &QDialog::hide);
    // Wide enough for the whole caption.
    setMinimumWidth(460);
}

void SolverIntegrityForm::showValues(const IntegrityValues &v)
{
    // The order has to match the captions in the constructor: values[3][0] is divqAnyl, under "div
    // q" and Analytic.
    const double values[5][2] = {{v.VxAnyl, v.VxNum},
                                 {v.VyAnyl, v.VyNum},
                                 {v.VzAnyl, v.VzNum},
                                 {v.divqAnyl, v.divqNum},
                                 {v.divCapQAnyl, v.divCapQNum}};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 2; ++c)
            mValues[r][c]->setText(integrityText(values[r][c]));
    show();
    // show() does nothing for a window already visible, so raise() brings it to the front.
    raise();
}

// Returns ten texts row by row, so row r and column c are at index 2r + c: the numerical Vy is at
// 3. They are empty until showValues() has run.
QStringList SolverIntegrityForm::texts() const
{
    QStringList all;
    for (const auto &row : mValues)
        for (QLabel *label : row)
            all << label->text();
    return all;
}

} // namespace quarn
