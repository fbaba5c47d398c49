#include "ProcessOutputWindow.h"

#include "WindowPlacement.h"
#include "ReadingFont.h"
#include "platform/ProcessOutputFeed.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

namespace quarn {

ProcessOutputWindow::ProcessOutputWindow(ProcessOutputFeed &feed, QWidget *parent)
    : QWidget(parent, Qt::Window), mView(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("ProcessOutputWindow"));
    mView->setReadOnly(true);
    mView->setLineWrapMode(QPlainTextEdit::NoWrap);
    mView->setFont(readingFont());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mView);
    setWindowTitle(feed.title());
    mView->setPlainText(feed.text());

    connect(&feed, &ProcessOutputFeed::started, this, &ProcessOutputWindow::showRun);
    connect(&feed, &ProcessOutputFeed::appended, this, &ProcessOutputWindow::add);
    connect(&feed, &ProcessOutputFeed::titleChanged, this, &QWidget::setWindowTitle);
    resize(760, 480);
}

QString ProcessOutputWindow::text() const
{
    return mView->toPlainText();
}

void ProcessOutputWindow::showRun(bool keptText)
{
    if (!keptText)
        mView->clear();
    // Placed over the window that started the run as it stands now; once
    // shown, it stays where the user put it.
    if (!isVisible()) {
        QWidget *over = parentWidget() ? parentWidget()->window() : nullptr;
        sizeAndCentreOn(*this, size(), over ? over->frameGeometry() : QRect());
    }
    show();
    raise();
}

void ProcessOutputWindow::add(const QString &text)
{
    // Follow the end only when the user has not scrolled back to read.
    QScrollBar *bar = mView->verticalScrollBar();
    const bool atEnd = bar->value() == bar->maximum();
    QTextCursor cursor(mView->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    if (atEnd)
        bar->setValue(bar->maximum());
}

} // namespace quarn
