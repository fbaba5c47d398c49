/*
 * Scans a text DXF file for the colours of its entities and layers, and notes whether its sections
 * are properly nested and closed by an end marker. read() takes the file as pairs of lines, a
 * group code and its value, and collects the values of one entity until the next code 0 completes
 * it. colorOf() then answers from the two tables, entity first, layer second.
 */
#include "basemaps/DxfColorIndex.h"

#include <QFile>

#include <algorithm>
#include <climits>

namespace quarn {

namespace {

// Stands for "take the layer's colour"; it lies just outside the index range 0 to 255 and is also
// the default when no code 62 appears.
constexpr int kByLayer = 256;

} // namespace

DxfColorIndex DxfColorIndex::read(const QString &path)
{
    DxfColorIndex index;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return index;
    // A binary drawing file holds no text to read here; its reader checks it.
    if (file.peek(18) == QByteArrayLiteral("AutoCAD Binary DXF"))
        return index;
    enum class Section { None, Tables, Entities, Other } section = Section::None;
    bool expectSectionName = false;
    QString entity, handle, layer, layerName;
    int color = kByLayer;
    // The structure every drawing file has: sections opened and closed in
    // turn, and the end marker last.
    bool inSection = false;
    bool ended = false;
    const auto finishEntity = [&] {
        if (section == Section::Entities && !entity.isEmpty() && !handle.isEmpty()) {
            // A stored -1 makes colorOf() fall through to the layer, as does any negative entity
            // colour.
            const int c = color == kByLayer ? -1 : color;
            index.entityColor.insert(handle.toUpper(), c);
        }
        // A layer that is switched off has a negative colour, so -5 is stored as 5. The absolute
        // value is taken in 64 bits because negating the smallest 32-bit number would overflow;
        // the result is capped at INT_MAX.
        if (section == Section::Tables && entity == QLatin1String("LAYER") && !layerName.isEmpty())
            index.layerColor.insert(layerName, color == kByLayer ? 7 : int(std::min<qint64>(qAbs(qint64(color)), INT_MAX)));
    };
    while (!file.atEnd()) {
        const QByteArray codeLine = file.readLine().trimmed();
        // A blank last line is no half-finished pair and must not count as a malformed code.
        if (file.atEnd() && codeLine.isEmpty())
            break;
        const QByteArray valueLine = file.readLine();
        const QString value = QString::fromLatin1(valueLine).trimmed();
        bool ok = false;
        const int code = codeLine.toInt(&ok);
        // A text drawing file holds no NUL byte: GDAL's reader loops for ever
        // on a line that holds one after a carriage return.
        if (!ok || valueLine.contains('\0')) {
            index.wellFormed = false; // not a text drawing file: no colours
            break;
        }
        if (code == 0) {
            // This must run before the section changes below, so that the last entity before
            // ENDSEC is still filed under its own section.
            finishEntity();
            entity = value;
            handle.clear();
            layer.clear();
            layerName.clear();
            color = kByLayer;
            if (value == QLatin1String("SECTION")) {
                expectSectionName = true;
                index.wellFormed = index.wellFormed && !inSection;
                inSection = true;
            } else if (value == QLatin1String("ENDSEC")) {
                section = Section::None;
                index.wellFormed = index.wellFormed && inSection;
                inSection = false;
            } else if (value == QLatin1String("EOF")) {
                // An end marker inside an open section does not count, and neither does a file
                // that simply runs out.
                ended = !inSection;
                break;
            }
            continue;
        }
        if (expectSectionName && code == 2) {
            expectSectionName = false;
            section = value == QLatin1String("TABLES")     ? Section::Tables
                : value == QLatin1String("ENTITIES") ? Section::Entities
                                                     : Section::Other;
            continue;
        }
        if (code == 5)
            handle = value;
        else if (code == 8)
            layer = value;
        else if (code == 62)
            color = value.toInt();
        else if (code == 2 && entity == QLatin1String("LAYER"))
            layerName = value;
    }
    // Stores an entity that no further code 0 followed; after a regular end marker the handle and
    // layer name are empty and nothing is added.
    finishEntity();
    index.wellFormed = index.wellFormed && ended;
    return index;
}

int DxfColorIndex::colorOf(const QString &handle, const QString &layer) const
{
    // Handles are stored in upper case, so "1a" finds "1A". An unknown layer gives 7.
    const auto e = entityColor.constFind(handle.toUpper());
    if (e != entityColor.cend() && *e >= 0)
        return *e;
    return layerColor.value(layer, 7);
}

} // namespace quarn
