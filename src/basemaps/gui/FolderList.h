#pragma once

// A folder list as the map dialogs use it: the current folder's path above a
// list of its parent ("..") and its subfolders; a double click (or Enter) on
// an entry opens it.  path() is the current folder without a trailing "/"
// (the root is "/").

#include <QWidget>

class QLabel;
class QListWidget;

namespace quarn {

class FolderList : public QWidget
{
    Q_OBJECT
public:
    explicit FolderList(QWidget *parent = nullptr);

    QString path() const { return mPath; }
    // Shows folder; false (and nothing changes) when it is not a folder.
    bool setPath(const QString &folder);
    QListWidget *list() const { return mList; }

signals:
    void pathChanged(const QString &path);

private:
    void refill();

    QString mPath;
    QLabel *mLabel = nullptr;
    QListWidget *mList = nullptr;
};

// The captions of the projection list in a list box, in a fixed-pitch font so
// that the code, state and zone columns line up.
void fillProjectionList(QListWidget *list);

} // namespace quarn
