#include "app/project/SetRecovery.h"

#include "base/Prompter.h"
#include "export/shapefile/ShapefileStage.h"
#include "modflow/packages/PackageSet.h"
#include "platform/SetFolders.h"

#include <QDir>
#include <QFileInfo>

namespace quarn {

namespace {

void recoverShapefiles(const QString &folder, Prompter &prompter)
{
    if (!ShapefileStage::recoverInterrupted(folder, &prompter).unfinished)
        forgetSetFolder(SetKind::Shapefile, folder);
}

// A set that cannot be finished is a cause the user can remove (a folder
// closed to writing, something standing in a file's name): told plainly,
// and the folder stays remembered so that the next start, open or write
// tries again.
void recoverModflow(const QString &folder, Prompter &prompter)
{
    try {
        recoverPackageSet(folder);
    } catch (const PackageSetRefusal &refusal) {
        showPackageSetRefusal(prompter, refusal.description());
    } catch (const PackageSetFailure &failure) {
        prompter.message(packageSetFailureText(failure), MsgButtons::Ok, MsgIcon::Exclamation,
                         QStringLiteral("Error"));
        return;
    }
    forgetSetFolder(SetKind::Modflow, folder);
}

} // namespace

void showPackageSetRefusal(Prompter &prompter, const QString &text)
{
    prompter.message(text, MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Error"));
}

void recoverSetsIn(const QStringList &folders, Prompter &prompter)
{
    QStringList done;
    for (const QString &folder : folders) {
        if (folder.isEmpty())
            continue;
        const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
        if (done.contains(clean) || !QFileInfo(clean).isDir())
            continue;
        done << clean;
        recoverShapefiles(clean, prompter);
        recoverModflow(clean, prompter);
    }
}

void recoverRememberedSets(Prompter &prompter)
{
    for (const QString &folder : rememberedSetFolders(SetKind::Shapefile))
        if (QFileInfo(folder).isDir())
            recoverShapefiles(folder, prompter);
    for (const QString &folder : rememberedSetFolders(SetKind::Modflow)) {
        if (QFileInfo(folder).isDir())
            recoverModflow(folder, prompter);
    }
}

} // namespace quarn
