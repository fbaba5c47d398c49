#pragma once

// A small project for the shapefile export: a new project database with a
// few elements of every exported kind, and a solution folder holding the
// result files as the programs of the solve write them (the contouring
// program's .CTR, the solver's .PTH, the path-line drawing's tick-mark
// files).  The model origin is (1000, 2000) with equal units, so a result
// point (10, 20) lands at (1010, 2020) on the map.

#include "db/Database.h"
#include "db/NewDatabase.h"
#include "export/shapefile/ShapeExportContext.h"

#include "ScriptedPrompter.h"
#include "ShapeTools.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace quarn::test {

class ExportFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mDir.isValid());
        mProjectPath = mDir.filePath(QStringLiteral("valley.qrn"));
        createProjectDatabase(mProjectPath);
        mDb = std::make_unique<Database>(Database::open(mProjectPath));
        QDir(mDir.path()).mkpath(QStringLiteral("run"));
        mSolution = mDir.filePath(QStringLiteral("run")) + QLatin1Char('/');
    }

    void sql(const char *statement, const QVariantList &params = {})
    {
        mDb->execute(QString::fromLatin1(statement), params);
    }

    void writeRunFile(const QString &name, const QByteArray &text)
    {
        QFile file(mSolution + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    ShapeExportContext context()
    {
        ShapeExportContext ctx(mPrompter, *mDb);
        ctx.projectPath = mProjectPath;
        ctx.projectFolder = mDir.path() + QLatin1Char('/');
        ctx.solutionPath = mSolution;
        ctx.solutionName = QStringLiteral("basename");
        ctx.frame = ModelFrame{1.0, MapPoint{1000, 2000}};
        return ctx;
    }

    QString path(const QString &name) const { return mDir.filePath(name); }

    QTemporaryDir mDir;
    QString mProjectPath;
    QString mSolution;
    std::unique_ptr<Database> mDb;
    ScriptedPrompter mPrompter;
};

} // namespace quarn::test
