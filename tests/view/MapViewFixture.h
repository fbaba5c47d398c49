#pragma once

// A map view on a new project database with a fake main window around it.

#include "FakeMapHost.h"
#include "ScriptedPrompter.h"
#include "db/NewDatabase.h"
#include "view/DisplayOptions.h"
#include "view/MapView.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarn::test {

class MapViewFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("map.qrn"));
        createProjectDatabase(path);
        db = Database::open(path);
    }

    QTemporaryDir dir;
    Database db;
    ScriptedPrompter prompter;
    RecordingBusyView busyView;
    BusyBox busy{busyView, prompter};
    DisplayOptions options;
    MapView view{prompter, busy, options};
    FakeMapHost host{&db};
};

} // namespace quarn::test
