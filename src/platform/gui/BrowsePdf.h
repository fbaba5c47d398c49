#pragma once

// The "PDF Help Files" window: lists the PDF documents of the documents'
// folder and opens the chosen one.  Created on first showing and afterwards
// only hidden; each showing reads the folder again and hides the window at
// once when there is nothing to list.

#include <QWidget>

class QListWidget;
class QPushButton;

namespace quarn {

class BusyBox;
class ProcessRunner;
class Prompter;

class BrowsePdf : public QWidget
{
    Q_OBJECT
public:
    BrowsePdf(const QString &documentsFolder, ProcessRunner &runner, BusyBox &busy, Prompter &prompter,
              QWidget *parent = nullptr);

    QString listedFolder() const { return mFolder; }
    QStringList listedFiles() const;
    QListWidget *list() const { return mList; }
    QPushButton *viewButton() const { return mView; }
    QPushButton *exitButton() const { return mExit; }

    // Opens the selected document; nothing when none is selected.
    void launchSelected();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    QString mFolder;
    ProcessRunner &mRunner;
    BusyBox &mBusy;
    Prompter &mPrompter;
    QListWidget *mList;
    QPushButton *mView;
    QPushButton *mExit;
};

} // namespace quarn
