/*
 * Shows one folder at a time with its subfolders, and fills a list box with projection captions.
 * Opening an entry, or a call from outside, goes through setPath, which checks and normalises the
 * folder, refills the list and only then emits pathChanged.
 */
#include "basemaps/gui/FolderList.h"

#include "basemaps/ProjectionList.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>

namespace quarn {

FolderList::FolderList(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mLabel = new QLabel(this);
    mLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    mLabel->setWordWrap(true);
    mList = new QListWidget(this);
    layout->addWidget(mLabel);
    layout->addWidget(mList);
    connect(mList, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        // The name is copied first because setPath refills the list, which deletes the item.
        const QString name = item->text();
        // At the root the parent equals the folder itself, so mPath is passed back and setPath
        // changes nothing. Elsewhere "/data/maps" becomes "/data/maps/..", which setPath cleans to
        // "/data".
        if (name == QLatin1String(".."))
            setPath(QFileInfo(mPath).absolutePath() == mPath ? mPath : QDir(mPath).absoluteFilePath(QStringLiteral("..")));
        else
            setPath(QDir(mPath).absoluteFilePath(name));
    });
}

bool FolderList::setPath(const QString &folder)
{
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir())
        return false;
    const QString clean = QDir::cleanPath(info.absoluteFilePath());
    // The same folder counts as success but emits no signal, so listeners hear of real changes
    // only.
    if (clean == mPath)
        return true;
    mPath = clean;
    refill();
    emit pathChanged(mPath);
    return true;
}

void FolderList::refill()
{
    mLabel->setText(mPath);
    mList->clear();
    if (mPath != QLatin1String("/"))
        mList->addItem(QStringLiteral(".."));
    mList->addItems(QDir(mPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
}

// Adds to whatever the list already holds, so fill each list once.
void fillProjectionList(QListWidget *list)
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSizeF(9.75);
    // Where no font of that name is installed, the system's fixed-pitch font
    // keeps the columns in line.
    const auto evenlySpaced = [](const QFont &f) {
        const QFontMetrics m(f);
        // A narrow and a wide letter of equal width show that the font found is really
        // fixed-pitch.
        return m.horizontalAdvance(QLatin1Char('i')) == m.horizontalAdvance(QLatin1Char('M'));
    };
    if (!evenlySpaced(font)) {
        const qreal size = font.pointSizeF();
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSizeF(size);
    }
    list->setFont(font);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    for (const ProjectionEntry &entry : projectionList())
        list->addItem(entry.caption);
    list->setCurrentRow(0);
    // Room for 40 characters plus 40 pixels across, and for ten lines down.
    const int width = QFontMetrics(font).horizontalAdvance(QString(40, QLatin1Char('M')));
    list->setMinimumWidth(width + 40);
    list->setMinimumHeight(QFontMetrics(font).lineSpacing() * 10);
}

} // namespace quarn
