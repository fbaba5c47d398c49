/*
 * Lets the property-editing code run against a real project database without any window. The
 * fixture's helpers insert elements straight into the tables and return their ids, while host and
 * dialogs stand in for the main window and the forms. Showing a dialog runs the test's edit
 * function, fills empty boxes and applies the real checks, in that order. Questions to the user go
 * through the one prompter that fixture and host share.
 */
#pragma once

// A new project made as the program makes it, open on one connection; a
// scripted Prompter; a host that records what the property editor asks of
// the main window; and dialogs played by a script that edits the form as a
// user would and answers OK or Cancel.

#include "db/Database.h"
#include "db/NewDatabase.h"
#include "db/SqlQuery.h"
#include "dialogs/PropertyEditing.h"

#include "NewProjectFixture.h"
#include "ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <functional>

// Stands in the global namespace beside QString, where googletest finds it by argument-dependent
// lookup and so prints failures as readable text.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace quarn::test {

struct RecordingHost : PropertyEditHost
{
    explicit RecordingHost(Prompter &p) : mPrompter(p) {}
    Prompter &prompter() override { return mPrompter; }
    bool validSolution() const override { return valid; }
    // Counts requests, not dropped solutions: the call is recorded even when no solution is valid,
    // and any answer but Yes leaves `valid` true.
    void invalidateSolution() override
    {
        ++invalidations;
        order << QStringLiteral("question");
        // As InvalidateSolution: asks while a solution is valid.
        if (valid && mPrompter.message(QStringLiteral("drop?"), MsgButtons::YesNo, MsgIcon::Question,
                                       QStringLiteral("Model Changed!"))
                         == MsgAnswer::Yes)
            valid = false;
    }
    void setPathsOutOfDate() override { pathsValid = false; }
    void regrid() override { ++regrids; }
    void redrawMap() override
    {
        ++redraws;
        order << QStringLiteral("redraw");
    }
    void showElementsLayer() override { order << QStringLiteral("elements"); }
    void highlightLinesink(std::int32_t) override {}
    void resetPickCycle() override { ++cycleResets; }
    void turnOffSelection() override { ++selectionsEnded; }
    QString aquiferBaseText() override { return baseText; }
    QString aquiferThicknessText() override { return thicknessText; }
    void notAvailable() override { ++notAvailableBoxes; }

    Prompter &mPrompter;
    bool valid = false;
    bool pathsValid = true;
    int invalidations = 0, regrids = 0, redraws = 0, cycleResets = 0, selectionsEnded = 0, notAvailableBoxes = 0;
    QStringList order; // redraws, View > Elements and questions, as they came
    QString baseText = QStringLiteral("0");
    QString thicknessText = QStringLiteral("100");
};

struct ScriptedDialogs : PropertyDialogs
{
    // Left empty, the form is answered as it was opened.
    std::function<void(WellDialogForm &)> editWell;
    std::function<void(LinesinkDialogForm &)> editLinesink;
    ElementDialogResult answer = ElementDialogResult::Ok;
    int shown = 0;
    // Assigned just when `answer` is Ok; a scripted Cancel skips the check and leaves the earlier
    // value.
    std::optional<DialogCheckFailure> lastCheck;

    ElementDialogResult showWell(WellDialogForm &form, const WellCheckContext &context, int) override
    {
        ++shown;
        // The context is const, so a copy takes the label, read before the script can change it.
        // Renaming A to B is thus checked with A as the opening label.
        WellCheckContext c = context;
        c.openingLabel = form.values().label;
        if (editWell)
            editWell(form);
        // Follows the script, so that a box the script cleared is filled before the check.
        form.fillEmptyBoxes();
        if (answer == ElementDialogResult::Ok && (lastCheck = checkWellDialog(form.values(), c)))
            return ElementDialogResult::Cancel; // a script that fails a check gives up
        return answer;
    }
    ElementDialogResult showLinesink(LinesinkDialogForm &form, const LinesinkCheckContext &context, int) override
    {
        ++shown;
        LinesinkCheckContext c = context;
        c.openingLabel = form.values().label;
        if (editLinesink)
            editLinesink(form);
        form.fillEmptyBoxes();
        // A failed check returns Cancel like a scripted one; lastCheck tells the two apart.
        if (answer == ElementDialogResult::Ok
            && (lastCheck = checkLinesinkDialog(form.values(), form.controls(), c)))
            return ElementDialogResult::Cancel;
        return answer;
    }
};

class DialogFixture : public quarn::test::NewProjectFixture
{
protected:
    // The insert leaves VID to the database and reads it back as the highest one, which is right
    // as long as new ids grow.
    std::int32_t addVertex(std::int32_t pid, double x, double y, std::int32_t seq = 0)
    {
        db.execute(QStringLiteral("INSERT INTO Vertices (PID, Seq, X, Y) VALUES (?, ?, ?, ?)"), {pid, seq, x, y});
        return std::int32_t(db.scalar(QStringLiteral("SELECT max(VID) FROM Vertices")).toLongLong());
    }

    std::int32_t addWell(const QString &label, double x, double y)
    {
        // The vertex comes first because the well's row needs its VID. Wells use -1 as the PID of
        // their vertices.
        const std::int32_t vid = addVertex(-1, x, y);
        db.execute(QStringLiteral("INSERT INTO Wells (VID, Label, Radius, TopElev, BottomElev, NParticles, Setback) "
                                  "VALUES (?, ?, 1, 100, 0, 0, 0)"),
                   {vid, label});
        return vid;
    }

    // A head-specified string with a resistance, `vertices` long.
    std::int32_t addLinesink(const QString &label, int vertices, double startHead = 12, double endHead = 10)
    {
        db.execute(QStringLiteral("INSERT INTO Polygons (Closed) VALUES (0)"));
        const auto pid = std::int32_t(db.scalar(QStringLiteral("SELECT max(PID) FROM Polygons")).toLongLong());
        db.execute(QStringLiteral("INSERT INTO LinesinkStrings (PID, Label, HeadSpecified, StartingHead, EndingHead, "
                                  "Resistance) VALUES (?, ?, 1, ?, ?, 1)"),
                   {pid, label, startHead, endHead});
        // Three vertices get Seq 1, 101 and 201 at X 0, 10 and 20, all with Y 0.
        for (int i = 0; i < vertices; ++i)
            addVertex(pid, 10.0 * i, 0, 1 + 100 * i);
        return pid;
    }

    // Every row of `table` in rowid order, its fields joined by "|".
    QStringList rows(const QString &table)
    {
        QStringList all;
        // A table name cannot be bound as a parameter, so it is joined into the statement.
        SqlQuery q(db, QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY rowid"));
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.columnCount(); ++i)
                values << q.toText(i);
            all << values.join('|');
        }
        return all;
    }
    // Must stay before `host`: members are built in the order of declaration, and the host keeps a
    // reference to the prompter.
    ScriptedPrompter prompter;
    RecordingHost host{prompter};
    ScriptedDialogs dialogs;
};

} // namespace quarn::test
