#include "settings/gui/SelectOnFocus.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QTimer>

namespace quarn {

namespace {

class SelectAllFilter : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            auto *edit = static_cast<QPlainTextEdit *>(watched);
            edit->selectAll();
            // A click that gave the focus places the cursor after this event;
            // the selection is made again once it has.
            QTimer::singleShot(0, edit, [edit] {
                if (edit->hasFocus())
                    edit->selectAll();
            });
        }
        return false;
    }
};

} // namespace

void selectAllOnFocus(QPlainTextEdit *edit)
{
    edit->installEventFilter(new SelectAllFilter(edit));
}

} // namespace quarn
