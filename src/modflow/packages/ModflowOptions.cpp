/*
 * Holds the choices of the package options and turns them into the unit and path each package is
 * written with. The load, base name and folder changes all end in rebuildFileNames, so the eight
 * names follow the current base name. Unit text is kept as typed and checked only when unit() is
 * asked, where 0 stands for a package to skip.
 */
#include "modflow/packages/ModflowOptions.h"

#include "base/NumberFormat.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace quarn {

QString ModflowOptions::packageCaption(int package)
{
    // Indexed by ModflowPackage, so the order must match that enum.
    static const char *captions[kModflowPackageCount]
        = { "BAS (Basic Grid)", "BCF3 (Block-centered flow)", "WEL (Wells)", "RIV (Rivers)", "DRN (Drains)",
              "RCH (Recharge)", "PCG2 (Solver)", "OC (Output Control)" };
    return QString::fromLatin1(captions[package]);
}

QString ModflowOptions::extension(int package)
{
    static const char *extensions[kModflowPackageCount]
        = { ".bas", ".bcf", ".wel", ".riv", ".drn", ".rch", ".pcg", ".oc" };
    return QString::fromLatin1(extensions[package]);
}

void ModflowOptions::load(const QString &runFolder, const QString &runBaseName)
{
    units = { QStringLiteral("1"), QStringLiteral("7"), QStringLiteral("21"), QStringLiteral("14"),
        QStringLiteral("13"), QStringLiteral("18"), QStringLiteral("15"), QStringLiteral("22") };
    outputPath = runFolder;
    baseName = runBaseName;
    rebuildFileNames();
    packages.fill(true);
}

void ModflowOptions::rebuildFileNames()
{
    for (int i = 0; i < kModflowPackageCount; ++i)
        fileNames[i] = baseName + extension(i);
}

void ModflowOptions::setOutputPath(const QString &folder)
{
    // The names hold no folder, yet they are rebuilt here too, which discards hand-edited ones.
    outputPath = folder;
    rebuildFileNames();
}

void ModflowOptions::setBaseName(const QString &name)
{
    baseName = name;
    rebuildFileNames();
}

void ModflowOptions::browseChose(const QString &path)
{
    const QFileInfo file(path);
    QString folder = file.absolutePath();
    // A root folder's path already ends in a slash and must not get a second.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    outputPath = folder;
    baseName = file.fileName();
    rebuildFileNames();
}

int ModflowOptions::unit(int package) const
{
    if (!packages[package])
        return 0;
    // The unchecked test comes first, so an unchecked BAS still gives 0; its unit box is never
    // read.
    if (package == PkgBas)
        return 1;
    double value = 0;
    try {
        value = leadingNumber(units[package]);
    } catch (const QuarnError &) {
        return 0;
    }
    if (!std::isfinite(value))
        return 0;
    // The range is tested after rounding: 0.5 becomes 0 and is refused, 1.5 becomes 2, 999.5
    // becomes 1000 and is refused.
    const double rounded = roundHalfEven(value);
    return rounded >= 1 && rounded <= 999 ? int(rounded) : 0;
}

QString ModflowOptions::filePath(int package) const
{
    return QDir(outputPath).filePath(fileNames[package]);
}

void packageOptionsClick(Prompter &prompter)
{
    prompter.message(QStringLiteral("No package options are available at this time"), MsgButtons::Ok,
        MsgIcon::Exclamation, QStringLiteral("Not yet implemented"));
}

} // namespace quarn
