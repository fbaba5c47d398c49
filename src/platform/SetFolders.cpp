/*
 * Keeps one settings entry per folder: the key is a hash of the cleaned path, the value the path
 * itself. Remembering, forgetting and listing all derive the key the same way, so a folder named
 * twice makes one entry and is found again when it is forgotten. Each call reads a fresh store,
 * and changes are synced before returning.
 */
#include "platform/SetFolders.h"

#include "platform/SettingsStore.h"

#include <QCryptographicHash>
#include <QDir>

namespace quarn {

namespace {

QString sectionOf(SetKind kind)
{
    return kind == SetKind::Shapefile ? QStringLiteral("ShapefileFolders") : QStringLiteral("ModflowFolders");
}

QString cleanFolder(const QString &folder)
{
    // "/data/x/../grid/" becomes "/data/grid"; a relative or empty path is resolved against the
    // current folder.
    return QDir::cleanPath(QDir(folder).absolutePath());
}

// A key of plain letters and digits, whatever characters the folder holds.
QString keyOf(const QString &folder)
{
    return QStringLiteral("F")
        + QString::fromLatin1(QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex());
}

} // namespace

void rememberSetFolder(SetKind kind, const QString &folder)
{
    const QString clean = cleanFolder(folder);
    SettingsStore store;
    if (store.value(settingsApplication(), sectionOf(kind), keyOf(clean)) == clean)
        return;
    store.setValue(settingsApplication(), sectionOf(kind), keyOf(clean), clean);
    // After a failed sync the change stays pending, and the store's destructor tries once more.
    store.sync();
}

void forgetSetFolder(SetKind kind, const QString &folder)
{
    const QString clean = cleanFolder(folder);
    SettingsStore store;
    if (!store.contains(settingsApplication(), sectionOf(kind), keyOf(clean)))
        return;
    store.remove(settingsApplication(), sectionOf(kind), keyOf(clean));
    store.sync();
}

QStringList rememberedSetFolders(SetKind kind)
{
    const SettingsStore store;
    QStringList folders;
    for (const QString &key : store.keys(settingsApplication(), sectionOf(kind))) {
        const QString folder = store.value(settingsApplication(), sectionOf(kind), key);
        // Only what this program wrote: a key that is not its folder's is no folder of ours.
        if (!folder.isEmpty() && key == keyOf(folder))
            folders << folder;
    }
    // The keys arrive in hash order, which says nothing about the paths.
    folders.sort();
    return folders;
}

} // namespace quarn
