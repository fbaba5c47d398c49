// How the companion programs put their outputs in place: through one
// temporary name of their own per output ("<output>.part"), which a killed
// run leaves and the next run replaces, never follows; with the permissions
// of the file replaced, or those the user's umask allows; and gunzip and tar
// streaming, so that an input of any size is decompressed or extracted in
// a bounded memory.

#include "CompanionTestSupport.h"

#include "basemaps/GdalSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cpl_vsi.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace quarn;
using namespace quarn::test;

namespace {

class CompanionOutputs : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString file(const QString &name) const { return dir.filePath(name); }
    QString folder() const { return dir.path(); }
    QStringList entries() const { return QDir(folder()).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name); }

    // A gzip file of `megabytes` MB of zeros (a few hundred kilobytes).
    void writeZerosGzip(const QString &path, int megabytes)
    {
        ensureGdalRegistered();
        VSILFILE *gz = VSIFOpenL(("/vsigzip/" + path.toStdString()).c_str(), "wb");
        ASSERT_NE(gz, nullptr);
        const QByteArray zeros(1 << 20, '\0');
        for (int i = 0; i < megabytes; ++i)
            VSIFWriteL(zeros.constData(), 1, std::size_t(zeros.size()), gz);
        VSIFCloseL(gz);
    }

    // A tar archive of one member of `megabytes` MB of zeros, written as a
    // sparse file (a header, a hole and the closing blocks).
    void writeZerosTar(const QString &path, const QByteArray &member, int megabytes)
    {
        QByteArray header(512, '\0');
        header.replace(0, member.size(), member);
        const QByteArray size = QByteArray::number(qint64(megabytes) << 20, 8).rightJustified(11, '0');
        header.replace(124, size.size(), size);
        header[156] = '0';
        header.replace(257, 5, "ustar");
        QFile tar(path);
        ASSERT_TRUE(tar.open(QIODevice::WriteOnly));
        tar.write(header);
        ASSERT_TRUE(tar.resize(512 + (qint64(megabytes) << 20) + 1024));
    }
};

// Runs a program of the build's program folder in folder through the shell,
// with its address space limited to `kilobytes`.
ProgramRun runLimited(const QString &name, const QStringList &arguments, const QString &folder, qint64 kilobytes)
{
    QProcess process;
    QStringList shellArguments = {QStringLiteral("-c"),
                                  QStringLiteral("ulimit -v %1 && exec \"$0\" \"$@\"").arg(kilobytes),
                                  buildProgramFolder() + name};
    shellArguments << arguments;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // OpenBLAS, which GDAL brings in, would reserve a buffer per core at
    // start and wait for threads it cannot start in the limited space.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("OPENBLAS_NUM_THREADS"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("/bin/sh"), shellArguments);
    ProgramRun run;
    if (!process.waitForFinished(120000)) {
        ADD_FAILURE() << name.toStdString() << " did not end";
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromLocal8Bit(process.readAll()).trimmed();
    return run;
}

mode_t permissionsOf(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return mode_t(-1);
    return info.st_mode & 07777;
}

// Sets the process's umask for the programs started meanwhile.
class Umask
{
public:
    explicit Umask(mode_t mask) : mOld(::umask(mask)) {}
    ~Umask() { ::umask(mOld); }

private:
    mode_t mOld;
};

} // namespace

TEST_F(CompanionOutputs, AKilledRunLeavesOneNameWhichTheNextRunReplaces)
{
    // gunzip killed while it writes its output leaves "<output>.part" only;
    // the next run replaces it and ends with the whole file.
    writeZerosGzip(file(QStringLiteral("big.gz")), 150);
    QProcess killed;
    killed.setWorkingDirectory(folder());
    killed.start(buildProgramFolder() + QStringLiteral("gunzip"), {QStringLiteral("big.gz")});
    ASSERT_TRUE(killed.waitForStarted());
    for (int i = 0; i < 2000 && QFileInfo(file(QStringLiteral("big.part"))).size() == 0; ++i)
        QThread::msleep(5);
    killed.kill();
    killed.waitForFinished();
    ASSERT_EQ(entries(), (QStringList{QStringLiteral("big.gz"), QStringLiteral("big.part")}))
        << "the run was to be killed while writing";

    const ProgramRun run = runProgram(QStringLiteral("gunzip"), {QStringLiteral("big.gz")}, folder());
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_EQ(entries(), QStringList{QStringLiteral("big")});
    EXPECT_EQ(QFileInfo(file(QStringLiteral("big"))).size(), qint64(150) << 20);
}

