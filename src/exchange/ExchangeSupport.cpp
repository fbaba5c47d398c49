/*
 * Gives the element file readers and writers what they need at their edges: bytes from disk, typed
 * field values from text, element rows stored or removed, and boxes for failures and overwriting.
 * A value from a file goes through scenarioTagRefusal and fieldValueFromText before
 * insertElementRow binds it to the SQL. The functions share no state and open no transaction, so a
 * caller whose changes must stand or fall together has to hold one itself.
 */
#include "exchange/ExchangeSupport.h"

#include "base/CodePage1252.h"

#include "base/ErrorCatalogue.h"
#include "base/FailureReport.h"
#include "base/NumberFormat.h"
#include "base/PathHelpers.h"
#include "base/QuarnError.h"
#include "base/ScenarioTag.h"
#include "db/Database.h"

#include <QFile>
#include "base/SaveFile.h"

#include <cmath>
#include <limits>

namespace quarn {

QByteArray readWholeFile(const QString &path)
{
    QFile file(path);
    // Whatever keeps the file from opening, denied access included, is reported as error 53.
    if (!file.open(QIODevice::ReadOnly))
        throw QuarnError(53, standardErrorDescription(53));
    return file.readAll();
}

QString TrimST(QString &text)
{
    // Example: blank, tab, blank, "Lake", tab comes out as blank, "Lake". The first pass takes the
    // outer blank, and the tab pass then stops at the inner one.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    auto tabOrNbsp = [](QChar c) { return c == u'\t' || c.unicode() == 0xA0; };
    while (begin < end && tabOrNbsp(text[begin]))
        ++begin;
    while (end > begin && tabOrNbsp(text[end - 1]))
        --end;
    text = text.mid(begin, end - begin);
    return text;
}

std::optional<QVariant> fieldValueFromText(const QString &text, const FieldDef &field)
{
    switch (field.type) {
    case FieldType::Boolean: {
        const QString word = text.trimmed();
        if (word.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return QVariant(true);
        if (word.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return QVariant(false);
        // Any finite number other than 0 counts as true, so "-1" and "0.5" both do.
        const std::optional<double> number = parseNumber(text);
        if (!number || !std::isfinite(*number))
            return std::nullopt;
        return QVariant(*number != 0.0);
    }
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long: {
        const std::optional<double> number = parseNumber(text);
        if (!number || !std::isfinite(*number))
            return std::nullopt;
        // 2.5 gives 2 and 3.5 gives 4. The range is tested after rounding: for an Integer field
        // 32767.4 is stored as 32767, while 32767.5 becomes 32768 and is refused.
        const double whole = std::nearbyint(*number); // halves to the even neighbour
        double low = std::numeric_limits<qint32>::min();
        double high = std::numeric_limits<qint32>::max();
        if (field.type == FieldType::Integer) {
            low = std::numeric_limits<qint16>::min();
            high = std::numeric_limits<qint16>::max();
        } else if (field.type == FieldType::Byte) {
            low = 0;
            high = 255;
        }
        // The comparison is made in double, before the cast, because converting an out-of-range
        // double to qint32 is undefined.
        if (whole < low || whole > high)
            return std::nullopt;
        return QVariant(qint32(whole));
    }
    case FieldType::Double: {
        const std::optional<double> number = parseNumber(text);
        if (!number || !std::isfinite(*number))
            return std::nullopt;
        return QVariant(*number);
    }
    case FieldType::Text:
    case FieldType::Memo:
        // Only Text has a length limit, counted in UTF-16 units; a Memo is refused only when it is
        // required and empty.
        if (field.type == FieldType::Text && text.size() > field.effectiveSize())
            return std::nullopt;
        if (field.required && text.isEmpty())
            return std::nullopt;
        return QVariant(text);
    case FieldType::DateTime:
        return std::nullopt;
    }
    return std::nullopt;
}

QString scenarioTagRefusal(const QString &table, const QString &column, const QString &text)
{
    if (!isScenarioTagColumn(table, column) || !scenarioTagBreaksTemplate(text))
        return QString();
    return QStringLiteral("The scenario tag '") + text + QStringLiteral("' of ") + column +
           QStringLiteral(" holds a \"!\", a tab or another control character, which would break the "
                          "parameter-estimation template");
}

const FieldDef *findField(const TableDef &table, const QString &name)
{
    return table.field(name);
}

namespace {

QString quoted(const QString &name)
{
    // A quote inside the name is doubled, so a"b becomes "a""b" and stays one SQL identifier.
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

} // namespace

void insertElementRow(Database &db, const TableDef &table, const QList<QPair<QString, QVariant>> &values)
{
    QStringList names;
    QStringList marks;
    QVariantList params;
    for (const auto &[name, value] : values) {
        const FieldDef *field = table.field(name);
        if (!field)
            throw QuarnError(3265, QStringLiteral("Item not found in this collection."));
        // Looking up the definition's own spelling makes "label" and "Label" the same column.
        // names, marks and params must stay the same length and order, as the placeholders are
        // matched by position.
        const int at = names.indexOf(field->name);
        if (at >= 0) {
            params[at] = value; // a field named twice keeps its last value
            continue;
        }
        names << field->name;
        marks << QStringLiteral("?");
        params << value;
    }
    QStringList quotedNames;
    for (const QString &name : names)
        quotedNames << quoted(name);
    // Only names from the table definition enter the SQL text; the values are bound, so quotes in
    // a label need no care.
    db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(quoted(table.name), quotedNames.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
               params);
}

void removePolygonElement(Database &db, const QString &table, int pid)
{
    db.execute(QStringLiteral("DELETE FROM %1 WHERE PID = ?").arg(quoted(table)), {pid});
    db.execute(QStringLiteral("DELETE FROM Vertices WHERE PID = ?"), {pid});
    db.execute(QStringLiteral("DELETE FROM Polygons WHERE PID = ?"), {pid});
}

void showShortFailure(Prompter &prompter, const QString &operation, const QString &description)
{
    prompter.message(QStringLiteral("Unhandled error in ") + operation + QStringLiteral("\r") +
                         QStringLiteral("If the problem persists, contact the authors") + QStringLiteral("\r") +
                         description,
                     MsgButtons::Ok, MsgIcon::None, unhandledErrorTitle());
}

void showImportFailure(Prompter &prompter, const QString &operation, const QString &description,
                       const QString &title)
{
    prompter.message(QStringLiteral("Unhandled error in ") + operation + QStringLiteral("\r") +
                         QStringLiteral("QUARN may have become unstable.  For best results, exit QUARN and restart") +
                         QStringLiteral("\r") + QStringLiteral("If the problem persists, Contact the authors") +
                         QStringLiteral("\r") + description,
                     MsgButtons::Ok, MsgIcon::None, title);
}

// Accented capitals are left alone, so "É" and "é" remain two different keys.
QString foldAscii(const QString &text)
{
    QString folded = text;
    for (QChar &c : folded)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return folded;
}

int linesChangedByCodePage(const QStringList &lines)
{
    int changed = 0;
    for (const QString &line : lines) {
        bool lossless = true;
        toCp1252(line, &lossless);
        // A line counts once, however many of its characters are lost.
        if (!lossless)
            ++changed;
    }
    return changed;
}

QString codePageNote(int changed)
{
    if (changed <= 0)
        return QString();
    return QStringLiteral("\r") + QString::number(changed) +
           (changed == 1 ? QStringLiteral(" label held") : QStringLiteral(" labels held")) +
           QStringLiteral(" characters that Windows-1252 lacks; they were written as \"?\".");
}

QString currentFailureDescription()
{
    // Call it only inside a catch block; elsewhere there is no current exception to describe.
    return failureFrom(std::current_exception()).description();
}

bool askOverwrite(Prompter &prompter, const QString &path)
{
    // Any answer other than Yes counts as a refusal, so the existing file is kept.
    return prompter.message(QStringLiteral("File ") + path + QStringLiteral(" already exists.") + QStringLiteral("\r") +
                                QStringLiteral("Do you want to overwrite it?"),
                            MsgButtons::YesNo, MsgIcon::Exclamation, QStringLiteral("File Exists")) == MsgAnswer::Yes;
}

QString withDefaultExtension(const QString &path, const QString &extension)
{
    QString ext = extension;
    while (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    // An empty path means a cancelled dialog and has to stay empty, because ToolsExportHuc tests
    // for that.
    if (path.isEmpty() || ext.isEmpty())
        return path;
    const QString name = GetNameFromFile(path);
    // The search starts at index 1, so a leading dot does not count as an extension: "unit"
    // becomes "unit.lss", "unit.v2" stays, and ".lss" becomes ".lss.lss".
    if (name.indexOf(QLatin1Char('.'), 1) >= 0)
        return path;
    return path + QLatin1Char('.') + ext;
}

qint32 colorFromNumber(double value)
{
    return cLng(value);
}

} // namespace quarn
