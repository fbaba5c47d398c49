/*
 * Sorts a map file by the last three characters of its path and reduces paths and layer names to
 * the text that other code compares or shows.
 */
#include "basemaps/BaseMapKind.h"

namespace quarn {

BaseMapKind baseMapKind(const QString &path)
{
    const QString last = path.right(3).toLower();
    if (last == QLatin1String("bbm"))
        return BaseMapKind::Bbm;
    if (last == QLatin1String("shp"))
        return BaseMapKind::Shapefile;
    if (last == QLatin1String("dxf") || last == QLatin1String("dwg") || last == QLatin1String("dgn"))
        return BaseMapKind::Drawing;
    return BaseMapKind::Image;
}

QString mapFileName(const QString &path)
{
    // Without a slash lastIndexOf gives -1, so mid starts at 0 and the whole path is returned.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString mapKeyOfLayerFile(const QString &file)
{
    for (const char *prefix : {kCadAreaPrefix, kCadLinePrefix, kCadPointPrefix, kCadTextPrefix}) {
        const QLatin1String p(prefix);
        // The match is case-sensitive and only at the start: "[CADLine]/m/a.dwg" gives "/m/a.dwg".
        if (file.startsWith(p))
            return file.mid(p.size());
    }
    return file;
}

} // namespace quarn