TEST_F(CompanionOutputs, ALeftoverNameIsReplacedNeverFollowed)
{
    // A link under the temporary name (a leftover, or put there by another
    // user of the folder) is removed, and the file it names stays as it was.
    writeBytes(file(QStringLiteral("victim.txt")), "the user's own");
    ASSERT_TRUE(QFile::link(file(QStringLiteral("victim.txt")), file(QStringLiteral("OUT.DLG.part"))));
    writeBytes(file(QStringLiteral("IN.TMP")), QByteArray(80, 'a') + "b");
    ProgramRun run = runProgram(QStringLiteral("splitrec"),
                                {QStringLiteral("80"), QStringLiteral("IN.TMP"), QStringLiteral("OUT.DLG")}, folder());
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_EQ(fileBytes(file(QStringLiteral("OUT.DLG"))), QByteArray(80, 'a') + "\r\nb\r\n");
    EXPECT_EQ(fileBytes(file(QStringLiteral("victim.txt"))), QByteArray("the user's own"));
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("IN.TMP"), QStringLiteral("OUT.DLG"), QStringLiteral("victim.txt")}));

    // A failed run leaves neither its temporary name nor a new output.
    writeBytes(file(QStringLiteral("plain.gz")), "not compressed");
    run = runProgram(QStringLiteral("gunzip"), {QStringLiteral("plain.gz")}, folder());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("IN.TMP"), QStringLiteral("OUT.DLG"), QStringLiteral("plain.gz"),
                                      QStringLiteral("victim.txt")}));
}

TEST_F(CompanionOutputs, AReplacedFileKeepsItsPermissionsAndANewOneFollowsTheUmask)
{
    struct Case
    {
        const char *name;
        mode_t mask;
        int existing; // the old output's permissions, or -1 for none
        mode_t wanted;
    };
    const Case cases[] = {
        {"replaced 0640 under umask 022", 022, 0640, 0640},
        {"replaced 0604 under umask 077", 077, 0604, 0604},
        {"new under umask 022", 022, -1, 0644},
        {"new under umask 077", 077, -1, 0600},
        {"new under umask 002", 002, -1, 0664},
    };
    writeBytes(file(QStringLiteral("IN.TMP")), "cc");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString output = file(QStringLiteral("OUT.DLG"));
        QFile::remove(output);
        if (c.existing >= 0) {
            writeBytes(output, "old");
            ASSERT_EQ(::chmod(QFile::encodeName(output).constData(), mode_t(c.existing)), 0);
        }
        {
            const Umask mask(c.mask);
            const ProgramRun run = runProgram(
                QStringLiteral("splitrec"), {QStringLiteral("80"), QStringLiteral("IN.TMP"), QStringLiteral("OUT.DLG")},
                folder());
            ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
        }
        EXPECT_EQ(fileBytes(output), QByteArray("cc\r\n"));
        EXPECT_EQ(permissionsOf(output), c.wanted);
    }

    // tar's members and gunzip's output alike.
    writeZerosTar(file(QStringLiteral("a.tar")), "member.bin", 1);
    writeZerosGzip(file(QStringLiteral("z.gz")), 1);
    {
        const Umask mask(027);
        ASSERT_EQ(runProgram(QStringLiteral("tar"), {QStringLiteral("xf"), QStringLiteral("a.tar")}, folder()).exitCode, 0);
        ASSERT_EQ(runProgram(QStringLiteral("gunzip"), {QStringLiteral("z.gz")}, folder()).exitCode, 0);
    }
    EXPECT_EQ(permissionsOf(file(QStringLiteral("member.bin"))), mode_t(0640));
    EXPECT_EQ(permissionsOf(file(QStringLiteral("z"))), mode_t(0640));
}

TEST_F(CompanionOutputs, GunzipAndTarStreamWhatTheyWrite)
{
    // Outputs of about the address space the programs are given (their
    // libraries take some 200 MB of it): held whole in memory, they would
    // fail for want of it.
    const int megabytes = 256;
    const qint64 limitKilobytes = 300 * 1024;
    writeZerosGzip(file(QStringLiteral("zeros.gz")), megabytes);
    ProgramRun run = runLimited(QStringLiteral("gunzip"), {QStringLiteral("zeros.gz")}, folder(), limitKilobytes);
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_EQ(QFileInfo(file(QStringLiteral("zeros"))).size(), qint64(megabytes) << 20);
    QFile::remove(file(QStringLiteral("zeros")));

    writeZerosTar(file(QStringLiteral("zeros.tar")), "zeros.bin", megabytes);
    run = runLimited(QStringLiteral("tar"), {QStringLiteral("xvf"), QStringLiteral("zeros.tar")}, folder(),
                     limitKilobytes);
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_EQ(run.output, QStringLiteral("zeros.bin"));
    EXPECT_EQ(QFileInfo(file(QStringLiteral("zeros.bin"))).size(), qint64(megabytes) << 20);
    QFile::remove(file(QStringLiteral("zeros.bin")));
}
