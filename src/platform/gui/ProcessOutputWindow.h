#pragma once

// A window that shows an outside program's output live (ProcessOutputFeed):
// the text scrolls as the program writes, the title names the command and,
// once it has ended, its exit status.  It stays open after the run until the
// user closes it; the next run of the same feed shows it again, emptied
// unless the feed keeps the earlier runs' text.
// Made a child window of a modal dialog, it can be read and scrolled while
// that dialog is open.

#include <QWidget>

class QPlainTextEdit;

namespace quarn {

class ProcessOutputFeed;

class ProcessOutputWindow : public QWidget
{
    Q_OBJECT
public:
    ProcessOutputWindow(ProcessOutputFeed &feed, QWidget *parent = nullptr);

    QString text() const;
    QPlainTextEdit *view() const { return mView; }

private:
    void showRun(bool keptText);
    void add(const QString &text);

    QPlainTextEdit *mView;
};

} // namespace quarn
