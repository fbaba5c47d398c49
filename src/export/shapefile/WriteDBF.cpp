/*
 * Builds a dBase attribute table in memory and writes it to disk through shapelib. Three builders
 * take the values in different shapes; each starts from emptyTable(), fills in cells, widths and
 * decimals, and has checkWidths() pass the result. The cells lie record by record, so with n
 * fields the cell of field i in record r is r * n + i, in the null marks as well. writeDbfTable()
 * writes a finished table beside its target and then puts it in place. Errors travel as exceptions
 * up to the functions of the WriteDBF namespace, which show them in a box and return false.
 */
#include "export/shapefile/WriteDBF.h"

#include "base/CodePage1252.h"
#include "base/FileReplace.h"
#include "base/NumberFormat.h"
#include "base/NumberVariant.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "export/shapefile/ShapelibIO.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <shapefil.h>

#include <cmath>
#include <memory>

namespace quarn {

namespace {

constexpr int kMaxFields = 1022;
constexpr int kMaxWidth = 255;
constexpr int kMaxRecordLength = 32767;
constexpr int kMaxNameLength = 10;
// A memo field holds the number of its block in a memo file; none is written.
constexpr int kMemoWidth = 10;
// The widest numeric field dBase readers take: a column whose numbers need
// more in fixed notation keeps their exponent form.
constexpr int kMaxFixedWidth = 20;

// Error 5 stands for input the table cannot hold; trouble with the disk is thrown by
// writeDbfTable() as 61 or 75.
[[noreturn]] void fail(const QString &description) { throw QuarnError(5, description); }

// A field name's bytes: the program's own names, plain ASCII.
QByteArray bytesOf(const QString &text) { return text.toLatin1(); }

// A value's bytes in the table's code page.  A character the code page lacks
// would come out as another (a "?"), and so the value as another value: the
// table is refused instead, naming the value.
// A value's bytes in the table's code page, into its cell.  A character the
// code page lacks would come out as another (a "?"), and so the value as
// another value: the table is refused instead, naming the value.
void setEncoded(DbfCells &cells, std::size_t cell, const QString &text, const QString &field)
{
    // Plain ASCII (every number, most labels) is the same in the code page.
    const QChar *chars = text.constData();
    bool ascii = true;
    for (qsizetype i = 0; i < text.size() && ascii; ++i)
        ascii = chars[i].unicode() < 0x80;
    if (ascii) {
        char buffer[64];
        // Short texts go through a buffer on the stack, which spares an allocation for each cell.
        // The buffer has no terminating zero; set() takes the size and adds one.
        if (text.size() <= qsizetype(sizeof buffer)) {
            for (qsizetype i = 0; i < text.size(); ++i)
                buffer[i] = char(chars[i].unicode());
            cells.set(cell, buffer, text.size());
            return;
        }
        cells.set(cell, text.toLatin1());
        return;
    }
    bool lossless = true;
    // Each character that passes becomes one byte, so the widths counted in characters elsewhere
    // are also right in bytes. "é" is stored as one byte, while "≤" is refused.
    const QByteArray bytes = toCp1252(text, &lossless);
    if (!lossless)
        fail(QStringLiteral("The value \"") + text + QStringLiteral("\" of field ") + field +
             QStringLiteral(" holds a character that the attribute table's code page (Windows-1252) lacks."));
    cells.set(cell, bytes);
}

// Runs one text through setEncoded() in a store of a single cell, so that dbfTableFromColumns()
// gets the same refusal and still has the bytes in hand to cut up.
QByteArray encodedValue(const QString &text, const QString &field)
{
    DbfCells one;
    one.resize(1);
    setEncoded(one, 0, text, field);
    return one[0];
}

// The digits after the point of a number text (its mantissa only).
int decimalsOf(const QString &text)
{
    const qsizetype point = text.lastIndexOf(QLatin1Char('.'));
    if (point < 0)
        return 0;
    // Stops at the first character that is not a digit: "12.50" gives 2, "1.5E-05" gives 1.
    int count = 0;
    for (qsizetype i = point + 1; i < text.size() && text.at(i).isDigit(); ++i)
        ++count;
    return count;
}

// A value as a text: texts as they are, numbers in the general number form,
// Booleans as True or False, dates as ISO dates.
QString textOf(const QVariant &value)
{
    // Tested before the numbers, so that a Boolean comes out as a word whatever holdsNumber() says
    // of it.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (holdsNumber(value)) {
        const double number = value.toDouble();
        return std::isfinite(number) ? cstrNumber(number) : QString();
    }
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(Qt::ISODate);
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(Qt::ISODate);
    return value.toString();
}

// The numeric reading of a value; nullopt for a null, an infinite or an
// undefined number (written as the empty value).
std::optional<double> numberOf(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    double number = 0;
    if (value.typeId() == QMetaType::Bool)
        number = value.toBool() ? 1 : 0;
    else if (holdsNumber(value))
        number = value.toDouble();
    else {
        try {
            number = valNumber(value.toString());
        } catch (const QuarnError &) {
            return std::nullopt; // beyond the range of a double
        }
    }
    // Applies to numbers passed as such and to numbers read from texts alike: what is returned is
    // finite, and the rest becomes a null cell.
    if (!std::isfinite(number))
        return std::nullopt;
    return number;
}

// The word is tried before the number: " true " counts as true, "2" as true, "0" and any text that
// is neither as false. A null gives false, but layOutValues() also marks its cell null, and the
// mark decides what is written.
bool isTrue(const QVariant &value)
{
    if (value.isNull())
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (holdsNumber(value))
        return value.toDouble() != 0;
    const QString text = value.toString();
    if (text.trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    const std::optional<double> number = parseNumber(text);
    return number && *number != 0;
}

// Gives exactly eight characters, the width of a date field. Of a text the first ten characters
// are tried as an ISO date, so "2024-03-05T10:00" becomes "20240305". A text that is no date is
// kept as it stands, cut to eight or filled with blanks on the left: "n/a" gets five blanks before
// it.
QString dateTextOf(const QVariant &value)
{
    QDate date;
    if (value.typeId() == QMetaType::QDate)
        date = value.toDate();
    else if (value.typeId() == QMetaType::QDateTime)
        date = value.toDateTime().date();
    else
        date = QDate::fromString(value.toString().left(10), Qt::ISODate);
    const QString text = date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")) : value.toString();
    return text.size() >= 8 ? text.left(8) : QString(8 - text.size(), QLatin1Char(' ')) + text;
}

void checkShape(int fieldCount, const QStringList &names, const QStringList &types, qint32 recordCount)
{
    if (fieldCount < 1)
        fail(QStringLiteral("The table has no fields."));
    if (fieldCount > kMaxFields)
        fail(QStringLiteral("The table has more than 1022 fields."));
    // The lists may be longer than fieldCount; emptyTable() uses only the first fieldCount
    // entries.
    if (names.size() < fieldCount || types.size() < fieldCount)
        fail(QStringLiteral("A field has no name or no type."));
    if (recordCount < 1)
        fail(QStringLiteral("The table has no records."));
}

char typeLetter(const QString &type)
{
    // Exactly one capital letter is accepted; "n" or an empty type ends in the refusal below.
    const char letter = type.size() == 1 ? char(type.at(0).toLatin1()) : '\0';
    if (letter != 'C' && letter != 'N' && letter != 'L' && letter != 'D' && letter != 'M')
        fail(QStringLiteral("The field type ") + type + QStringLiteral(" is not a dBase field type."));
    return letter;
}

void checkWidths(const DbfTable &table)
{
    // The count starts at 1 for the deletion mark that opens every dBase record: fields of 10 and
    // 20 make a record of 31 bytes.
    qint64 length = 1;
    for (const DbfField &field : table.fields) {
        // A field's width has a single byte in the file, hence the limit per field.
        if (field.width > kMaxWidth)
            fail(QStringLiteral("The values of field ") + field.name + QStringLiteral(" are longer than 255 characters."));
        length += field.width;
    }
    if (length > kMaxRecordLength)
        fail(QStringLiteral("The records are longer than 32767 characters."));
}

DbfTable emptyTable(int fieldCount, const QStringList &fieldNames, const QStringList &fieldTypes, qint32 recordCount)
{
    checkShape(fieldCount, fieldNames, fieldTypes, recordCount);
    DbfTable table;
    // The names are shortened together and not one at a time, since each must differ from those
    // before it.
    const QStringList names = dbfFieldNames(fieldNames.mid(0, fieldCount));
    for (int i = 0; i < fieldCount; ++i)
        table.fields.push_back({names.at(i), typeLetter(fieldTypes.at(i)), 0, 0});
    // Width and decimals are still 0 at this point, and the builder that called must set them. The
    // marks start as not null, so a cell that is never set is written as an empty value.
    table.recordCount = recordCount;
    table.cells.resize(std::size_t(recordCount) * std::size_t(fieldCount));
    table.nulls.assign(table.cells.size(), false);
    return table;
}

// Closes the table on every way out, exceptions included. With the memory hooks the close is also
// what writes the file to disk.
struct DbfCloser
{
    void operator()(DBFInfo *dbf) const
    {
        if (dbf)
            DBFClose(dbf);
    }
};

} // namespace

void DbfCells::resize(std::size_t count)
{
    mText.clear();
    // A start of -1 marks a cell that was never set, for which data() returns the empty text.
    mStart.assign(count, -1);
    mSize.assign(count, 0);
}

// Bytes are only ever appended. Setting a cell again points it at the new bytes and leaves the old
// ones unused in the store, which is how layOutStrNumbers() replaces an exponent form by the fixed
// one.
void DbfCells::set(std::size_t cell, const char *bytes, qsizetype size)
{
    // Room for eight bytes a cell is taken at the first text, to save most of the regrowth of a
    // large table; longer texts still fit, since the store grows.
    if (mText.empty())
        mText.reserve(mStart.size() * 8);
    mStart[cell] = qint64(mText.size());
    mSize[cell] = qint32(size);
    mText.append(bytes, std::size_t(size));
    // The zero is not part of the recorded size. It lets data() serve as a C string, which is what
    // DBFWriteAttributeDirectly() reads.
    mText.push_back('\0');
}

// The pointer is good only until the next set() or resize(), as either may move or drop the store.
const char *DbfCells::data(std::size_t cell) const
{
    return mStart[cell] < 0 ? "" : mText.data() + mStart[cell];
}

// Numbers the column types for DbfTypeOf(), which turns the codes into field letters: Boolean
// gives 1 and so "L", Double gives 7 and so "N", DateTime gives 8 and so "C". A code changed here
// must be changed there too.
int columnTypeCode(FieldType type)
{
    switch (type) {
    case FieldType::Boolean:
        return 1;
    case FieldType::Byte:
        return 2;
    case FieldType::Integer:
        return 3;
    case FieldType::Long:
        return 4;
    case FieldType::Double:
        return 7;
    case FieldType::DateTime:
        return 8;
    case FieldType::Text:
        return 10;
    case FieldType::Memo:
        return 12;
    }
    // Reached only by a value outside the cases above, which is then treated as text.
    return 10;
}

// Gives each field a name of at most ten characters, unique without regard to letter case, in the
// order of the names passed. The first of several equal names keeps the plain short form.
QStringList dbfFieldNames(const QStringList &names)
{
    // Both names begin with the same ten characters, "chkScenari", so plain cutting would leave
    // the second with only a number to tell it apart.
    static const struct
    {
        const char *name;
        const char *shortName;
    } readable[] = {{"chkScenarioHydCond", "chkScenHyd"}, {"chkScenarioRecharge", "chkScenRch"}};
    QStringList result;
    QSet<QString> taken;
    for (const QString &name : names) {
        QString shortName = name.left(kMaxNameLength);
        for (const auto &r : readable)
            if (name.compare(QLatin1String(r.name), Qt::CaseInsensitive) == 0)
                shortName = QString::fromLatin1(r.shortName);
        // The suffix takes its room from the name, so the result stays within ten characters:
        // "Concentration" passed twice gives "Concentrat" and "Concentr_1". Each try starts from
        // the full name again, so suffixes do not pile up.
        for (int n = 1; taken.contains(shortName.toUpper()); ++n) {
            const QString suffix = QLatin1Char('_') + QString::number(n);
            shortName = name.left(kMaxNameLength - int(suffix.size())) + suffix;
        }
        taken.insert(shortName.toUpper());
        result << shortName;
    }
    return result;
}

// Takes a single text for each record, not one for each field, and lays it across the fields of
// that record from left to right. Text and number fields are all made as wide as the longest
// value, so a record whose first field is one of these holds its whole value there.
DbfTable dbfTableFromColumns(int fieldCount, const QStringList &fieldNames, const QStringList &fieldTypes,
                             const QStringList &values, qint32 recordCount)
{
    DbfTable table = emptyTable(fieldCount, fieldNames, fieldTypes, recordCount);
    if (values.size() > recordCount)
        fail(QStringLiteral("The table has more values than records."));
    if (values.size() < recordCount)
        fail(QStringLiteral("The table has fewer values than records."));
    // Starts at 1 so that a table of empty values still gets fields of a valid width.
    int longest = 1;
    for (const QString &value : values)
        longest = std::max(longest, int(value.size()));
    for (DbfField &field : table.fields) {
        switch (field.type) {
        case 'C':
        case 'N':
            field.width = longest;
            break;
        case 'L':
            field.width = 1;
            break;
        case 'D':
            field.width = 8;
            break;
        default:
            field.width = kMemoWidth;
            break;
        }
    }
    checkWidths(table);
    // A value runs on into the next field when it is longer than its own.
    const std::size_t n = table.fields.size();
    for (qint32 r = 0; r < recordCount; ++r) {
        const QByteArray bytes = encodedValue(values.at(r), table.fields.front().name);
        qsizetype at = 0;
        // Cuts the value by the field widths: with an "L" field of 1 before a "C" field of 5,
        // "12345" is stored as "1" and "2345". A memo field uses up its ten positions without
        // storing them, and fields past the end of the value stay unset.
        for (std::size_t i = 0; i < n; ++i) {
            const int width = table.fields[i].width;
            if (table.fields[i].type != 'M' && at < bytes.size())
                table.cells.set(std::size_t(r) * n + i, bytes.constData() + at, std::min<qsizetype>(width, bytes.size() - at));
            at += width;
        }
    }
    return table;
}

namespace {

// Field i of the table from its values: the cells, the width and the decimals.
void layOutValues(DbfTable &table, std::size_t i, const QVariantList &column, qint32 recordCount)
{
    const std::size_t n = table.fields.size();
    {
        DbfField &field = table.fields[i];
        int width = 1;
        int decimals = 0;
        // The texts are held back until the whole column has been seen, because a single number
        // can change the form in which all of them are written.
        std::vector<QString> texts(static_cast<std::size_t>(recordCount));
        bool exponentForm = false;
        for (qint32 r = 0; r < recordCount; ++r) {
            const QVariant &value = column.at(r);
            const std::size_t cell = std::size_t(r) * n + i;
            QString &text = texts[std::size_t(r)];
            bool null = value.isNull();
            switch (field.type) {
            case 'C':
                text = null ? QString() : textOf(value);
                width = std::max(width, int(text.size()));
                break;
            case 'N': {
                const std::optional<double> number = numberOf(value);
                // Wider than the null test above: an infinite number, or a text beyond the range
                // of a double, also makes the cell null.
                null = !number;
                if (null)
                    break;
                // Wide enough for the value as passed (" 12", "-.5") and as
                // written ("12", "-0.5"), so that nothing is ever cut.
                const QString passed = holdsNumber(value) ? QString() : value.toString();
                text = cstrNumber(*number);
                exponentForm = exponentForm || text.contains(QLatin1Char('E'));
                width = std::max({width, int(text.size()), int(passed.size())});
                // Decimals that the passed text shows are kept in the declaration: "12.50" is
                // stored as "12.5" in a field of two decimals. A text with an exponent is left
                // out, since "1.25E3" shows two decimals but is the whole number 1250.
                if (!passed.contains(QLatin1Char('E')))
                    decimals = std::max(decimals, decimalsOf(passed));
                break;
            }
            case 'L':
                text = isTrue(value) ? QStringLiteral("T") : QStringLiteral("F");
                break;
            case 'D':
                if (!null)
                    text = dateTextOf(value);
                break;
            default:
                break;
            }
            // Set for every field type. writeDbfTable() asks this mark first and then ignores the
            // cell's text.
            table.nulls[cell] = null;
        }
        if (field.type == 'N') {
            // A reader takes the column's decimal count for its type: a column
            // of whole numbers is read as integers, and "1E-05" in it as 1.  So
            // every number is written in fixed notation, and the decimals
            // counted there; only a column that would grow too wide for that
            // keeps the exponent form, declared with decimals so that it is
            // read as reals.
            std::vector<QString> fixedTexts;
            int fixedWidth = 1;
            // Only a column with at least one exponent needs this second pass. Nulls add an empty
            // text so that the list stays in step with the records.
            if (exponentForm)
                for (qint32 r = 0; r < recordCount; ++r) {
                    const std::optional<double> number = numberOf(column.at(r));
                    fixedTexts.push_back(number ? fixedNumber(*number) : QString());
                    fixedWidth = std::max(fixedWidth, int(fixedTexts.back().size()));
                }
            // Decided for the column as a whole. 1E-05 needs five decimals and fits; a single
            // 1E+25 needs 26 digits, so every number of its column keeps the general form. Without
            // an exponent fixedWidth is still 1 and the texts stay as they are.
            const bool fixed = fixedWidth <= kMaxFixedWidth;
            if (exponentForm && fixed)
                texts = std::move(fixedTexts);
            for (QString &text : texts) {
                width = std::max(width, int(text.size()));
                // For a text without "E" the search gives -1, and left(-1) returns the whole text.
                decimals = std::max(decimals, decimalsOf(text.left(text.indexOf(QLatin1Char('E')))));
            }
            if (!fixed)
                decimals = std::max(decimals, 1);
        }
        // Done only now that the form is settled, so that each cell is stored once.
        for (qint32 r = 0; r < recordCount; ++r)
            setEncoded(table.cells, std::size_t(r) * n + i, texts[std::size_t(r)], field.name);
        switch (field.type) {
        case 'L':
            width = 1;
            break;
        case 'D':
            width = 8;
            break;
        case 'M':
            width = kMemoWidth;
            break;
        default:
            break;
        }
        field.width = width;
        // Decimals belong to number fields alone; the other types are declared with 0.
        field.decimals = field.type == 'N' ? decimals : 0;
    }
}

// The bytes of a number as cstrNumber and strNumber write it, in one buffer.
struct NumberTexts
{
    std::string cstr;
    // strNumber's text: the sign position, then cstr without its sign and
    // without the zero before the point.
    std::size_t strSize() const
    {
        const std::size_t sign = !cstr.empty() && cstr.front() == '-' ? 1 : 0;
        const bool zeroBeforePoint = cstr.size() > sign + 1 && cstr[sign] == '0' && cstr[sign + 1] == '.';
        // The size str() would have, worked out without building the text: "12" gives 3 for " 12",
        // "-0.5" gives 3 for "-.5". It must follow any change made to str().
        return cstr.size() - sign - (zeroBeforePoint ? 1 : 0) + 1;
    }
    std::string str() const
    {
        const bool negative = !cstr.empty() && cstr.front() == '-';
        const std::size_t sign = negative ? 1 : 0;
        const bool zeroBeforePoint = cstr.size() > sign + 1 && cstr[sign] == '0' && cstr[sign + 1] == '.';
        // The first position always holds the sign, a blank for numbers that are not negative, so
        // 0.5 becomes " .5".
        std::string text(1, negative ? '-' : ' ');
        text.append(cstr, sign + (zeroBeforePoint ? 1 : 0));
        return text;
    }
};

int decimalsOfBytes(const std::string &text)
{
    const std::size_t end = text.find('E');
    // Looks backwards from the "E", so that only a point of the mantissa counts: "1.5E-05" gives 1
    // and "1E-05" gives 0.
    const std::size_t point = text.rfind('.', end == std::string::npos ? std::string::npos : end);
    if (point == std::string::npos || (end != std::string::npos && point > end))
        return 0;
    int count = 0;
    for (std::size_t at = point + 1; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        ++count;
    return count;
}

// Field i of the table from numbers that stand for their strNumber texts:
// the cells, width and decimals those texts, passed as values, give.
void layOutStrNumbers(DbfTable &table, std::size_t i, const std::vector<double> &numbers, qint32 recordCount)
{
    const std::size_t n = table.fields.size();
    DbfField &field = table.fields[i];
    // Logical, date and memo fields take the longer way: the texts are really made and handed to
    // layOutValues(), with infinite and undefined numbers as nulls.
    if (field.type != 'N' && field.type != 'C') {
        QVariantList values;
        values.reserve(recordCount);
        for (qint32 r = 0; r < recordCount; ++r) {
            const double number = numbers[std::size_t(r)];
            values.append(std::isfinite(number) ? QVariant(strNumber(number)) : QVariant());
        }
        layOutValues(table, i, values, recordCount);
        return;
    }
    int width = 1;
    if (field.type == 'C') {
        for (qint32 r = 0; r < recordCount; ++r) {
            const std::size_t cell = std::size_t(r) * n + i;
            const double number = numbers[std::size_t(r)];
            if (!std::isfinite(number)) {
                table.nulls[cell] = true;
                continue;
            }
            // A text field stores the strNumber form with its sign position, so 12.5 becomes "
            // 12.5" and needs a width of 5.
            const std::string text = NumberTexts{cstrNumberBytes(number)}.str();
            width = std::max(width, int(text.size()));
            table.cells.set(cell, text.data(), qsizetype(text.size()));
        }
        field.width = width;
        field.decimals = 0;
        return;
    }
    // The value a reader of the text " 12.5" takes is the number to 15
    // digits; its general form is that of the number itself, except where
    // 15 digits leave the range of a double (near its largest or smallest
    // magnitudes), where the text is read back as the writer always did.
    std::vector<double> taken(numbers.size());
    int decimals = 0;
    int exponentDecimals = 0;
    bool exponentForm = false;
    for (qint32 r = 0; r < recordCount; ++r) {
        const std::size_t cell = std::size_t(r) * n + i;
        double number = numbers[std::size_t(r)];
        int passedSize = 0;
        // Only here is the text really made and read back. The largest double, for one, rounds up
        // at 15 digits to 1.79769313486232E+308, which no double can hold; the reading then throws
        // and the cell becomes null.
        if (std::isfinite(number) && number != 0 && (std::fabs(number) < 1e-290 || std::fabs(number) > 1e300)) {
            const QString passed = strNumber(number);
            passedSize = int(passed.size());
            try {
                number = valNumber(passed);
            } catch (const QuarnError &) {
                number = qQNaN();
            }
        }
        taken[std::size_t(r)] = number;
        if (!std::isfinite(number)) {
            table.nulls[cell] = true;
            continue;
        }
        const NumberTexts texts{cstrNumberBytes(number)};
        const std::string &text = texts.cstr;
        if (passedSize == 0)
            passedSize = int(texts.strSize());
        // Takes the larger of the stored and the passed form, as layOutValues() does: 12.5 is
        // stored in 4 characters, but " 12.5" makes the field 5 wide.
        width = std::max({width, int(text.size()), passedSize});
        if (text.find('E') != std::string::npos) {
            exponentForm = true;
            // Kept apart from the other decimals because it counts only if the exponent form
            // stays. 1.5E+16 has one decimal in its mantissa but none in fixed notation, where
            // counting it would declare a column of whole numbers as reals.
            exponentDecimals = std::max(exponentDecimals, decimalsOfBytes(text));
        } else {
            decimals = std::max(decimals, decimalsOfBytes(text));
        }
        table.cells.set(cell, text.data(), qsizetype(text.size()));
    }
    // As in layOutValues: fixed notation unless that grows too wide.
    bool fixed = true;
    if (exponentForm) {
        std::vector<QString> fixedTexts(taken.size());
        int fixedWidth = 1;
        for (std::size_t r = 0; r < taken.size(); ++r)
            if (std::isfinite(taken[r])) {
                fixedTexts[r] = fixedNumber(taken[r]);
                fixedWidth = std::max(fixedWidth, int(fixedTexts[r].size()));
            }
        fixed = fixedWidth <= kMaxFixedWidth;
        if (fixed) {
            for (std::size_t r = 0; r < taken.size(); ++r)
                if (std::isfinite(taken[r])) {
                    const std::string text = fixedTexts[r].toStdString();
                    width = std::max(width, int(text.size()));
                    decimals = std::max(decimals, decimalsOfBytes(text));
                    table.cells.set(r * n + i, text.data(), qsizetype(text.size()));
                }
        } else {
            // At least one decimal is declared even when no mantissa has any, as with 1E+25, so
            // that the column is read as reals.
            decimals = std::max({decimals, exponentDecimals, 1});
        }
    }
    field.width = width;
    field.decimals = decimals;
}

} // namespace

DbfTable dbfTableFromRecords(int fieldCount, const QStringList &fieldNames, const QStringList &fieldTypes,
                             const std::vector<QVariantList> &columns, qint32 recordCount)
{
    DbfTable table = emptyTable(fieldCount, fieldNames, fieldTypes, recordCount);
    if (columns.size() < std::size_t(fieldCount))
        fail(QStringLiteral("A field has no values."));
    for (std::size_t i = 0; i < table.fields.size(); ++i) {
        if (columns[i].size() < recordCount)
            fail(QStringLiteral("Field ") + fieldNames.at(int(i)) + QStringLiteral(" has fewer values than records."));
        // Each field finds its own width from its values, so the limits on width and record length
        // can be checked only after the last one.
        layOutValues(table, i, columns[i], recordCount);
    }
    checkWidths(table);
    return table;
}

// Lets each column choose its form: with strNumbers set its doubles are laid out directly, which
// avoids a QVariant and a text for nearly every number; otherwise its values go the way of
// dbfTableFromRecords(). Both ways are meant to give the same field, so a change to the rules of
// one belongs in the other.
DbfTable dbfTableFromLayer(int fieldCount, const QStringList &fieldNames, const QStringList &fieldTypes,
                           const std::vector<DbfColumn> &columns, qint32 recordCount)
{
    DbfTable table = emptyTable(fieldCount, fieldNames, fieldTypes, recordCount);
    if (columns.size() < std::size_t(fieldCount))
        fail(QStringLiteral("A field has no values."));
    for (std::size_t i = 0; i < table.fields.size(); ++i) {
        const DbfColumn &column = columns[i];
        if ((column.strNumbers ? qsizetype(column.numbers.size()) : column.values.size()) < recordCount)
            fail(QStringLiteral("Field ") + fieldNames.at(int(i)) + QStringLiteral(" has fewer values than records."));
        if (column.strNumbers)
            layOutStrNumbers(table, i, column.numbers, recordCount);
        else
            layOutValues(table, i, column.values, recordCount);
    }
    checkWidths(table);
    return table;
}

void writeDbfTable(const QString &path, const DbfTable &table, const QDate &date)
{
    // The file keeps the year as one byte counted from 1900, and 2155 is 1900 + 255.
    if (date.year() < 1900 || date.year() > 2155)
        fail(QStringLiteral("The date of writing cannot be stored."));
    const QFileInfo target(path);
    // Written beside the target under a name of its own, then put in its place.
    const QString temporary =
        target.absolutePath() + QStringLiteral("/.~") + target.fileName() + QStringLiteral(".dbf");
    SAHooks hooks = shapelib_io::memoryHooks();
    shapelib_io::clearLastError();
    // Read before the table is created. DBFClose() returns nothing, so a write lost while closing
    // can be noticed only by a change in this count.
    const unsigned failures = shapelib_io::failureCount();
    std::unique_ptr<DBFInfo, DbfCloser> dbf;
    // Closed before the temporary file goes, since closing writes it.
    auto failWriting = [&]() {
        dbf.reset(); // its close may be what finds the disk full
        const bool full = shapelib_io::diskFull();
        const QString reason = shapelib_io::failureDescription();
        QFile::remove(temporary);
        throw QuarnError(full ? 61 : 75, reason);
    };
    {
        dbf.reset(DBFCreateLL(QFile::encodeName(temporary).constData(), WriteDBF::kLanguageDriver, &hooks));
        if (!dbf)
            failWriting();
        DBFSetLastModifiedDate(dbf.get(), date.year() - 1900, date.month(), date.day());
        // All fields are added before the first record, in the order of the table, so that a
        // field's index in the file is the i used below.
        for (const DbfField &field : table.fields) {
            if (DBFAddNativeFieldType(dbf.get(), bytesOf(field.name).constData(), field.type, field.width,
                                      field.decimals) < 0)
                failWriting();
        }
        const std::size_t n = table.fields.size();
        for (qint32 r = 0; r < table.recordCount; ++r) {
            for (std::size_t i = 0; i < n; ++i) {
                const std::size_t at = std::size_t(r) * n + i;
                int ok = 0;
                if (table.nulls[at]) {
                    ok = DBFWriteNULLAttribute(dbf.get(), r, int(i));
                } else {
                    // Read up to its terminating zero, never written to.
                    ok = DBFWriteAttributeDirectly(dbf.get(), r, int(i),
                                                   const_cast<char *>(table.cells.data(at)));
                }
                if (!ok)
                    failWriting();
            }
        }
        // Closing is what writes the file, so it has to come before the failure count is compared
        // and before the file is moved.
        dbf.reset();
    }
    if (shapelib_io::failureCount() != failures)
        failWriting();
    // Up to here the table at the chosen path has not been touched, so every earlier failure
    // leaves it as it was.
    if (!replaceFileWith(temporary, path)) {
        QFile::remove(temporary);
        throw QuarnError(75, QStringLiteral("Path/File access error"));
    }
}

namespace WriteDBF {

// Codes without a case of their own become text fields, so dates are written as ISO texts and not
// as "D" fields.
QString DbfTypeOf(int columnType)
{
    switch (columnType) {
    case 1:
        return QStringLiteral("L");
    case 3:
    case 4:
    case 6:
    case 7:
        return QStringLiteral("N");
    default:
        return QStringLiteral("C");
    }
}

namespace {

bool reportFailure(Prompter &prompter, const QString &description)
{
    prompter.message(QStringLiteral("Export Failed - ") + description, MsgButtons::Ok, MsgIcon::Critical,
                     QStringLiteral("Export Failed"));
    return false;
}

// Shared frame of the three functions below, which differ only in the builder they pass. build()
// runs inside the try, so refused values and failed writes end in the same box. A success shows
// nothing.
template <typename Build>
bool writeTable(Prompter &prompter, const QString &path, Build &&build)
{
    try {
        writeDbfTable(path, build(), QDate::currentDate());
        return true;
    } catch (const QuarnError &e) {
        return reportFailure(prompter, e.description());
    } catch (const std::bad_alloc &) {
        // Must stand before std::exception, its base class, which would otherwise catch it and
        // show the library's own wording.
        return reportFailure(prompter, QStringLiteral("Out of memory"));
    } catch (const std::exception &e) {
        return reportFailure(prompter, QString::fromLocal8Bit(e.what()));
    }
}

} // namespace

// Here and in the two functions below, false means that the user has already been shown the
// reason, so the caller need not show it again.
bool WriteDbfFromColumns(Prompter &prompter, const QString &path, int fieldCount, const QStringList &fieldNames,
                         const QStringList &fieldTypes, const QStringList &values, qint32 recordCount)
{
    return writeTable(prompter, path,
                      [&] { return dbfTableFromColumns(fieldCount, fieldNames, fieldTypes, values, recordCount); });
}

bool WriteDbfFromRecords(Prompter &prompter, const QString &path, int fieldCount, const QStringList &fieldNames,
                         const QStringList &fieldTypes, const std::vector<QVariantList> &columns,
                         qint32 recordCount)
{
    return writeTable(prompter, path,
                      [&] { return dbfTableFromRecords(fieldCount, fieldNames, fieldTypes, columns, recordCount); });
}

bool WriteDbfFromLayer(Prompter &prompter, const QString &path, int fieldCount, const QStringList &fieldNames,
                       const QStringList &fieldTypes, const std::vector<DbfColumn> &columns, qint32 recordCount)
{
    return writeTable(prompter, path,
                      [&] { return dbfTableFromLayer(fieldCount, fieldNames, fieldTypes, columns, recordCount); });
}

} // namespace WriteDBF

} // namespace quarn
