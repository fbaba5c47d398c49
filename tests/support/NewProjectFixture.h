#pragma once
// A test on a project database made as the program makes a new one, in a
// folder of its own that goes with the test.

#include "db/Database.h"
#include "db/NewDatabase.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarn::test {

class NewProjectFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("project.qrn"));
        createProjectDatabase(path);
        db = Database::open(path);
    }

    QTemporaryDir dir;
    Database db;
};

} // namespace quarn::test
