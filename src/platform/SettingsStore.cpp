#include "SettingsStore.h"

#include "ProgramFolder.h"

#include <QSettings>

namespace quarn {

SettingsStore::SettingsStore() : SettingsStore(defaultFilePath()) {}

SettingsStore::SettingsStore(const QString &filePath)
    : mSettings(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::defaultFilePath()
{
    // Per user, always: a writable program folder is shared by every user of
    // the machine, and a window placement is one user's.
    return userConfigurationFolder() + QStringLiteral("QUARN2K.ini");
}

QString SettingsStore::filePath() const
{
    return mSettings->fileName();
}

QString SettingsStore::keyPath(const QString &application, const QString &section,
                               const QString &key)
{
    return application + QLatin1Char('/') + section + QLatin1Char('/') + key;
}

QString SettingsStore::value(const QString &application, const QString &section,
                             const QString &key, const QString &defaultValue) const
{
    const QVariant stored = mSettings->value(keyPath(application, section, key));
    return stored.isValid() ? stored.toString() : defaultValue;
}

bool SettingsStore::contains(const QString &application, const QString &section,
                             const QString &key) const
{
    return mSettings->contains(keyPath(application, section, key));
}

void SettingsStore::setValue(const QString &application, const QString &section,
                             const QString &key, const QString &value)
{
    mSettings->setValue(keyPath(application, section, key), value);
}

void SettingsStore::remove(const QString &application, const QString &section, const QString &key)
{
    mSettings->remove(keyPath(application, section, key));
}

QStringList SettingsStore::keys(const QString &application, const QString &section) const
{
    mSettings->beginGroup(application + QLatin1Char('/') + section);
    const QStringList keys = mSettings->childKeys();
    mSettings->endGroup();
    return keys;
}

bool SettingsStore::sync()
{
    mSettings->sync();
    return mSettings->status() == QSettings::NoError;
}

} // namespace quarn
