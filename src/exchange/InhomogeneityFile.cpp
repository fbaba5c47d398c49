/*
 * Reads and writes inhomogeneity polygons as text with one value per line, followed by one line
 * per vertex. Both reading entry points give a shared helper a function that builds an InhoReader,
 * which walks the lines and stores each block as a polygon, a property row and vertices. Blocks
 * carry no field names, so the order of the reads in block() is the format, and
 * inhomogeneityExportLines has to write the same order. The export writes version 2 with a single
 * block, while the reader accepts several blocks and also the shorter form without a version line.
 */
#include "exchange/InhomogeneityFile.h"

#include "base/CodePage1252.h"
#include "base/FailureReport.h"
#include "base/NumberFormat.h"
#include "base/PathHelpers.h"
#include "base/QuarnError.h"
#include "base/TextHelpers.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "elements/Inhomogeneities.h"
#include "elements/VertexRecords.h"
#include "exchange/ExchangeHost.h"
#include "exchange/ExchangeSupport.h"
#include "exchange/HucFileReading.h"
#include "exchange/HucLinesinkFile.h"
#include "exchange/TextFileReading.h"

#include <optional>

namespace quarn {

namespace {

// Both the reader and the export use these words. They are compared whole and with case, so "End"
// or "end " does not close a block.
const QString kVersion2 = QStringLiteral("version 2");
const QString kBlock = QStringLiteral("Inhomogeneity");
const QString kEnd = QStringLiteral("end");

// "True" and "False", or a number (0 is false); anything else fails.
bool strictBoolean(const QString &text)
{
    // A field definition with nothing but its type set is enough to use the conversion for Boolean
    // columns. Text it cannot convert gives no value, which becomes error 13 instead of a silent
    // False.
    FieldDef field;
    field.type = FieldType::Boolean;
    const std::optional<QVariant> value = fieldValueFromText(text, field);
    if (!value)
        throw QuarnError(13, QStringLiteral("Type mismatch: '%1' is neither True nor False").arg(text));
    return value->toBool();
}

// A tag line, whole; a tag that would break the estimators' template fails.
QString scenarioTag(const QString &text, const char *column)
{
    // An empty refusal means that the tag is accepted. It is returned exactly as read.
    const QString refusal = scenarioTagRefusal(QStringLiteral("Inhomogeneities"), QLatin1String(column), text);
    if (!refusal.isEmpty())
        throw QuarnError(13, refusal);
    return text;
}

// Unlike a plain conversion that would fall back to some number, text that is not a number ends
// the reading with error 13.
double strictNumber(const QString &text)
{
    FieldDef field;
    field.type = FieldType::Double;
    const std::optional<QVariant> value = fieldValueFromText(text, field);
    if (!value)
        throw QuarnError(13, QStringLiteral("Type mismatch: '%1' is no number").arg(text));
    return value->toDouble();
}

class InhoReader
{
public:
    InhoReader(Database &db, Prompter &prompter, const QStringList &lines, HucReadEffects &effects)
        : mDb(db), mPrompter(prompter), mLines(lines), mEffects(effects),
          mTable(db.tableDef(QStringLiteral("Inhomogeneities")))
    {
    }

    void read()
    {
        // The version line counts only as the very first line, so it is peeked at and consumed
        // only on a match. Without it the first line stays for the search below and the version
        // remains 1.
        if (!mLines.atEnd() && mLines.peek() == kVersion2) {
            mLines.read();
            mVersion = 2;
        }
        // Lines outside a block are skipped until the next block keyword. block() consumes
        // everything up to its own end line, so the search resumes right after it.
        while (!mLines.atEnd())
            if (mLines.read() == kBlock)
                block();
    }

    int lineNumber() const { return mLines.lineNumber(); }

private:
    // The next line as the value of a text column, refused when longer than
    // the column holds.
    QString text(const char *column)
    {
        const QString line = mLines.read();
        // The call is made for its length check alone; its result is not used and the line is
        // returned as read. A column the table does not have is not checked.
        if (const FieldDef *field = mTable.field(QLatin1String(column)))
            checkedFieldText(line, *field, mLines.lineNumber());
        return line;
    }

