#include "export/shapefile/ShapefileStage.h"

#include "base/FileReplace.h"
#include "base/QuarnError.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace quarn {

namespace {

QString withExtension(const QString &spec, const QString &extension)
{
    CFileName name;
    name.SetFileSpec(spec);
    name.SetExtension(extension);
    return name.GetFileSpec();
}

} // namespace

ShapefileStage::ShapefileStage(const QString &shapePath, const QString &dbfPath)
    : mShapePath(shapePath), mDbfPath(dbfPath)
{
    // Beside the chosen file, so that putting the files in place is a rename.
    mFolder = std::make_unique<QTemporaryDir>(QFileInfo(shapePath).absolutePath() +
                                              QStringLiteral("/.quarn-export-XXXXXX"));
    if (!mFolder->isValid())
        throw QuarnError(75, QStringLiteral("Path/File access error (%1: %2)")
                                 .arg(QFileInfo(shapePath).absolutePath(), mFolder->errorString()));
    mStagedShape.SetFileSpec(mFolder->filePath(QStringLiteral("layer.shp")));
    mStagedDbf = mFolder->filePath(QStringLiteral("layer.dbf"));
}

ShapefileStage::~ShapefileStage() = default;

void ShapefileStage::commit()
{
    if (mCommitted)
        return;
    mCommitted = true;
    const QString staged = mStagedShape.GetFileSpec();
    const std::pair<QString, QString> files[] = {
        {withExtension(staged, QStringLiteral("shp")), withExtension(mShapePath, QStringLiteral("shp"))},
        {withExtension(staged, QStringLiteral("shx")), withExtension(mShapePath, QStringLiteral("shx"))},
        {mStagedDbf, mDbfPath}};
    for (const auto &[from, to] : files) {
        if (!QFileInfo::exists(from)) {
            QFile::remove(to); // an old table of the chosen name would describe other shapes
            continue;
        }
        if (!replaceFileWith(from, to))
            throw QuarnError(75, QStringLiteral("Path/File access error (%1)").arg(to));
    }
}

} // namespace quarn
