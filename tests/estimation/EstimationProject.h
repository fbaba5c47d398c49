#pragma once

// A project for the parameter-estimation tests: a new project database in a
// temporary folder that is also the run-file folder, its one connection, the
// solution state as the main window keeps it, and a model with tagged values
// of every kind (the aquifer's conductivity and base, two inhomogeneities'
// conductivities and recharges, two line-sink strings' resistances; one tag
// shared by two kinds) and test points of all three types.

#include "ScriptedPrompter.h"

#include "db/Database.h"
#include "db/NewDatabase.h"
#include "db/Transaction.h"
#include "settings/ModelParameters.h"
#include "solver/run/SolverSession.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace quarn::test {

// The statements that enter the tagged model into a project at its defaults.
inline QStringList taggedModelStatements()
{
    return {
        "UPDATE Model SET AQBase = -10, AQThickness = '20', AQHydCond = 10, SOLVERIterations = 5, "
        "chkScenarioHydCond = 1, ScenHydCond = 'kaq', chkScenarioBaseElev = 1, ScenBaseElev = 'base'",
        "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (11, -1, 0, 1200, 2250)",
        "INSERT INTO Wells (VID, Label, Head, Radius) VALUES (11, 'Pump', 100, 0.3)",
        "INSERT INTO Polygons (PID, Closed) VALUES (5, 0), (6, 0), (7, 1), (8, 1)",
        "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (1, 5, 1, 1100, 2100), (2, 5, 2, 1100, 2400), "
        "(3, 5, 3, 1100, 2700)",
        "INSERT INTO LinesinkStrings (PID, Label, HeadSpecified, StartingHead, EndingHead, Resistance, Width, Depth, "
        "chkScenario, ScenResistance) VALUES (5, 'River', 1, 17, 16, 1, 10, 1, 1, 'res')",
        "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (4, 6, 1, 1500, 2100), (5, 6, 2, 1500, 2700)",
        "INSERT INTO LinesinkStrings (PID, Label, HeadSpecified, StartingHead, EndingHead, Resistance, Width, Depth, "
        "chkScenario, ScenResistance) VALUES (6, 'Creek', 1, 17.5, 16.5, 2, 5, 1, 1, 'res')",
        "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (6, 7, 1, 1250, 2450), (7, 7, 2, 1350, 2450), "
        "(8, 7, 3, 1350, 2550), (9, 7, 4, 1250, 2550)",
        "INSERT INTO Inhomogeneities (PID, Label, ChangeK, HydCond, Recharge, chkScenarioHydCond, ScenHydCond, "
        "chkScenarioRecharge, ScenRecharge) VALUES (7, 'Zone', 1, 5, 0.001, 1, 'k2', 1, 'rch')",
        "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (12, 8, 1, 1250, 2150), (13, 8, 2, 1350, 2150), "
        "(14, 8, 3, 1350, 2200), (15, 8, 4, 1250, 2200)",
        "INSERT INTO Inhomogeneities (PID, Label, ChangeK, HydCond, Recharge, chkScenarioHydCond, ScenHydCond, "
        "chkScenarioRecharge, ScenRecharge) VALUES (8, 'Zone2', 1, 7, 0, 1, 'k2', 1, 'kaq')",
        "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (21, -1, 0, 1300, 2300), (22, -1, 0, 1200, 2600), "
        "(23, -1, 0, 1100, 2550), (24, -1, 0, 1400, 2400)",
        "INSERT INTO TestPoints (VID, Label, Type, ObsHead, ObsStreamFlow, PESTWeight, UCODEWeight) VALUES "
        "(21, 'PZ1', 'Piezometer', 16.5, 0, 1, 2), (22, 'PZ2', 'Piezometer', 16.8, 0, 2.5, 1), "
        "(23, 'G7', 'Gage', 0, 100, 0.5, 1), (24, 'LS1', 'Lake Stage', 16, 0, 1, 1)",
    };
}

// The statement that makes every parameter of the tagged model one PEST can
// estimate: the second zone's recharge, 0 in the tagged model, set.
inline QString estimableRechargeStatement()
{
    return QStringLiteral("UPDATE Inhomogeneities SET Recharge = 0.0004 WHERE PID = 8");
}

class EstimationProject : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Building the schema is the slow part: one new project copied for every test.
        static QTemporaryDir templates;
        const QString templatePath = templates.filePath(QStringLiteral("new.qrn"));
        if (!QFile::exists(templatePath)) {
            ScriptedPrompter creation;
            ASSERT_TRUE(DBNewDatabase(templatePath, NewDatabaseSettings(), creation));
        }
        dbPath = dir.filePath(QStringLiteral("project.qrn"));
        ASSERT_TRUE(QFile::copy(templatePath, dbPath));
        QFile::setPermissions(dbPath, QFile::ReadOwner | QFile::WriteOwner);
        db = Database::open(dbPath);
        folder = dir.path() + QLatin1Char('/');
        session.write.database = &db;
        session.runFolder = folder;
        session.runBaseName = QStringLiteral("basefile");
        session.write.solutionPath = folder;
        session.write.solutionName = QStringLiteral("basefile");
        session.write.baseName = QStringLiteral("basefile");
        session.write.viewWindow = WorldWindow{900, 1600, 2900, 1900};
        loadParams();
    }

    void sql(const QStringList &statements)
    {
        Transaction tx(db);
        for (const QString &statement : statements)
            db.execute(statement);
        tx.commit();
        loadParams();
    }
    void fillTaggedModel() { sql(taggedModelStatements()); }
    void fillEstimableModel() { sql(taggedModelStatements() << estimableRechargeStatement()); }
    void loadParams() { session.params = loadModelParameters(db); }

    QVariant scalar(const QString &statement) { return db.scalar(statement); }

    // The lines of a file of the run-file folder, split at CR LF.
    QStringList lines(const QString &name)
    {
        QFile f(folder + name);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        QStringList out = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        if (!out.isEmpty() && out.last().isEmpty())
            out.removeLast();
        return out;
    }
    QByteArray bytes(const QString &name)
    {
        QFile f(folder + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool exists(const QString &name) const { return QFile::exists(folder + name); }

    QTemporaryDir dir;
    QString dbPath;
    QString folder;
    Database db;
    SolverSession session;
    ScriptedPrompter prompter;
};

} // namespace quarn::test
