/*
 * Gives tests of the editing operations a project database, a selection and a recording view
 * behind one EditingContext, which ec() hands to the code under test. A test fills the tables with
 * the add helpers, places the mouse with click(), runs an operation, then reads the calls kept in
 * the view and the rows through shape(), vids() or snapshot(). Questions to the user get a preset
 * answer, so no box has to be pressed. SetUp runs before each test, so counters, selection and
 * tolerance start from the same values.
 */
#pragma once

// A new project made as the program makes it, with helpers that lay out
// elements the way entry stores them (a Polygons key, the element row, the
// vertices numbered 1, 101, 201, ...), the one selection, and a view that
// records what the operations draw and switch.

#include "editing/EditingContext.h"
#include "editing/EditingRows.h"
#include "editing/ElementDrawEditingView.h"
#include "elements/VertexRecords.h"

#include "ElementFixture.h"

#include <QStringList>

#include <map>

namespace quarn::test {

// Records the menu and status calls; draws through the element routines.
class RecordingView : public ElementDrawEditingView
{
public:
    using ElementDrawEditingView::ElementDrawEditingView;

    void setEditMenu(const EditMenuState &state) override { menu = state; }
    void setItemEnabled(EditItem item, bool enabled) override { items[item] = enabled; }
    void setItemChecked(EditItem item, bool checked) override { checks[item] = checked; }
    void setUpToolbar() override { ++toolbarSetups; }
    void setActivity(const QString &text) override { activity = text; }
    void setFeedback(const QString &text) override { feedback = text; }
    // Overwrites activity and feedback as well, so texts recorded before this call are gone
    // afterwards.
    void clearMouseMode() override
    {
        mouseMode = 0;
        activity = QStringLiteral("Select");
        feedback = QStringLiteral("Click mouse button to select element");
    }
    void redrawMap() override { ++redraws; }
    void closeSearchWindow() override { ++searchClosed; }
    bool hydrographyLabelsShown() const override { return hydrography; }
    bool testPointsShown() const override { return testPoints; }
    bool hydrologicUnitsShown() const override { return units; }
    bool farFieldBoundariesShown() const override { return farField; }
    bool validSolution() const override { return valid; }
    // The count goes up on every call, even when no solution was valid. With dropOnInvalidate
    // false, valid keeps its value, which lets a test follow an operation whose solution outlasts
    // the request.
    void invalidateSolution() override
    {
        ++invalidations;
        if (dropOnInvalidate)
            valid = false;
    }
    void invalidatePaths() override { ++pathInvalidations; }
    int askVertexOrString(const QString &message) override
    {
        questions << message;
        return answer;
    }

    EditMenuState menu;
    // Holds the last state set for each item, and an item that was not set is absent. Reading with
    // [] would insert false for it, so use find() or count() where "not set" and "disabled" must
    // differ.
    std::map<EditItem, bool> items;
    std::map<EditItem, bool> checks;
    int toolbarSetups = 0;
    QString activity;
    QString feedback;
    // Starts at a non-zero value so that a call of clearMouseMode shows as a change to 0.
    int mouseMode = 5;
    int redraws = 0;
    int searchClosed = 0;
    bool hydrography = false;
    bool testPoints = true;
    bool units = true;
    bool farField = true;
    bool valid = false;
    bool dropOnInvalidate = true;
    int invalidations = 0;
    int pathInvalidations = 0;
    // 2 is the index the LSConfirm box gives for Cancel (0 is the entire string, 1 the vertex). A
    // test that wants the deletion to go on after the question must set another answer first.
    int answer = 2;
    QStringList questions;
};

class EditingFixture : public ElementFixture
{
protected:
    void SetUp() override
    {
        ElementFixture::SetUp();
        view = std::make_unique<RecordingView>(ctx());
        // The context is built from *view, so the view has to exist by now. The tolerance of 0.0
        // is only a placeholder until setWindow, which writes through editing and therefore comes
        // last.
        editing = std::make_unique<EditingContext>(EditingContext{db, selection, *view, prompter, 0.0, {}});
        setWindow(WorldWindow{0, 200, 200, 0});
    }

    // The pick tolerance of a view window, as the zoom sets it.
    void setWindow(const WorldWindow &w) { editing->PickTolerance = pickToleranceFor(w); }
    EditingContext &ec() { return *editing; }
    void click(double x, double y) { editing->LastMousePoint = MapPoint{x, y}; }

