/*
 * Binds the open project database to the values of the settings dialog and writes them back when
 * the user accepts. setDBName() comes first: it keeps the database pointer and the fallback
 * folder, repairs the base-map paths, then loads the Project row. From then on the dialog edits
 * only the members, until ok() stores them in a transaction or cancel() reads the row again. The
 * run-file folder ends in "/" in memory but is stored without it.
 */
#include "settings/ProjectSettings.h"

#include "solver/run/RunBaseName.h"
#include "base/FailureReport.h"
#include "base/PathHelpers.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "base/Prompter.h"

#include <QDir>
#include <QFileInfo>

namespace quarn {

namespace {

// Must not be given an empty folder: the result would be "/", the root. setBasePath() handles that
// case before calling.
QString folderWithSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// A folder as the Project row stores it: without its trailing "/" (the root
// stays "/").
QString storedFolder(QString folder)
{
    // The size test keeps one character, so "/a/b//" becomes "/a/b" while "/" stays "/".
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

} // namespace

QString ProjectSettings::initialCaption()
{
    return QStringLiteral("Project Settings") + QString(56, u' ') + QStringLiteral("(F1 for Help)");
}

QString ProjectSettings::notAccessibleTitle()
{
    return QStringLiteral("Please Note");
}

QString ProjectSettings::notAccessibleText()
{
    return QStringLiteral("The directories specified in the project file are not accessible.\r"
                          "the files may have been moved. The project drive has been changed\r"
                          "to the current directory.  Use the Project/Basemap Settings \r"
                          "command to change this.");
}

QString ProjectSettings::missingBaseMapTitle()
{
    return QStringLiteral("Can't Open BBM Basemap File");
}

QString ProjectSettings::missingBaseMapText(const QString &mapName)
{
    return QStringLiteral("QUARN cannot load the project because the BBM basemap file\r\r     ") + mapName
        + QStringLiteral("\r\rwas not found at its specified location.  It is possible that the file has\r"
                         "been moved from its original location.  Would you like to locate the file?\r\r"
                         "If you press No, the basemap file will be removed from the project.\r\r"
                         "NOTE: You may click No and reselect all the BBM files at once in\r"
                         "Project Settings in the Project menu after the project has been opened.");
}

QString ProjectSettings::badFolderTitle()
{
    return QStringLiteral("Bad Entry");
}

QString ProjectSettings::badFolderText(const QString &folder)
{
    return QStringLiteral("The folder for the intermediate model files does not exist:\r") + folder;
}

QString ProjectSettings::unitCaption(bool meters)
{
    return meters ? QStringLiteral("Meters") : QStringLiteral("Feet");
}

void ProjectSettings::setBasePath(const QString &folder)
{
    // An empty folder stays empty, which ok() then refuses, instead of turning into the root
    // folder.
    mBasePath = folder.isEmpty() ? QString() : folderWithSlash(folder);
}

QString ProjectSettings::dbName() const
{
    return mDb ? mDb->path() : QString();
}

// The order matters. Relocation may delete rows from Basemaps, so the maps are counted afterwards:
// a project whose only map the user gives up ends with NoBaseMaps. The reload flag is cleared
// last, so an exception in an earlier step leaves it as it was.
void ProjectSettings::setDBName(Database &db, Prompter &prompter, const QString &currentFolder)
{
    mDb = &db;
    // Kept because cancel() reads the row again later and needs the same fallback folder.
    mCurrentFolder = currentFolder;
    relocateBaseMaps(prompter);
    const int maps = db.scalar(QStringLiteral("select count(*) from Basemaps")).toInt();
    mResult = maps > 0 ? Ok : NoBaseMaps;
    readProjectRow(&prompter, currentFolder);
    mReload = false;
}

// Takes each listed map through three stages: the stored path, then the same file name in the
// project's folder, then the user. The row is left alone, given the new path, or deleted.
void ProjectSettings::relocateBaseMaps(Prompter &prompter)
{
    Database &db = openProject(mDb);
    Recordset rs = db.openTable(QStringLiteral("Basemaps"));
    const QString projectFolder = GetPathFromFile(db.path());
    // Holds the preselected button of the next question. After a No it is the second button, so a
    // user giving up several maps can keep confirming; a Yes sets it back to the first.
    int defaultButton = 1;
    while (!rs.isEof()) {
        const QString mapName = rs.value(QStringLiteral("MapName")).toString();
        if (FileExists(mapName)) {
            rs.moveNext();
            continue;
        }
        const QString name = GetNameFromFile(mapName);
        // Without the test for an empty folder the bare name would be looked up in the working
        // directory. A map found here is relinked without a question.
        if (!projectFolder.isEmpty() && QFileInfo(projectFolder + name).isFile()) {
            rs.edit();
            rs.setValue(QStringLiteral("MapName"), projectFolder + name);
            rs.update();
            rs.moveNext();
            continue;
        }
        const MsgAnswer answer = prompter.message(missingBaseMapText(mapName), MsgButtons::YesNo,
                                                  MsgIcon::Exclamation, missingBaseMapTitle(), defaultButton);
        if (answer != MsgAnswer::Yes) {
            defaultButton = 2;
            rs.delete_();
            rs.moveNext();
            continue;
        }
        defaultButton = 1;
        FileDialogRequest request;
        request.title = QStringLiteral("Select Basemap File");
        // Maps usually travel with their project: look there first, never in
        // whatever folder the program happened to start in.
        request.startFolder = projectFolder;
        // The file name serves as both the label and the pattern of the filter.
        request.filter = name + QLatin1Char('|') + name;
        const QString chosen = prompter.openFile(request);
        // The record does not advance here, so cancelling the file dialog leads back to the
        // question. Only a chosen file or a No gets past this map.
        if (chosen.isEmpty())
            continue; // the question comes again for the same map
        rs.edit();
        rs.setValue(QStringLiteral("MapName"), chosen);
        rs.update();
        rs.moveNext();
    }
}

// A null prompter suppresses the notice about an inaccessible folder; cancel() uses that. With no
// Project row the members keep their values.
void ProjectSettings::readProjectRow(Prompter *prompter, const QString &currentFolder)
{
    Database &db = openProject(mDb);
    Recordset rs = db.openRecordset(
        QStringLiteral("select QuarnBaseName, QuarnBasePath, Description from Project"));
    if (rs.isEof())
        return;
    mBaseName = rs.value(0).toString();
    mDescription = rs.value(2).toString();
    const QString stored = rs.value(1).toString();
    // Tested before the folder check, so the marker "-1" selects the current folder without a
    // notice.
    if (stored == QLatin1String("-1")) {
        setBasePath(currentFolder);
    } else if (!stored.isEmpty() && QFileInfo(stored).isDir()) {
        setBasePath(stored);
    } else {
        // An empty stored path lands here too. The replacement folder is held in memory only; the
        // row changes when ok() stores it.
        if (prompter)
            prompter->message(notAccessibleText(), MsgButtons::Ok, MsgIcon::Exclamation, notAccessibleTitle());
        setBasePath(currentFolder);
    }
}

bool ProjectSettings::ok(Prompter &prompter)
{
    // The trimmed name stays in the member even if a check below refuses the entries.
    mBaseName = mBaseName.trimmed();
    if (!isValidRunBaseName(mBaseName)) {
        prompter.message(badBaseNameText(), MsgButtons::Ok, MsgIcon::Exclamation, badBaseNameTitle());
        return false;
    }
    if (mBasePath.isEmpty() || !QFileInfo(mBasePath).isDir()) {
        prompter.message(badFolderText(mBasePath), MsgButtons::Ok, MsgIcon::Exclamation, badFolderTitle());
        return false;
    }
    // The statement has no where clause, so it needs no key for the Project row. An exception
    // inside the block skips the commit, and result() then keeps its earlier value.
    const bool stored = trapFailures(prompter, QStringLiteral("ProjectSettings.OK_Click"), FailureForm::Long, [&] {
        Database &db = openProject(mDb);
        Transaction tx(db);
        // The field refuses the empty text: an emptied box stores no description.
        db.execute(QStringLiteral("update Project set Description = ?, QuarnBaseName = ?, QuarnBasePath = ?"),
                   {mDescription.isEmpty() ? QVariant() : QVariant(mDescription), mBaseName,
                    storedFolder(mBasePath)});
        tx.commit();
    });
    if (!stored)
        return false;
    mResult = Ok;
    return true;
}

void ProjectSettings::cancel()
{
    // Set before the read, so the result is Cancelled even when the row cannot be read.
    mResult = Cancelled;
    try {
        readProjectRow(nullptr, mCurrentFolder);
    } catch (const QuarnError &) {
        // The controls keep what they hold; the dialog stays usable.
    }
}

} // namespace quarn
