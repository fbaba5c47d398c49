#pragma once

// The per-user settings store: text values under an application and a section,
// as the program reads and writes its start-up values (application "QUARN2K",
// section "Startup").  Backed by an INI file in QSettings' layout.  The file
// lies in the user's configuration folder ("<config>/QUARN/"), whatever the
// program folder allows; tests give the file path themselves.
//
// The file is read through QSettings once, when the store is made, and
// written whole by the store itself under the fixed name "<file>.new"
// (SaveFile), renamed over the file when complete: QSettings' own writes go
// through a temporary of a random name, which a program killed part-way
// would leave beside the file for good.

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace quarn {

class SettingsStore
{
public:
    // The store of the running program: "<userConfigurationFolder()>QUARN2K.ini".
    SettingsStore();
    // A store over the given INI file (created on the first write).
    explicit SettingsStore(const QString &filePath);
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    static QString defaultFilePath();
    QString filePath() const;

    // The stored text, or defaultValue when the key is missing.
    QString value(const QString &application, const QString &section, const QString &key,
                  const QString &defaultValue = QString()) const;
    bool contains(const QString &application, const QString &section, const QString &key) const;
    void setValue(const QString &application, const QString &section, const QString &key,
                  const QString &value);
    void remove(const QString &application, const QString &section, const QString &key);
    // The keys stored under a section.
    QStringList keys(const QString &application, const QString &section) const;
    // Writes pending changes to the file; false when the file cannot be written.
    bool sync();

    // The INI text of the values, as QSettings reads it back.
    static QByteArray iniText(const QMap<QString, QVariant> &values);

private:
    static QString keyPath(const QString &application, const QString &section, const QString &key);
    // The file's values, read through QSettings.
    static QMap<QString, QVariant> readFile(const QString &path);

    QString mPath;
    QMap<QString, QVariant> mValues; // by QSettings' key ("<application>/<section>/<key>")
    // The keys set or removed (an invalid value) since the last write: a
    // write applies them to the file as it then stands, as QSettings does,
    // so that another running copy of the program loses none of its values.
    QMap<QString, QVariant> mChanges;
};

// The names the program uses with the store.
inline QString settingsApplication() { return QStringLiteral("QUARN2K"); }
inline QString settingsStartupSection() { return QStringLiteral("Startup"); }

} // namespace quarn
