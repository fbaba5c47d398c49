/*
 * Gives each test a program folder inside a temporary directory, filled with links to the built
 * programs and copies of their data files, and points the program-folder override at it until the
 * test ends. Replacing or removing a program there leaves the built one alone.
 */
#include "BaseMapToolsSupport.h"

#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>

namespace quarn::test {

void BaseMapTools::SetUp()
{
    ASSERT_TRUE(mDir.isValid());
    ASSERT_TRUE(QDir(mDir.path()).mkpath(QStringLiteral("prog")));
    const QString bin = QStringLiteral(QUARN_BIN_DIR) + QLatin1Char('/');
    for (const char *name : {"shpconv", "cadconv", "maptodxf", "mapreproj", "imgreproj", "lgconv", "splitrec",
                             "gunzip", "tar", "sdts2dlg", "lgbuild"})
        linkProgram(QLatin1String(name));
    for (const char *data : {"NAD27SP", "NAD83SP", "ADINIT.DAT"})
        ASSERT_TRUE(QFile::copy(bin + QLatin1String(data), programs() + QLatin1String(data)));
    setProgramFolderOverride(programs());
}

void BaseMapTools::TearDown()
{
    setProgramFolderOverride(QString());
}

void BaseMapTools::linkProgram(const QString &name)
{
    const QString bin = QStringLiteral(QUARN_BIN_DIR) + QLatin1Char('/');
    QFile::remove(programs() + name);
    ASSERT_TRUE(QFile::link(bin + name, programs() + name)) << name.toStdString();
}

void BaseMapTools::writeStandIn(const QString &name, const QString &script)
{
    // Without this removal, opening the file would follow the link and write the script over the
    // built program.
    QFile::remove(programs() + name);
    QFile f(programs() + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n" + script.toUtf8() + "\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void BaseMapTools::removeProgram(const QString &name)
{
    QFile::remove(programs() + name);
}

} // namespace quarn::test
