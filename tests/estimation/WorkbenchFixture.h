#pragma once

// The PEST and UCODE workbenches over the tagged model, with a program
// folder of the test's own that holds the real solver and the PEST stand-in
// as "pest" and "pestchek", the real process runner, and a host that records
// what the dialogs ask of the program around them.

#include "estimation/EstimatorWorkbench.h"
#include "estimation/TemplateExport.h"
#include "platform/ProgramFolder.h"
#include "platform/QtProcessRunner.h"

#include "EstimationProject.h"

#include <QDir>
#include <QFileInfo>

namespace quarn::test {

class RecordingHost : public EstimatorHost
{
public:
    void setBusy(bool busy) override { depth += busy ? 1 : -1; }
    void openTextViewer(const QString &path) override { calls << "viewer " + QFileInfo(path).fileName(); }
    void invalidateSolution() override { calls << QStringLiteral("invalidate"); }
    void dropSolution() override { calls << QStringLiteral("drop"); }
    void assignWeights(const QString &type) override { calls << "weights " + type; }
    TemplateReminderView *templateReminder() override { return nullptr; }
    ModelSettingsForm *modelSettings() override { return nullptr; }

    QStringList calls;
    int depth = 0;
};

class WorkbenchFixture : public EstimationProject
{
protected:
    void SetUp() override
    {
        EstimationProject::SetUp();
        program = dir.filePath(QStringLiteral("prog"));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("prog")));
        const QString solver = QStringLiteral(QUARN_BIN_DIR "/quarn1");
        ASSERT_TRUE(QFile::exists(solver)) << "quarn1 must be built beside the tests";
        ASSERT_TRUE(QFile::link(solver, program + QStringLiteral("/quarn1")));
        installStandIn(QStringLiteral("pest"));
        installStandIn(QStringLiteral("pestchek"));
        setProgramFolderOverride(program);
        context.database = &db;
        context.session = &session;
        context.runner = &runner;
        context.host = &host;
        context.applicationDataFolder = dir.filePath(QStringLiteral("appdata")) + QLatin1Char('/');
    }
    void TearDown() override { setProgramFolderOverride(QString()); }

    void installStandIn(const QString &name)
    {
        ASSERT_TRUE(QFile::link(QStringLiteral(QUARN_PEST_STANDIN), program + QLatin1Char('/') + name));
    }
    // A small shell script in the program folder.
    void installScript(const QString &name, const QByteArray &body)
    {
        QFile f(program + QLatin1Char('/') + name);
        QFile::remove(f.fileName());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + body);
        f.close();
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    }

    QString program;
    QtProcessRunner runner;
    RecordingHost host;
    EstimatorContext context;
};

} // namespace quarn::test
