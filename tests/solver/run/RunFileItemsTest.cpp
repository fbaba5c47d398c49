/*
 * Checks that runFilePath turns an item number and a base name into a full path in the run folder,
 * and gives an empty string for a number without a file.
 */
#include "solver/run/RunFileItems.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quarn;

TEST(RunFiles, ItemsNameTheirFilesFoundWithoutRegardToCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char *name : {"model1.dat", "Error.log", "MODEL1.CTR"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString folder = dir.path() + QLatin1Char('/');
    // Items 1, 2 and 4 exist and come back as spelled on disk; the others do not exist and get
    // their default names.
    const struct
    {
        int index;
        const char *file;
    } cases[] = {
        {1, "model1.dat"}, {2, "Error.log"},   {4, "MODEL1.CTR"}, {5, "model1.PTH"},
        {6, "model1.XTR"}, {7, "MESSAGE.LOG"}, {8, "ECHO.LOG"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(runFilePath(c.index, dir.path(), QStringLiteral("model1")), folder + QString::fromLatin1(c.file))
            << c.index;
    EXPECT_EQ(runFilePath(3, folder, QStringLiteral("model1")), QString());
    EXPECT_EQ(runFilePath(0, folder, QStringLiteral("model1")), QString());
}
