#pragma once

// A read-only window over a text file (logs, run files, release notes), for
// the places where the program hands a file to the user to read.  It is not
// modal and deletes itself when closed.

#include <QWidget>

class QPlainTextEdit;

namespace quarn {

class TextViewer : public QWidget
{
    Q_OBJECT
public:
    explicit TextViewer(QWidget *parent = nullptr);

    // Loads the file; false (and an empty view) when it cannot be read.
    bool openFile(const QString &path);
    QString filePath() const { return mPath; }
    QString text() const;

    // Opens a new viewer window on path and shows it; the window is returned
    // even when the file could not be read (it then says so).
    static TextViewer *showFile(const QString &path, QWidget *parent = nullptr);

private:
    QPlainTextEdit *mView;
    QString mPath;
};

} // namespace quarn