    // Reads all property lines before the first write, then stores the polygon, its row and its
    // vertices in that order, because the later steps need the polygon's pid.
    void block()
    {
        InhomogeneityProperties p;
        p.Label = text("Label");
        p.HydCond = valNumber(mLines.read());
        p.BottomElevation = valNumber(mLines.read());
        p.AverageHead = valNumber(mLines.read());
        p.Recharge = valNumber(mLines.read());
        p.Porosity = valNumber(mLines.read());
        p.color = colorFromNumber(valNumber(mLines.read()));
        p.ChangeK = strictBoolean(mLines.read());
        p.ChangeR = strictBoolean(mLines.read());
        p.ChangeP = strictBoolean(mLines.read());
        p.ChangeB = strictBoolean(mLines.read());
        p.ChangeA = strictBoolean(mLines.read());
        p.Scenario_HydCond = scenarioTag(text("ScenHydCond"), "ScenHydCond");
        p.Scenario_Recharge = scenarioTag(text("ScenRecharge"), "ScenRecharge");
        double defaultHydCond = 0.0;
        double defaultRecharge = 0.0;
        // Version 1 has 14 property lines and version 2 has 18. Reading these four in a version 1
        // file would consume the first vertex lines instead.
        if (mVersion == 2) {
            defaultHydCond = strictNumber(mLines.read());
            defaultRecharge = strictNumber(mLines.read());
            p.chkScenarioHydCond = strictBoolean(mLines.read());
            p.chkScenarioRecharge = strictBoolean(mLines.read());
        }
        // The new pid links the property row and every vertex to this polygon. The row must be
        // inserted before the UPDATE below, which would otherwise match nothing.
        const std::int32_t pid = ElemAddPolygon(mDb, true);
        insertInhoRow(mDb, pid, p);
        // The two scenario defaults are no values of the property dialog.
        if (mVersion == 2)
            mDb.execute(QStringLiteral("UPDATE Inhomogeneities SET DefaultHydCond = ?, DefaultRecharge = ? WHERE PID = ?"),
                        {defaultHydCond, defaultRecharge, pid});

        // Sequence numbers run 1, 101, 201 and so on, which leaves 99 free numbers between
        // neighbouring vertices.
        std::int32_t seq = 1;
        for (QString line = mLines.read(); line != kEnd; line = mLines.read()) {
            QStringList fields;
            // A vertex line must split into exactly two words, x at index 1 and y at index 2. "10
            // 20 30" is refused with its line number.
            if (ParseString(line, fields, QStringLiteral(" ")) != 2)
                throw LineRefused{lineNumber(), {}};
            std::int32_t unused = 0;
            // A return of 0 means that the vertex was not stored. Throwing here keeps a polygon
            // with a missing corner from being accepted.
            if (ElemAddVertex(mDb, valNumber(fields.at(1)), valNumber(fields.at(2)), pid, seq, unused, mPrompter) == 0)
                throw QuarnError(3000, QStringLiteral("The vertex could not be stored."));
            seq += 100;
        }
        // Set only once the block's end line has been reached, so a block that fails does not
        // report elements.
        mEffects.elementsShown = true;
    }