    std::int32_t addVertex(std::int32_t pid, std::int32_t seq, double x, double y)
    {
        db.execute(QStringLiteral("INSERT INTO Vertices (PID, Seq, X, Y) VALUES (?, ?, ?, ?)"), {pid, seq, x, y});
        // Must directly follow the insert, since another insert in between would change the id
        // that is returned.
        return std::int32_t(db.lastInsertId());
    }
    // An element of a string or polygon table with its vertices 1, 101, 201, ...
    std::int32_t addElement(const QString &table, const QString &label,
                            std::initializer_list<std::pair<double, double>> points, const QString &extraColumns = {},
                            const QVariantList &extraValues = {})
    {
        const std::int32_t pid = ElemAddPolygon(db, false);
        QStringList columns{QStringLiteral("PID"), QStringLiteral("Label")};
        QVariantList values{pid, label};
        const QStringList extra = extraColumns.isEmpty() ? QStringList() : extraColumns.split(QStringLiteral(", "));
        columns += extra;
        values += extraValues;
        // The required fields without a default that entry fills in.
        const std::pair<const char *, QVariant> required[] = {
            {"Lakes.StageTableFilename", QStringLiteral("none")}, {"Domains.Color", 0},
            {"Domains.FarFieldBoundary", 0}, {"Domains.NearFieldHU", 0}};
        for (const auto &[name, value] : required) {
            const QStringList parts = QString::fromLatin1(name).split(QLatin1Char('.'));
            // Fills in only what belongs to this table and was not passed by the caller; naming a
            // column twice would make the insert fail. For Domains with an extra "Color", the
            // columns become PID, Label, Color, FarFieldBoundary, NearFieldHU.
            if (parts[0] == table && !columns.contains(parts[1])) {
                columns << parts[1];
                values << value;
            }
        }
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        // Table and column names can't be bound as parameters, so they go into the text, and only
        // the values are bound. Each column needs one mark: the five Domains columns above give
        // five.
        db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                   values);
        std::int32_t seq = 1;
        for (auto [x, y] : points) {
            addVertex(pid, seq, x, y);
            seq += 100;
        }
        return pid;
    }
    std::int32_t addWell(double x, double y, const QString &label = QStringLiteral("W1"))
    {
        // The vertex comes first because the well row refers to it by its VID. Point elements
        // share one PID and use Seq 0, so the VID alone tells them apart.
        const std::int32_t vid = addVertex(kPointElementPID, 0, x, y);
        db.execute(QStringLiteral("INSERT INTO Wells (VID, Label) VALUES (?, ?)"), {vid, label});
        return vid;
    }
    std::int32_t addPoint(const QString &table, double x, double y)
    {
        const std::int32_t vid = addVertex(kPointElementPID, 0, x, y);
        db.execute(QStringLiteral("INSERT INTO %1 (VID) VALUES (?)").arg(table), {vid});
        return vid;
    }
    // The qualifier is needed: without it the name finds this member, which hides the free
    // function.
    int vertexCount(std::int32_t pid) { return quarn::vertexCount(db, pid); }
    QList<std::int32_t> vids(std::int32_t pid)
    {
        QList<std::int32_t> out;
        for (const VertexRow &v : loadVertices(db, pid))
            out << v.VID;
        return out;
    }
    // "Seq:X:Y" of each vertex of an element in order.
    QStringList shape(std::int32_t pid)
    {
        QStringList out;
        for (const VertexRow &v : loadVertices(db, pid))
            out << QStringLiteral("%1:%2:%3").arg(v.Seq).arg(v.X).arg(v.Y);
        return out;
    }
    // Every row of the tables an edit can touch, to compare before and after.
    QString snapshot()
    {
        QString all;
        for (const char *table : {"Vertices", "Polygons", "Wells", "TestPoints", "Particles", "TextLabels",
                                  "LinesinkStrings", "NoFlowStrings", "Inhomogeneities", "Lakes", "FluxInspect",
                                  "Capzones", "Domains", "TPResults", "Model"}) {
            // The fixed order makes two snapshots of unchanged tables equal as text. A change in a
            // table outside the list goes unseen, so a new table that edits touch must be added
            // there.
            Recordset r = db.openRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(table)));
            all += QLatin1String(table) + QStringLiteral(":");
            while (!r.isEof()) {
                for (int i = 0; i < r.fieldCount(); ++i)
                    all += r.value(i).toString() + QLatin1Char('|');
                all += QLatin1Char('\n');
                r.moveNext();
            }
        }
        return all;
    }

    SelectionState selection;
    std::unique_ptr<RecordingView> view;
    // Declared after the view and the selection it is built from, so it is destroyed before them.
    std::unique_ptr<EditingContext> editing;
};

} // namespace quarn::test
