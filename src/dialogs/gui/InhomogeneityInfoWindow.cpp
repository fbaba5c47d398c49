#include "dialogs/gui/InhomogeneityInfoWindow.h"

#include "platform/PromptMapping.h"

#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QGridLayout>
#include <QLabel>

namespace quarn {

InhomogeneityInfoWindow::InhomogeneityInfoWindow(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(inhomogeneityInfoCaption());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    for (int i = 0; i < 9; ++i) {
        mValues[i] = new QLabel(i == 0 ? QString() : QStringLiteral("0"));
        mValues[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    for (int i = 0; i < 8; ++i) {
        mUnits[i] = new QLabel(i == 0 ? QString() : QStringLiteral("units"));
        mUnits[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    auto *grid = new QGridLayout(this);
    for (int row = 0; row < kInhoInfoRows; ++row) {
        const int index = inhomogeneityInfoValueIndex(row);
        auto *caption = new QLabel(inhomogeneityInfoRowCaption(row));
        caption->setAttribute(Qt::WA_TransparentForMouseEvents);
        grid->addWidget(caption, 2 * row, 0);
        grid->addWidget(mValues[index], 2 * row, 1);
        if (index < 8)
            grid->addWidget(mUnits[index], 2 * row, 2);
        if (row + 1 < kInhoInfoRows) {
            auto *line = new QFrame;
            line->setFrameShape(QFrame::HLine);
            line->setAttribute(Qt::WA_TransparentForMouseEvents);
            grid->addWidget(line, 2 * row + 1, 0, 1, 3);
        }
    }
    grid->setColumnMinimumWidth(1, 140);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    // Its designed place on the screen (2760, 3750 twips from the corner), not
    // centred on the main window as Qt places a dialog; after its first
    // showing it stays where the user leaves it.
    const double dpi = logicalDpiX();
    QPoint corner;
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        corner = screen->geometry().topLeft();
    move(corner + QPoint(twipsToPixels(2760, dpi), twipsToPixels(3750, dpi)));
}

void InhomogeneityInfoWindow::fill(const InhomogeneityInfo &info)
{
    for (int i = 0; i < 9; ++i)
        mValues[i]->setText(info.values[i]);
    for (int i = 0; i < 8; ++i)
        mUnits[i]->setText(info.units[i]);
}

// A click anywhere hides the window; it keeps its contents until the next fill.
void InhomogeneityInfoWindow::mousePressEvent(QMouseEvent *) { hide(); }

} // namespace quarn
