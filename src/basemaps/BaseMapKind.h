#pragma once

// The kind of a base map, told by the last three characters of its path in
// lower case (not by the text after the last dot): "bbm" a binary base map,
// "shp" a shapefile, "dxf", "dwg" and "dgn" a drawing file, anything else a
// raster image ("jpeg" and "tiff" files are images too).

#include <QString>

namespace quarn {

enum class BaseMapKind { Bbm, Shapefile, Drawing, Image };

BaseMapKind baseMapKind(const QString &path);
// Vector maps (BBM, shapefile, drawing file) are listed apart from images.
inline bool isVectorMap(const QString &path) { return baseMapKind(path) != BaseMapKind::Image; }
// The file-name part of a path (after the last "/").
QString mapFileName(const QString &path);

// The four layers of a drawing file carry one of these prefixes before the
// path in their File.
inline constexpr const char *kCadAreaPrefix = "[CADArea]";
inline constexpr const char *kCadLinePrefix = "[CADLine]";
inline constexpr const char *kCadPointPrefix = "[CADPoint]";
inline constexpr const char *kCadTextPrefix = "[CADText]";
// A layer's File without its drawing-layer prefix: the path of its map.
QString mapKeyOfLayerFile(const QString &file);

} // namespace quarn