    Database &mDb;
    Prompter &mPrompter;
    // The position is shared by read(), text() and block(). Each read moves it one line on, so an
    // added or dropped read shifts every later value.
    LineCursor mLines;
    HucReadEffects &mEffects;
    int mVersion = 1;
    TableDef mTable;
};

} // namespace

int readInhomogeneityBytes(Database &db, Prompter &prompter, const QString &path, const QByteArray &bytes,
                           HucReadEffects &effects)
{
    return readHucFileBytes(db, prompter, path, bytes, QStringLiteral("HUCReadInhomogeneities"), effects,
                            [&](const QStringList &lines, HucReadEffects &found) {
                                return InhoReader(db, prompter, lines, found);
                            });
}

// A missing file gives 0 after its message, so the list import leaves its count alone and carries
// on.
int HUCReadInhomogeneities(Database &db, Prompter &prompter, const QString &path, HucReadEffects &effects)
{
    if (!FileExists(path)) {
        showMissingFile(prompter, path, QStringLiteral("File Not Found"));
        return 0;
    }
    return readHucFilePath(db, prompter, path, QStringLiteral("HUCReadInhomogeneities"), effects,
                           [&](const QStringList &lines, HucReadEffects &found) {
                               return InhoReader(db, prompter, lines, found);
                           });
}

QStringList inhomogeneityExportLines(Database &db, std::int32_t pid)
{
    Recordset row = db.openRecordset(QStringLiteral("SELECT * FROM Inhomogeneities WHERE PID = ?"), {pid});
    if (row.isEof())
        throw QuarnError(3021, QStringLiteral("No current record."));
    auto number = [&](const char *name) { return printNumber(row.value(QString::fromLatin1(name)).toDouble()); };
    auto text = [&](const char *name) { return row.value(QString::fromLatin1(name)).toString(); };
    auto boolean = [&](const char *name) {
        return row.value(QString::fromLatin1(name)).toBool() ? QStringLiteral("True") : QStringLiteral("False");
    };
    QStringList out;
    // These are 20 lines: version, block keyword and the 18 properties in the order block() reads
    // them. A triangle adds three vertex lines and the end line, 24 in all.
    out << kVersion2 << kBlock << text("Label") << number("HydCond") << number("BottomElevation")
        << number("AverageHead") << number("Recharge") << number("Porosity") << number("Color") << boolean("ChangeK")
        << boolean("ChangeR") << boolean("ChangeP") << boolean("ChangeB") << boolean("ChangeA")
        << text("ScenHydCond") << text("ScenRecharge") << number("DefaultHydCond") << number("DefaultRecharge")
        << boolean("chkScenarioHydCond") << boolean("chkScenarioRecharge");
    for (const VertexRow &v : loadVertices(db, pid))
        out << cstrNumber(v.X) + QLatin1Char(' ') + cstrNumber(v.Y);
    out << kEnd;
    return out;
}

void ToolsExportInhomogeneity(ExchangeHost &host, std::int32_t pid)
{
    Prompter &prompter = host.prompter();
    try {
        FileDialogRequest request;
        request.title = QStringLiteral("Save as INH file");
        request.startFolder = host.lastDefaultDirectory();
        request.filter = QStringLiteral("Inhomogeneity files (*.inh)|*.inh");
        request.defaultExtension = QStringLiteral("inh");
        // The dialog's own question is turned off because the extension is added afterwards. The
        // existence test below has to look at the final name, which may differ from the one typed.
        request.overwritePrompt = false;
        const QString path = withDefaultExtension(prompter.saveFile(request), request.defaultExtension);
        if (path.isEmpty())
            return;
        if (FileExists(path) && !askOverwrite(prompter, path)) {
            prompter.message(QStringLiteral("Inhomogeneity export aborted"), MsgButtons::Ok, MsgIcon::None,
                             QStringLiteral("Abort"));
            return;
        }
        // The lines are complete before the file is touched, so a missing row throws while an
        // existing file still has its old content.
        const QStringList lines = inhomogeneityExportLines(host.database(), pid);
        // join puts line ends only between the lines, so the last one gets its own here.
        writeWholeFile(path, toCp1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        prompter.message(QStringLiteral("Inhomogeneity export complete!") + codePageNote(linesChangedByCodePage(lines)),
                         MsgButtons::Ok, MsgIcon::Information,
                         QStringLiteral("HUC Export"));
    } catch (...) {
        showShortFailure(prompter, QStringLiteral("ToolsExportInhomogeneity"), currentFailureDescription());
    }
}

} // namespace quarn
