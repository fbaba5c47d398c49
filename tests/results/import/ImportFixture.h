/*
 * SetUp makes a new project database for each test, opens it and fills the import request. A test
 * then seeds rows, writes the extract with writeExtract, calls runImport and reads the outcome
 * with value or snapshot. Seeding, import and checks all use the same open database, mDb, which
 * the request holds by pointer. Busy calls and invalidations are logged as text, in the order they
 * come.
 */
#pragma once

// A project database in a temporary folder, with result rows seeded the way
// the solver-input writer seeds them, and an extract file beside it.

#include "ScriptedPrompter.h"

#include "base/BusyBox.h"
#include "db/Database.h"
#include "db/NewDatabase.h"
#include "base/BusyView.h"
#include "base/QuarnError.h"
#include "results/import/ResultImport.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarn::test {

// Stands in for the screen and logs each call, so a test can check the texts shown and that a show
// is followed by a hide.
class RecordingBusy : public BusyView
{
public:
    void showBusy(const QString &text, int widthTwips) override
    {
        calls << QStringLiteral("show %1 %2").arg(text).arg(widthTwips);
    }
    void hideBusy() override { calls << QStringLiteral("hide"); }
    QStringList calls;
};

// Flags of a line-sink string.
struct StringFlags
{
    // By default a string is head specified and nothing else, so a test names only the flags it
    // changes.
    int headSpecified = 1;
    int farfield = 0, drain = 0, gallery = 0, lake = 0, routing = 0;
};

class ImportFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without the folder nothing below can work. A fatal failure in SetUp also keeps the test
        // body from running.
        ASSERT_TRUE(mDir.isValid());
        mDbPath = mDir.filePath(QStringLiteral("project.qrn"));
        createProjectDatabase(mDbPath);
        mDb = Database::open(mDbPath);
        mRequest.database = &mDb;
        mRequest.solutionFolder = mDir.path();
        // This name and the solution folder must lead to the file that writeExtract makes,
        // run.xtr.
        mRequest.solutionName = QStringLiteral("run");
        // With factor 1 and this origin a model point (10, 20) becomes (1010, 2020), so a
        // coordinate stored without conversion is easy to see.
        mRequest.toWorld = ModelFrame{1.0, MapPoint{1000.0, 2000.0}};
    }

    void writeExtract(const QByteArray &content)
    {
        // The file is opened without text mode, so the bytes and line ends are written just as the
        // test gives them. A second call replaces the content, and the file is closed on return,
        // before an import can read it.
        QFile file(mDir.filePath(QStringLiteral("run.xtr")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    void seedWell(const QString &label, const QString &quarnLabel, double specifiedHead = 0.0)
    {
        mDb.execute(QStringLiteral("INSERT INTO WLResults (Label, QuarnLabel, X, Y, Radius, SpecifiedHead, "
                                   "Discharge, Head) VALUES (?, ?, 0, 0, 0, ?, 0, 0)"),
                    {label, quarnLabel, specifiedHead});
    }

    // Every value the import may leave alone is set to something it would never write.
    void seedLineSink(const QString &label, const QString &quarnLabel)
    {
        // The values from CalculatedHead to Error run from -1 to -7, one for each column, so a
        // wrong value also tells which column it came from. The coordinates and the discharge
        // start at 0.
        mDb.execute(QStringLiteral("INSERT INTO LSResults (Label, QuarnLabel, X1, Y1, X2, Y2, SpecifiedHead, "
                                   "Discharge, CalculatedHead, Width, Resistance, Depth, BaseFlow, "
                                   "OverlandFlow, Error) VALUES (?, ?, 0, 0, 0, 0, -999, 0, -1, -2, -3, "
                                   "-4, -5, -6, -7)"),
                    {label, quarnLabel});
    }

    void seedSide(const QString &label, const QString &quarnLabel)
    {
        // The six polygon properties start at -1 and the values of the side itself at 0, so a test
        // can see whether each group was written.
        mDb.execute(QStringLiteral("INSERT INTO INResults (Label, QuarnLabel, Conductivity, BottomElev, "
                                   "ExtractRate, Porosity, DomainArea, AvgPotJump, X1, Y1, XC, YC, "
                                   "StrPotJumpNode, ParabStrPotJump, RealStrExtrNode, ImagStrExtrNode, "
                                   "RealStrExtrCntr) VALUES (?, ?, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, "
                                   "0, 0, 0, 0)"),
                    {label, quarnLabel});
    }

    void seedSegment(const QString &label, const QString &quarnLabel)
    {
        // As for the sides: the four barrier properties start at -1, the segment's own values at
        // 0.
        mDb.execute(QStringLiteral("INSERT INTO NFResults (Label, QuarnLabel, Conductivity, Width, Porosity, "
                                   "WallBottomElev, X1, Y1, XC, YC, StrPotJumpNode, ParabStrPotJump, "
                                   "DeltaFlowCntr, DeltaFlowNode) VALUES (?, ?, -1, -1, -1, -1, 0, 0, 0, "
                                   "0, 0, 0, 0, 0)"),
                    {label, quarnLabel});
    }

    void addString(int pid, const QString &label, const StringFlags &flags = {})
    {
        mDb.execute(QStringLiteral("INSERT INTO LinesinkStrings (PID, Label, HeadSpecified, Farfield, Drain, "
                                   "Gallery, Lake, Routing) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {pid, label, flags.headSpecified, flags.farfield, flags.drain, flags.gallery, flags.lake,
                     flags.routing});
    }

    // A test point needs two rows tied by the same vid, since its position is stored in Vertices
    // and the observed values in TestPoints.
    void addTestPoint(int vid, const QString &label, const QString &type, double obsHead, double obsFlow,
                      double x, double y)
    {
        mDb.execute(QStringLiteral("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (?, -1, 0, ?, ?)"),
                    {vid, x, y});
        mDb.execute(QStringLiteral("INSERT INTO TestPoints (VID, ObsHead, ObsStreamFlow, Label, Type) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                    {vid, obsHead, obsFlow, label, type});
    }

    // One field of the first row whose key column equals key.
    QVariant value(const QString &table, const QString &keyField, const QVariant &key, const QString &field)
    {
        // Table and column names cannot be bound as parameters, so they are put into the SQL text;
        // only the key is bound. The rowid order makes the choice definite when several rows have
        // the same key.
        return mDb.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY rowid LIMIT 1")
                              .arg(field, table, keyField),
                          {key});
    }

    // Every row of the six result tables, as text, to prove they did not change.
    QString snapshot()
    {
        QString text;
        for (const char *table : {"WLResults", "LSResults", "INResults", "NFResults", "TPResults", "FIResults"}) {
            // The fixed row order makes two snapshots of unchanged tables equal as text, so a
            // plain string comparison is enough.
            Recordset rows = mDb.openRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(table)));
            text += QLatin1String(table) + QLatin1Char('\n');
            for (; !rows.isEof(); rows.moveNext()) {
                for (int i = 0; i < rows.fieldCount(); ++i)
                    text += rows.value(i).toString() + QLatin1Char('|');
                text += QLatin1Char('\n');
            }
        }
        return text;
    }

    ResultImportResult runImport(Prompter &prompter)
    {
        // Cleared so that the list holds only the calls of this run. The log in mBusy is not
        // cleared and goes on from run to run.
        mInvalidations.clear();
        return ModelLoadQuarnResults(mRequest, prompter, &mBox, [this](bool message, bool redraw) {
            mInvalidations << QStringLiteral("%1 %2").arg(message).arg(redraw);
        });
    }

    // The order of these members matters. They are destroyed from last to first, so the database
    // object goes before the temporary folder that holds its file is removed.
    QTemporaryDir mDir;
    QString mDbPath;
    Database mDb;
    ResultImportRequest mRequest;
    RecordingBusy mBusy;
    ScriptedPrompter mBusyPrompter; // the busy box reports nothing here
    // Built from the two members above it, which therefore have to be declared first.
    BusyBox mBox{mBusy, mBusyPrompter};
    // One entry for each invalidation call, with the message flag first and the redraw flag
    // second.
    QStringList mInvalidations;
};

} // namespace quarn::test
