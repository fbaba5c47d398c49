/*
 * Builds the module files of a small SDTS transfer byte by byte. writeSdtsTransfer() turns the
 * lines and the optional zone into lists of Field, module() puts a describing record made from
 * FieldDef in front of them, record() works out lengths and offsets, and save() writes the result
 * to disk. Modules refer to one another by module name and record id, so the ids given out in the
 * line module and the attribute module have to be counted in step.
 */
#include "SdtsTransfer.h"

#include <QFile>
#include <QList>
#include <QtEndian>

#include <cmath>

#include <gtest/gtest.h>

namespace quarn::test {

namespace {

constexpr char UT = 0x1f; // unit terminator
constexpr char FT = 0x1e; // field terminator

struct FieldDef
{
    QByteArray tag, controls, name, subfields, format;
};

struct Field
{
    QByteArray tag, data; // data without its field terminator
};

// Zero-padded decimal, so number(38, 5) is "00038". rightJustified() does not cut a longer value,
// so a field has to stay within 9999 bytes, terminator included, or its directory entry grows and
// shifts those after it.
QByteArray number(qint64 value, int width)
{
    return QByteArray::number(value).rightJustified(width, '0');
}

// Leader, directory and field area of one record.
QByteArray record(bool descriptive, const QList<QPair<QByteArray, QByteArray>> &fields)
{
    QByteArray directory, area;
    for (const auto &[tag, bytes] : fields) {
        // The position is taken before the bytes are appended and so counts from the start of the
        // field area: fields of 11 and 20 bytes get positions 0 and 11.
        directory += tag + number(bytes.size(), 4) + number(area.size(), 5);
        area += bytes;
    }
    directory += FT;
    // The leader takes 5 + 7 + 5 + 3 + 4 = 24 bytes. With one field the directory is a 13-byte
    // entry and its terminator, so the field area starts at 24 + 14 = 38.
    const int base = 24 + int(directory.size());
    const int length = base + int(area.size());
    QByteArray leader = number(length, 5);
    leader += descriptive ? "3LE1 06" : " D     ";
    leader += number(base, 5);
    leader += descriptive ? " ! " : "   ";
    // Entry map: lengths of 4 digits, positions of 5, tags of 4 characters. It has to match the
    // widths used for the directory above.
    leader += "4504";
    return leader + directory + area;
}

// The describing record comes first because its formats tell a reader how to split the data
// records. Field terminators are added here, so callers pass data without them.
QByteArray module(const QList<FieldDef> &defs, const QList<QList<Field>> &records)
{
    QList<QPair<QByteArray, QByteArray>> ddr;
    for (const FieldDef &d : defs)
        ddr.append({d.tag, d.controls + d.name + UT + d.subfields + UT + d.format + FT});
    QByteArray out = record(true, ddr);
    for (const QList<Field> &r : records) {
        QList<QPair<QByteArray, QByteArray>> dr;
        for (const Field &f : r)
            dr.append({f.tag, f.data + FT});
        out += record(false, dr);
    }
    return out;
}

// Blank-padded to the six characters of I(6); a fixed width needs no unit terminator after it.
QByteArray rcid(int id)
{
    return QByteArray::number(id).rightJustified(6, ' ');
}

// Returns void because ASSERT_TRUE needs that. A failed open ends only this call, and the caller
// goes on to its next file.
void save(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

void writeSdtsTransfer(const QString &folder, const QString &prefix, const std::vector<SdtsLine> &lines,
                       const std::optional<SdtsZone> &zone)
{
    const QByteArray p = prefix.toLatin1();
    const QString base = folder + QLatin1Char('/') + prefix;

    // The catalogue.
    QList<QList<Field>> catalogue;
    QList<QPair<QByteArray, QByteArray>> modules = {
        {"IREF", "Internal Spatial Reference"}, {"LE01", "Line"}, {"A001", "Attribute Primary"}};
    if (zone)
        modules.insert(1, {"XREF", "External Spatial Reference"});
    // Ids follow the list order, so with a zone XREF is record 2 and LE01 moves from 2 to 3.
    int id = 0;
    for (const auto &[name, type] : modules)
        catalogue.append({{"CATD", "CATD" + rcid(++id) + name + UT + type + UT + p + name + ".DDF" + UT}});
    save(base + QStringLiteral("CATD.DDF"),
         module({{"CATD", "1600;&", "CATALOG/DIRECTORY", "MODN!RCID!NAME!TYPE!FILE", "(A(4),I(6),3A)"}}, catalogue));

    // Coordinates: 32-bit integers, one centimetre each.
    save(base + QStringLiteral("IREF.DDF"),
         module({{"IREF", "1600;&", "INTERNAL SPATIAL REFERENCE", "MODN!RCID!SATP!XLBL!YLBL!HFMT!SFAX!SFAY!XORG!YORG!XHRS!YHRS",
                  "(A(4),I(6),4A,6R)"}},
                {{{"IREF", QByteArray("IREF") + rcid(1) + "2-TUPLE" + UT + "EASTING" + UT + "NORTHING" + UT + "BI32" + UT +
                                "0.01" + UT + "0.01" + UT + "0.0" + UT + "0.0" + UT + "1.0" + UT + "1.0" + UT}}}));

    if (zone)
        save(base + QStringLiteral("XREF.DDF"),
             module({{"XREF", "1600;&", "EXTERNAL SPATIAL REFERENCE", "MODN!RCID!COMT!RSNM!HDAT!ZONE", "(A(4),I(6),3A,I(4))"}},
                    {{{"XREF", QByteArray("XREF") + rcid(1) + UT + zone->system + UT + zone->datum + UT
                                   + QByteArray::number(zone->zone).rightJustified(4, ' ')}}}));

    QList<QList<Field>> lineRecords, attributeRecords;
    int attribute = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        QList<Field> r = {{"LINE", "LE01" + rcid(int(i) + 1) + "LE"}};
        if (!lines[i].entityLabel.isEmpty()) {
            ++attribute;
            r.append({"ATID", "A001" + rcid(attribute)});
            attributeRecords.append({{"ATPR", "A001" + rcid(attribute)},
                                     {"ATTP", lines[i].entityLabel.toLatin1() + "FEATURE" + UT}});
        }
        QByteArray sadr;
        for (const auto &[x, y] : lines[i].vertices) {
            char word[8];
            // Rounded, not truncated: 0.29 * 100 is just below 29 in floating point and would
            // otherwise be stored as 28. Big-endian order matches the BI32 declared in IREF, whose
            // 0.01 scale turns the integers back into metres.
            qToBigEndian<qint32>(qint32(std::lround(x * 100)), word);
            qToBigEndian<qint32>(qint32(std::lround(y * 100)), word + 4);
            sadr.append(word, 8);
        }
        r.append({"SADR", sadr});
        lineRecords.append(r);
    }
    save(base + QStringLiteral("LE01.DDF"),
         module({{"LINE", "1600;&", "LINE", "MODN!RCID!OBRP", "(A(4),I(6),A(2))"},
                 {"ATID", "1600;&", "ATTRIBUTE ID", "MODN!RCID", "(A(4),I(6))"},
                 {"SADR", "2500;&", "SPATIAL ADDRESS", "*X!Y", "(2B(32))"}},
                lineRecords));
    // Written even when no line has a label, since the catalogue lists it regardless.
    save(base + QStringLiteral("A001.DDF"),
         module({{"ATPR", "1600;&", "ATTRIBUTE PRIMARY", "MODN!RCID", "(A(4),I(6))"},
                 {"ATTP", "1600;&", "PRIMARY ATTRIBUTES", "ENTITY_LABEL!NAME", "(A(7),A)"}},
                attributeRecords));
}

} // namespace quarn::test
