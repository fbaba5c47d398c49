#include "SettingsStore.h"

#include "ProgramFolder.h"
#include "base/SaveFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace quarn {

namespace {

bool plainKeyCharacter(char16_t ch)
{
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
           ch == '-' || ch == '.';
}

bool isHexDigit(char16_t ch)
{
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

// A key as QSettings writes it in an INI file: "/" as "\", every character
// but letters, digits, "_", "-" and "." as %XX or %UXXXX.
QByteArray iniKey(const QString &key)
{
    QByteArray out;
    for (const QChar c : key) {
        const char16_t ch = c.unicode();
        if (ch == '/')
            out += '\\';
        else if (plainKeyCharacter(ch))
            out += char(ch);
        else if (ch <= 0xFF)
            out += '%' + QByteArray::number(ch, 16).toUpper().rightJustified(2, '0');
        else
            out += "%U" + QByteArray::number(ch, 16).toUpper().rightJustified(4, '0');
    }
    return out;
}

// A text in double quotes, which QSettings reads back exactly: commas and
// semicolons stay inside, blanks at either end are kept, a leading "@" is
// doubled (QSettings' mark of a typed value), and control characters are
// written as escapes.
QByteArray iniString(QString text)
{
    if (text.startsWith(QLatin1Char('@')))
        text.prepend(QLatin1Char('@'));
    QString out = QStringLiteral("\"");
    bool escapedHex = false;
    for (const QChar c : text) {
        const char16_t ch = c.unicode();
        // The reader takes every hex digit after "\x" as part of the escape.
        const bool hexAfterEscape = escapedHex && isHexDigit(ch);
        escapedHex = false;
        if (ch == '\\')
            out += QStringLiteral("\\\\");
        else if (ch == '"')
            out += QStringLiteral("\\\"");
        else if (ch == '\n')
            out += QStringLiteral("\\n");
        else if (ch == '\r')
            out += QStringLiteral("\\r");
        else if (ch == '\t')
            out += QStringLiteral("\\t");
        else if (ch < 0x20 || ch == 0x7F || hexAfterEscape) {
            out += QStringLiteral("\\x") + QString::number(ch, 16);
            escapedHex = true;
        } else {
            out += c;
        }
    }
    out += QLatin1Char('"');
    return out.toUtf8();
}

QByteArray iniValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::QStringList) {
        QByteArray out;
        for (const QString &item : value.toStringList())
            out += (out.isEmpty() ? "" : ", ") + iniString(item);
        return out;
    }
    return iniString(value.toString());
}

} // namespace

SettingsStore::SettingsStore() : SettingsStore(defaultFilePath()) {}

SettingsStore::SettingsStore(const QString &filePath) : mPath(filePath), mValues(readFile(filePath)) {}

SettingsStore::~SettingsStore()
{
    // As QSettings did: changes not yet written are written when the store goes.
    if (!mChanges.isEmpty())
        sync();
}

QMap<QString, QVariant> SettingsStore::readFile(const QString &path)
{
    // Read only: a QSettings without changes writes nothing.
    const QSettings file(path, QSettings::IniFormat);
    QMap<QString, QVariant> values;
    for (const QString &key : file.allKeys())
        values.insert(key, file.value(key));
    return values;
}

QString SettingsStore::defaultFilePath()
{
    // Per user, always: a writable program folder is shared by every user of
    // the machine, and a window placement is one user's.
    return userConfigurationFolder() + QStringLiteral("QUARN2K.ini");
}

QString SettingsStore::filePath() const
{
    return mPath;
}

QString SettingsStore::keyPath(const QString &application, const QString &section,
                               const QString &key)
{
    // QSettings' form of a key: no empty parts, no "/" at either end.
    const QStringList parts = (application + QLatin1Char('/') + section + QLatin1Char('/') + key)
                                  .split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return parts.join(QLatin1Char('/'));
}

QString SettingsStore::value(const QString &application, const QString &section,
                             const QString &key, const QString &defaultValue) const
{
    const auto it = mValues.constFind(keyPath(application, section, key));
    return it != mValues.cend() && it->isValid() ? it->toString() : defaultValue;
}

bool SettingsStore::contains(const QString &application, const QString &section,
                             const QString &key) const
{
    return mValues.contains(keyPath(application, section, key));
}

void SettingsStore::setValue(const QString &application, const QString &section,
                             const QString &key, const QString &value)
{
    const QString path = keyPath(application, section, key);
    mValues.insert(path, value);
    mChanges.insert(path, value);
}

void SettingsStore::remove(const QString &application, const QString &section, const QString &key)
{
    const QString path = keyPath(application, section, key);
    mValues.remove(path);
    mChanges.insert(path, QVariant());
}

QByteArray SettingsStore::iniText(const QMap<QString, QVariant> &values)
{
    // Sections by the key's first part, as QSettings groups them; a key of
    // one part lies in [General] (and a first part "General" is written
    // "%General", as QSettings writes it).
    QMap<QString, QByteArray> sections;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const qsizetype slash = it.key().indexOf(QLatin1Char('/'));
        const QString group = slash < 0 ? QStringLiteral("General") : it.key().left(slash);
        const QString rest = slash < 0 ? it.key() : it.key().mid(slash + 1);
        sections[slash < 0 ? QString() : group] += iniKey(rest) + '=' + iniValue(it.value()) + '\n';
    }
    QByteArray text;
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        if (!text.isEmpty())
            text += '\n';
        const QByteArray name = it.key().isEmpty() ? QByteArray("General")
                                : it.key() == QLatin1String("General") ? QByteArray("%General")
                                                                       : iniKey(it.key());
        text += '[' + name + "]\n" + it.value();
    }
    return text;
}

QStringList SettingsStore::keys(const QString &application, const QString &section) const
{
    // The section's own keys, not those of groups below it (QSettings' childKeys).
    const QString prefix = keyPath(application, section, QString()) + QLatin1Char('/');
    QStringList keys;
    for (auto it = mValues.cbegin(); it != mValues.cend(); ++it) {
        if (!it.key().startsWith(prefix) || !it.value().isValid())
            continue;
        const QString key = it.key().mid(prefix.size());
        if (!key.isEmpty() && !key.contains(QLatin1Char('/')))
            keys << key;
    }
    return keys;
}

bool SettingsStore::sync()
{
    QMap<QString, QVariant> values = readFile(mPath);
    for (auto it = mChanges.cbegin(); it != mChanges.cend(); ++it) {
        if (it.value().isValid())
            values.insert(it.key(), it.value());
        else
            values.remove(it.key());
    }
    if (!mChanges.isEmpty()) {
        // The configuration folder is made on the first write, as QSettings made it.
        QDir().mkpath(QFileInfo(mPath).absolutePath());
        SaveFile file(mPath);
        const QByteArray text = iniText(values);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
            return false;
        mChanges.clear();
    }
    mValues = values;
    return true;
}

} // namespace quarn
