/*
 * Collects a running program's text in a read-only box, framed by a heading line and a status line
 * for each run. The three program calls are expected in the order started, output as often as
 * needed, ended; each of them writes through append(), which also scrolls to the end. Closing
 * hides the window and keeps the text.
 */
#include "modflow/coupling/gui/ProgramOutputWindow.h"

#include "platform/gui/ReadingFont.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

namespace quarn {

ProgramOutputWindow::ProgramOutputWindow(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ProgramOutputWindow"));
    setWindowTitle(QStringLiteral("MODFLOW (mflaunch.sh)"));
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    mText = new QPlainTextEdit(this);
    mText->setReadOnly(true);
    mText->setLineWrapMode(QPlainTextEdit::NoWrap);
    mText->setFont(readingFont());
    layout->addWidget(mText);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(640, 360);
}

void ProgramOutputWindow::append(const QString &text)
{
    // A cursor of its own leaves the user's selection alone. insertText() starts no new paragraph,
    // so a line arriving in two pieces, "pa" and "ss 1", reads "pass 1".
    QTextCursor end(mText->document());
    end.movePosition(QTextCursor::End);
    end.insertText(text);
    mText->verticalScrollBar()->setValue(mText->verticalScrollBar()->maximum());
}

void ProgramOutputWindow::programStarted(const QString &heading)
{
    // Output may have stopped in mid-line; the heading must still start on a fresh line, but not
    // below a blank one in an empty box.
    if (!mText->document()->isEmpty() && !mText->toPlainText().endsWith(QLatin1Char('\n')))
        append(QStringLiteral("\n"));
    append(QStringLiteral("== ") + heading + QStringLiteral(" ==\n"));
    show();
    raise();
}

void ProgramOutputWindow::programOutput(const QString &text)
{
    // CR LF from a script written elsewhere shows as one line end.
    QString lines = text;
    // Removing the character by itself also works when CR and LF arrive in separate pieces.
    lines.remove(QLatin1Char('\r'));
    append(lines);
}

void ProgramOutputWindow::programEnded(const QString &status)
{
    if (!mText->toPlainText().endsWith(QLatin1Char('\n')))
        append(QStringLiteral("\n"));
    append(QStringLiteral("-- ") + status + QStringLiteral("\n"));
}

} // namespace quarn
