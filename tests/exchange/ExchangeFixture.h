/*
 * Gives a test a temporary folder with a fresh project database in it, and doubles for the busy
 * box and the shell that write down what is asked of them. SetUp makes the folder and the first
 * project; a test then scripts the prompter, runs a command or reader, and compares tables, files
 * or recorded events as text. The current project is one pointer that the host refers to, so
 * opening another project moves db() and the host together. Earlier projects stay open until the
 * fixture is destroyed.
 */
#pragma once

// A new project made as the program makes it, open on one connection, a
// scripted Prompter, a busy box that records its calls and an exchange host
// that records what the commands ask of the shell; helpers that place
// elements and read the tables back as text.

#include "base/BusyBox.h"
#include "base/BusyView.h"
#include "base/CodePage1252.h"
#include "db/Database.h"
#include "db/NewDatabase.h"
#include "elements/VertexRecords.h"
#include "exchange/ExchangeHost.h"

#include "ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

// googletest finds this printer by argument-dependent lookup, so it has to stand in the global
// namespace, where QString lives, and not in quarn::test. A failed comparison then shows the text
// in quotes.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace quarn::test {

class RecordingBusyView : public BusyView
{
public:
    void showBusy(const QString &text, int) override { calls << QStringLiteral("show ") + text; }
    void hideBusy() override { calls << QStringLiteral("hide"); }
    QStringList calls;
};

class FakeExchangeHost : public ExchangeHost
{
public:
    FakeExchangeHost(Database *&db, Prompter &prompter, BusyBox &busy) : mDb(db), mPrompter(prompter), mBusy(busy) {}

    Database &database() override { return *mDb; }
    Prompter &prompter() override { return mPrompter; }
    BusyBox &busyBox() override { return mBusy; }
    // A folder recorded for the entry wins over startFolder, and the answer is kept in last, which
    // lastDefaultDirectory returns. Recording a folder leaves last alone; it changes at the next
    // read.
    QString readDefaultFolder(const QString &entry) override
    {
        last = folders.value(entry, startFolder);
        return last;
    }
    void recordDefaultFolder(const QString &entry, const QString &folder) override { folders[entry] = folder; }
    QString lastDefaultDirectory() override { return last.isEmpty() ? startFolder : last; }
    QString runFolder() override { return runFiles; }
    QString programFolder() override { return program; }
    bool validSolution() override { return solution; }
    QString aquiferBaseText() override { return baseText; }
    QString aquiferThicknessText() override { return thicknessText; }
    void reloadModelSettings() override { events << QStringLiteral("reload settings"); }
    void setItemEnabled(const QString &key, bool enabled) override
    {
        events << (enabled ? QStringLiteral("enable ") : QStringLiteral("disable ")) + key;
    }
    void setItemChecked(const QString &key, bool checked) override
    {
        events << (checked ? QStringLiteral("check ") : QStringLiteral("uncheck ")) + key;
    }
    void setEditorGrid(bool show, double spacing) override
    {
        events << QStringLiteral("grid %1 %2").arg(show ? 1 : 0).arg(spacing);
    }
    void invalidateSolution(bool message, bool redraw) override
    {
        events << QStringLiteral("invalidate %1 %2").arg(message ? 1 : 0).arg(redraw ? 1 : 0);
    }
    void zoomExtents() override { events << QStringLiteral("zoom extents"); }
    void redrawMap() override { events << QStringLiteral("redraw"); }
    void showTextFile(const QString &path) override { events << QStringLiteral("view ") + path; }

    QHash<QString, QString> folders;
    QString startFolder;
    QString last;
    QString runFiles;
    QString program = QStringLiteral(QUARN_BIN_DIR) + QLatin1Char('/');
    bool solution = false;
    QString baseText = QStringLiteral("0");
    QString thicknessText = QStringLiteral("100");
    QStringList events;

private:
    // A reference to the fixture's pointer, not to a database: the pointer is still null when the
    // host is built, and openNewProject changes it later.
    Database *&mDb;
    Prompter &mPrompter;
    BusyBox &mBusy;
};

class ExchangeFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mDir.isValid());
        // Must be set, with its closing slash, before openNewProject, which puts the file name
        // straight behind it.
        mFolder = mDir.path() + QLatin1Char('/');
        openNewProject(QStringLiteral("model.qrn"));
        host.startFolder = mFolder;
        host.runFiles = mFolder;
    }

    // A new project beside the first (for imports "into a new project");
    // the fixture's db and host then work on it.
    void openNewProject(const QString &name, const NewDatabaseSettings &settings = {})
    {
        const QString file = mFolder + name;
        createProjectDatabase(file, settings);
        // The unique_ptr keeps a Database at its address when the vector grows, so a reference
        // taken before a second project is opened stays valid.
        mProjects.push_back(std::make_unique<Database>(Database::open(file)));
        mDbPointer = mProjects.back().get();
    }
    Database &db() { return *mDbPointer; }

    QString path(const QString &name) const { return mFolder + name; }
    // Replaces a file of the same name, which lets a loop reuse one name for its cases. The QFile
    // closes as the function returns, so a reader called next finds the bytes. A failed ASSERT
    // leaves this helper, not the calling test.
    void writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Lines joined with CR LF, each line ended by it.
    static QByteArray crlf(const QStringList &lines)
    {
        QByteArray bytes;
        for (const QString &line : lines)
            bytes += toCp1252(line) + "\r\n";
        return bytes;
    }
    QByteArray readFile(const QString &fullPath)
    {
        QFile file(fullPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QString expectedFile(const QString &name)
    {
        QFile file(QStringLiteral(QUARN_TEST_DATA_DIR) + QStringLiteral("/exchange/") + name);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Every row of a query, each as its values joined by "|".
    QStringList rows(const QString &sql, const QVariantList &params = {})
    {
        QStringList out;
        Recordset set = db().openRecordset(sql, params);
        for (; !set.isEof(); set.moveNext()) {
            QStringList values;
            for (int i = 0; i < set.fieldCount(); ++i) {
                const QVariant v = set.value(i);
                // A null becomes a word so that it differs from an empty text. Doubles get 15
                // significant digits, which hides noise in the last bits: 0.1 + 0.2 prints as 0.3.
                if (v.isNull())
                    values << QStringLiteral("NULL");
                else if (v.typeId() == QMetaType::Double)
                    values << QString::number(v.toDouble(), 'g', 15);
                else
                    values << v.toString();
            }
            out << values.join(QLatin1Char('|'));
        }
        return out;
    }
    int count(const QString &table) { return db().scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt(); }

    // Everything an import may touch, to prove that a refused one left it as it was.
    QStringList snapshot()
    {
        // The table's name goes in ahead of its rows, so a row that moved between neighbouring
        // tables would still show as a difference.
        QStringList all;
        for (const char *table : {"Polygons", "Vertices", "LinesinkStrings", "Domains", "Inhomogeneities",
                                  "NoFlowStrings", "Wells", "TestPoints", "TextLabels", "Model"})
            all << QString::fromLatin1(table) << rows(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(table));
        return all;
    }

    // Elements placed as the entry commands place them.
    int addPolygon(bool closed, const QList<MapPoint> &points, int firstSeq = 1)
    {
        const int pid = ElemAddPolygon(db(), closed);
        std::int32_t unused = 0;
        // Seq steps by 100 from firstSeq: three points get 1, 101 and 201. Tests rely on these
        // numbers where a solver label names a vertex.
        int seq = firstSeq;
        for (const MapPoint &p : points) {
            ElemAddVertex(db(), p.X, p.Y, pid, seq, unused, prompter);
            seq += 100;
        }
        return pid;
    }
    int addDomain(const QString &label, const QList<MapPoint> &ring, bool farField = false, bool nearFieldHU = true,
                  int color = 255)
    {
        const int pid = addPolygon(true, ring);
        db().execute(QStringLiteral("INSERT INTO Domains (Label, PID, Color, FarFieldBoundary, NearFieldHU) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     {label, pid, color, farField, nearFieldHU});
        return pid;
    }
    // Corners run counter-clockwise from the lower left and the first is not repeated: square(0,
    // 0, 10) gives (0,0), (10,0), (10,10), (0,10).
    static QList<MapPoint> square(double x0, double y0, double size)
    {
        return {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
    }

    // The order of these members matters. The folder comes first and so is removed last, after the
    // databases in it are closed; busy needs busyView and prompter, and host needs the pointer,
    // prompter and busy.
    QTemporaryDir mDir;
    QString mFolder;
    ScriptedPrompter prompter;
    RecordingBusyView busyView;
    BusyBox busy{busyView, prompter};
    std::vector<std::unique_ptr<Database>> mProjects;
    Database *mDbPointer = nullptr;
    FakeExchangeHost host{mDbPointer, prompter, busy};
};

} // namespace quarn::test
