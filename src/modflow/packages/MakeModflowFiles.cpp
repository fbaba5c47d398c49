#include "modflow/packages/MakeModflowFiles.h"

#include "base/FileReplace.h"
#include "base/NumberFormat.h"
#include "base/Prompter.h"
#include "modflow/extract/ExtractGrid.h"
#include "modflow/packages/ModflowOptions.h"
#include "modflow/packages/PackageFiles.h"
#include "modflow/packages/PackageSet.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <vector>

namespace quarn {

namespace {

const char *const kNames[kModflowPackageCount] = { "BAS", "BCF", "WEL", "RIV", "DRN", "RCH", "PCG", "OC" };

QString ioErrorText(int number, const char *package)
{
    return QStringLiteral("I/O Error ") + strNumber(number) + QStringLiteral(" encountered writing ")
        + QString::fromLatin1(package) + QStringLiteral(" file");
}

struct PackageFile
{
    QString path;
    QByteArray text;
};

// The files of one package, the RIV file with its check file.
std::vector<PackageFile> packageFiles(
    int package, const ExtractGrid &grid, const ModflowOptions &options, const PackageContext &context)
{
    const QString path = options.filePath(package);
    switch (package) {
    case PkgBas:
        return { { path, basFileText(grid, options, context.versionId) } };
    case PkgBcf:
        return { { path, bcfFileText(grid, options, context.aquiferTop) } };
    case PkgWel:
        return { { path, welFileText(grid) } };
    case PkgRiv: {
        const QString check = riverCheckFileName(path);
        if (check.isEmpty())
            throw QuarnError(52, QStringLiteral("Bad file name or number"));
        RiverFiles files = rivFileTexts(grid);
        return { { path, std::move(files.riv) }, { check, std::move(files.ckr) } };
    }
    case PkgDrn:
        return { { path, drnFileText(grid) } };
    case PkgRch:
        return { { path, rchFileText(grid, options.RCH_LU()) } };
    case PkgPcg:
        return { { path, pcgFileText() } };
    case PkgOc:
        return { { path, ocFileText() } };
    }
    return {};
}

} // namespace

void MakeModflowFiles(const ExtractGrid &grid, const ModflowOptions &options, const PackageContext &context,
    Prompter &prompter, const std::function<void(const QString &)> &caption, const QString &previousCaption)
{
    const auto setCaption = [&caption](const QString &text) {
        if (caption)
            caption(text);
    };
    const auto ioError = [&prompter](int number, int package) {
        prompter.message(ioErrorText(number, kNames[package]), MsgButtons::Ok, MsgIcon::Exclamation,
            QStringLiteral("Error"));
    };
    const QString folder = QDir(options.outputPath).absolutePath() + QLatin1Char('/');
    // What a write stopped part-way left in the folder is finished or undone
    // before anything new is staged there.
    try {
        recoverPackageSet(folder);
    } catch (const PackageSetRefusal &refusal) {
        // The plan stays as it is: a new set's plan would replace it.
        prompter.message(refusal.description() + QStringLiteral("\rNo MODFLOW files were written."), MsgButtons::Ok,
            MsgIcon::Exclamation, QStringLiteral("Error"));
        setCaption(previousCaption);
        return;
    } catch (const PackageSetFailure &failure) {
        ioError(failure.number(), PkgBas);
        setCaption(previousCaption);
        return;
    }
    // The set goes in place whole, after every package is staged.  Its plan
    // may name only the base name with the extract's extensions in this
    // folder; a file named otherwise in the dialog (by hand, or in another
    // folder) is written on its own, whole or not at all.
    PackageSet set(folder);
    const auto inSet = [&options](const QString &name) { return isPackageSetName(name, options.baseName); };
    QStringList droppedAlone;
    QHash<QString, int> packageOf;
    for (int package = 0; package < kModflowPackageCount; ++package) {
        const QString name = QString::fromLatin1(kNames[package]);
        if (options.unit(package) <= 0) {
            setCaption(QStringLiteral("Skipping ") + name + QStringLiteral(" file"));
            continue;
        }
        setCaption(QStringLiteral("Writing ") + name + QStringLiteral(" file"));
        // The package's files not staged when it fails: their old files
        // would otherwise stand beside the new set.
        QStringList unstaged;
        const QString riverCheck
            = package == PkgRiv ? riverCheckFileName(options.filePath(package)) : QString();
        for (const QString &path : { options.filePath(package), riverCheck })
            if (!path.isEmpty())
                unstaged << QDir(folder).relativeFilePath(path);
        const auto dropUnstaged = [&] {
            for (const QString &file : std::as_const(unstaged)) {
                if (inSet(file))
                    set.drop(file);
                else
                    droppedAlone << file;
            }
        };
        try {
            for (const PackageFile &file : packageFiles(package, grid, options, context)) {
                const QString name = QDir(folder).relativeFilePath(file.path);
                packageOf.insert(name, package);
                if (inSet(name))
                    set.stage(name, file.text);
                else if (!writeFileReplacing(file.path, file.text))
                    throw PackageSetFailure(folder, name);
                unstaged.removeAll(name);
            }
        } catch (const VcontRefusal &refusal) {
            dropUnstaged();
            prompter.message(refusal.description() + QStringLiteral("\rThe BCF file was not written."),
                MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Error"));
        } catch (const QuarnError &error) {
            dropUnstaged();
            ioError(error.number(), package);
        } catch (const std::bad_alloc &) {
            dropUnstaged();
            ioError(7, package);
        }
    }
    try {
        set.commit();
    } catch (const PackageSetFailure &failure) {
        ioError(failure.number(), packageOf.value(failure.name, PkgBas));
    }
    // Named in the dialog, not read from a file.
    for (const QString &name : std::as_const(droppedAlone))
        QFile::remove(folder + name);
    setCaption(previousCaption);
}

} // namespace quarn
