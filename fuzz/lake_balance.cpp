// Lakes.out as the lake window reads it: the block of one lake, found by the
// solver label of its first segment, and the balance added up from it.
#include "FuzzInput.h"
#include "ProjectFuzzSupport.h"
#include "QtFuzzSupport.h"

#include "results/display/LakeInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn;
    fuzz::ensureQt();
    fuzz::SilentPrompter prompter;
    fuzz::writeScratch("Lakes.out", fuzz::asText(data, size));
    const QString folder = QString::fromStdString(fuzz::scratchFolder().string());
    fuzz::readIntoProject([&](Database &db) {
        db.execute(QStringLiteral("INSERT INTO LinesinkStrings (PID, Label, StartingHead, EndingHead, Resistance, "
                                  "Width, Depth, Lake, Precipitation, Evapotranspiration) "
                                  "VALUES (40000, 'Pond', 10, 20, 1.5, 4, 0.5, 1, 0.002, 0.001)"));
        for (int seq = 1; seq <= 3; ++seq)
            db.execute(QStringLiteral("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (?, 40000, ?, ?, 0)"),
                       {70000 + seq, seq, 10.0 * seq});
        // The result rows of the lake's two segments, as the result import
        // writes them (every field the table requires).
        for (const char *label : {"LS_040000_0002", "LS_040000_0003"})
            db.execute(QStringLiteral("INSERT INTO LSResults (Label, QuarnLabel, X1, Y1, X2, Y2, SpecifiedHead, "
                                      "Discharge, CalculatedHead, Resistance) "
                                      "VALUES ('Pond', ?, 10, 0, 20, 0, 10, 0, 10, 1.5)"),
                       {QString::fromLatin1(label)});
        LakeInfo info;
        if (LakeInfoInit(db, 70002, folder, info, prompter))
            fuzz::outcome(("lake " + info.firstQuarnLabel + ", stage " + info.stage + ", total in " + info.totalIn)
                              .toStdString());
        else
            fuzz::outcome("not read");
    });
    return 0;
}
