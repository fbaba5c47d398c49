#include "dialogs/gui/CaptionWidth.h"

#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLayout>

namespace quarn {

void reserveCaptionWidth(QDialog *dialog)
{
    // The title bar's font is the system's; the dialog's font with room for
    // the buttons is a fair measure.
    const int width = QFontMetrics(dialog->font()).horizontalAdvance(dialog->windowTitle()) + 140;
    if (QLayout *layout = dialog->layout()) {
        // A fixed-size layout takes its width from its contents: a strut sets the least.
        const QString strut = QStringLiteral("captionStrut");
        QWidget *existing = dialog->findChild<QWidget *>(strut, Qt::FindDirectChildrenOnly);
        if (!existing) {
            existing = new QWidget(dialog);
            existing->setObjectName(strut);
            existing->setFixedHeight(0);
            if (auto *grid = qobject_cast<QGridLayout *>(layout))
                grid->addWidget(existing, grid->rowCount(), 0, 1, grid->columnCount());
            else
                layout->addWidget(existing);
        }
        existing->setMinimumWidth(width - layout->contentsMargins().left() - layout->contentsMargins().right());
    }
}

} // namespace quarn
