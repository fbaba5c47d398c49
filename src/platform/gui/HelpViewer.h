#pragma once

// The help window: the pages that ship with the program, shown modeless
// beside the main window, with links between them.

#include <QDialog>

class QTextBrowser;

namespace quarn {

class HelpViewer : public QDialog
{
    Q_OBJECT
public:
    explicit HelpViewer(QWidget *parent = nullptr);
    static QSize openingSize() { return {640, 560}; }

    // Shows a page ("qrc:/help/manual.html", with an optional "#entry").
    void showPage(const QString &address);
    QString currentPage() const;
    QTextBrowser *browser() const { return mBrowser; }

private:
    QTextBrowser *mBrowser;
};

} // namespace quarn
