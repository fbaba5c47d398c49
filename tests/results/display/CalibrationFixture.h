#pragma once

// A new project with rows in TPResults, as the result import leaves them.

#include "db/Database.h"
#include "db/NewDatabase.h"

#include "NewProjectFixture.h"

#include <gtest/gtest.h>

namespace quarn::test {

struct TestPointRow
{
    const char *type;
    double observed;
    double modelled;
    const char *label = "TP";
};

class CalibrationFixture : public quarn::test::NewProjectFixture
{
protected:
    // Difference is modelled - observed, as the import writes it; a gage's
    // values go to the flow fields and its heads stay 0.
    void addRow(const TestPointRow &row)
    {
        const bool gage = QLatin1String(row.type) == QLatin1String("Gage");
        db.execute(QStringLiteral("INSERT INTO TPResults (Label, VID, ObsHead, ModelHead, Difference, "
                                  "ObsStreamFlow, ModelFlow, Type) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            { QString::fromLatin1(row.label), ++mVid, gage ? 0.0 : row.observed, gage ? 0.0 : row.modelled,
                row.modelled - row.observed, gage ? row.observed : 0.0, gage ? row.modelled : 0.0,
                QString::fromLatin1(row.type) });
    }
    int mVid = 0;
};

} // namespace quarn::test
