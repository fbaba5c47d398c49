#include "modflow/packages/MakeModflowFiles.h"

#include "base/NumberFormat.h"
#include "base/Prompter.h"
#include "modflow/extract/ExtractGrid.h"
#include "modflow/packages/ModflowOptions.h"
#include "modflow/packages/PackageFiles.h"

#include <QFile>

namespace quarn {

namespace {

const char *const kNames[kModflowPackageCount] = { "BAS", "BCF", "WEL", "RIV", "DRN", "RCH", "PCG", "OC" };

QString ioErrorText(int number, const char *package)
{
    return QStringLiteral("I/O Error ") + strNumber(number) + QStringLiteral(" encountered writing ")
        + QString::fromLatin1(package) + QStringLiteral(" file");
}

void writePackage(
    int package, const ExtractGrid &grid, const ModflowOptions &options, const PackageContext &context)
{
    const QString path = options.filePath(package);
    switch (package) {
    case PkgBas:
        writePackageFile(path, basFileText(grid, options, context.versionId));
        break;
    case PkgBcf:
        writePackageFile(path, bcfFileText(grid, options, context.aquiferTop));
        break;
    case PkgWel:
        writePackageFile(path, welFileText(grid));
        break;
    case PkgRiv: {
        const QString check = riverCheckFileName(path);
        if (check.isEmpty())
            throw QuarnError(52, QStringLiteral("Bad file name or number"));
        const RiverFiles files = rivFileTexts(grid);
        writePackageFile(path, files.riv);
        writePackageFile(check, files.ckr);
        break;
    }
    case PkgDrn:
        writePackageFile(path, drnFileText(grid));
        break;
    case PkgRch:
        writePackageFile(path, rchFileText(grid, options.RCH_LU()));
        break;
    case PkgPcg:
        writePackageFile(path, pcgFileText());
        break;
    case PkgOc:
        writePackageFile(path, ocFileText());
        break;
    }
}

} // namespace

void MakeModflowFiles(const ExtractGrid &grid, const ModflowOptions &options, const PackageContext &context,
    Prompter &prompter, const std::function<void(const QString &)> &caption, const QString &previousCaption)
{
    const auto setCaption = [&caption](const QString &text) {
        if (caption)
            caption(text);
    };
    for (int package = 0; package < kModflowPackageCount; ++package) {
        const QString name = QString::fromLatin1(kNames[package]);
        if (options.unit(package) <= 0) {
            setCaption(QStringLiteral("Skipping ") + name + QStringLiteral(" file"));
            continue;
        }
        setCaption(QStringLiteral("Writing ") + name + QStringLiteral(" file"));
        try {
            writePackage(package, grid, options, context);
        } catch (const VcontRefusal &refusal) {
            prompter.message(refusal.description() + QStringLiteral("\rThe BCF file was not written."),
                MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Error"));
        } catch (const QuarnError &error) {
            prompter.message(ioErrorText(error.number(), kNames[package]), MsgButtons::Ok,
                MsgIcon::Exclamation, QStringLiteral("Error"));
        } catch (const std::bad_alloc &) {
            prompter.message(ioErrorText(7, kNames[package]), MsgButtons::Ok, MsgIcon::Exclamation,
                QStringLiteral("Error"));
        }
    }
    setCaption(previousCaption);
}

} // namespace quarn
