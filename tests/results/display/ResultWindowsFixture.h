/*
 * Writes the database rows and files that the line-sink and lake windows read, on top of the
 * folder and database inherited from NewProjectFixture. A test adds a string with its vertices,
 * then a result row under the same label, and a file if the window needs one. The helpers do not
 * check that these agree, so matching labels and IDs is up to the test.
 */
#pragma once

// A new project with one line-sink string and its result rows, for the
// line-sink and lake windows.

#include "db/Database.h"
#include "db/NewDatabase.h"

#include "NewProjectFixture.h"

#include <QFile>

#include <gtest/gtest.h>

namespace quarn::test {

class ResultWindowsFixture : public quarn::test::NewProjectFixture
{
protected:
    // A string with vertices (VID, Seq, X, Y); Vertices' VIDs are given.
    void addString(qint32 pid, const QString &label, const QList<std::array<double, 4>> &vertices,
                   const QString &extraFields = {}, const QVariantList &extraValues = {})
    {
        // Bound values must follow the order of the placeholders: PID and Label first, the extra
        // columns last. With "Lake, Precipitation" and {1, 0.5} the statement gains two columns
        // and ", ?, ?", so extraValues needs one value per named column.
        QVariantList values{pid, label};
        values += extraValues;
        db.execute(
            QStringLiteral("INSERT INTO LinesinkStrings (PID, Label, StartingHead, EndingHead, Resistance, "
                           "Width, Depth%1) VALUES (?, ?, 10, 20, 1.5, 4, 0.5%2)")
                .arg(extraFields.isEmpty() ? QString() : QStringLiteral(", ") + extraFields,
                    QString(QStringLiteral(", ?")).repeated(int(extraValues.size()))),
            values);
        for (const auto &v : vertices)
            db.execute(QStringLiteral("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (?, ?, ?, ?, ?)"),
                { qint32(v[0]), pid, qint32(v[1]), v[2], v[3] });
    }

    void addResult(const QString &label, const QString &quarnLabel, const QVariant &discharge)
    {
        db.execute(
            QStringLiteral("INSERT INTO LSResults (Label, QuarnLabel, X1, Y1, X2, Y2, SpecifiedHead, "
                           "Discharge, CalculatedHead, Width, Resistance, Depth, BaseFlow, OverlandFlow, "
                           "Error) VALUES (?, ?, 0, 0, 0, 0, 12.5, ?, 12.25, 4, 1.5, 0.5, 30, 5, 0.1)"),
            { label, quarnLabel, discharge });
    }

    void setUnits(bool computeMeters, bool basemapMeters)
    {
        db.execute(QStringLiteral("UPDATE Model SET ComputeMeters = ?, BasemapMeters = ?"),
            { int(computeMeters), int(basemapMeters) });
    }

    // A failed open ends only this helper, not the calling test. The file is closed on return, so
    // a window can read it straight afterwards.
    void writeFile(const QString &name, const QByteArray &content)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
};

} // namespace quarn::test
