/*
 * Reads a text file of wells, test points or labels into the project. A command picks the file
 * through runPointImport, importPointLines splits it, chooses the delimiter from the first line
 * and opens one transaction, and a PointImport then stores the elements line by line. The
 * transaction is committed when the file is read through or the user stops at a bad line; an
 * exception leaves it uncommitted, so none of the file's rows stay. Elements identical to stored
 * ones, or to earlier lines, are counted and skipped. Back in the command, the outcome decides
 * which layers are shown and whether the solution is invalidated.
 */
#include "exchange/PointElementImport.h"

#include "base/TextHelpers.h"
#include "base/BusyBox.h"
#include "base/ErrorCatalogue.h"
#include "base/NumberFormat.h"
#include "base/PathHelpers.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "elements/TestPoints.h"
#include "elements/TextLabels.h"
#include "elements/Wells.h"
#include "exchange/ExchangeHost.h"
#include "exchange/ExchangeSupport.h"
#include "exchange/TextFileReading.h"
#include "view/MapLayers.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSet>

#include <cstdint>
#include <utility>

namespace quarn {

namespace {

// The wording that differs between the kinds. The initialisers in textsOf are positional, so the
// order of these fields matters.
struct KindTexts
{
    const char *couldNot;
    const char *busy;
    const char *readIn;
    const char *doneTitle;
    const char *identicalWord;
    const char *identicalLine;
    const char *identicalTitle;
    const char *operation;
    const char *failureTitle;
};

// The tables are static, so the returned reference stays valid for a PointImport that keeps it.
const KindTexts &textsOf(PointFileKind kind)
{
    static const KindTexts labels{"Could not import labels.", "Importing Labels... ",      " labels were read in.",
                                  "Import Comlpete",            " were skipped because identical",
                                  "labels existed in those locations.", "Identical Labels",
                                  "ToolsImportTX",              "Unhandled Error -- Contact the authors"};
    static const KindTexts wells{"Could not import wells.", "Importing Wells... ",       " wells were read in.",
                                 "Import Complete",            " were ignored because identical",
                                 "wells existed at those locations.", "Identical Wells",
                                 "ToolsImportWL",              "Unhandled Error -- Contact the Author"};
    static const KindTexts points{"Could not import test points.", "Importing Test Points... ", " Test Points were read in.",
                                  "Import Complete",           " were ignored because identical",
                                  "test points existed at those locations.", "Identical Test Points",
                                  "ToolsImportTP",             "Unhandled Error -- Contact the authors"};
    switch (kind) {
    case PointFileKind::Labels: return labels;
    case PointFileKind::Wells: return wells;
    case PointFileKind::TestPoints: break;
    }
    return points;
}

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

using Position = std::pair<double, double>;

// What makes two labels identical: the same position, type and folded text. Callers must pass the
// text through foldAscii before building a key, or equal labels will not meet.
struct LabelKey
{
    double x, y;
    int type;
    QString text;
    bool operator==(const LabelKey &) const = default;
};

// Hashes the same four members that operator== compares; a member added to the key should enter
// both.
size_t qHash(const LabelKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.x, k.y, k.type, k.text);
}

// One import run over one file. readLines comes first, then summary and cleanLabels, all inside a
// transaction that the caller opens and commits. The object holds references to the database,
// prompter and model, which must outlive it.
class PointImport
{
public:
    PointImport(Database &db, Prompter &prompter, BusyBox *busy, PointFileKind kind, bool headSpecified,
                const WellScreenModel &model)
        : mDb(db), mPrompter(prompter), mBusy(busy), mKind(kind), mHeadSpecified(headSpecified), mModel(model),
          mTexts(textsOf(kind)), mLabelField(labelField(db, kind))
    {
    }

    // The line loop; false when the user stopped at a bad line.
    bool readLines(const QStringList &lines, QChar delimiter)
    {
        // Loaded before the first line, so that the file is compared with the project as it was;
        // each stored element is then added to the sets, which also catches repeats within the
        // file.
        loadExisting();
        QElapsedTimer shown;
        for (const QString &line : lines) {
            // The timer is not valid at first, so the box appears with the first line; after that
            // it is refreshed at most every 50 ms, which keeps a long file from spending its time
            // on repainting.
            if (mBusy && (!shown.isValid() || shown.elapsed() >= 50)) {
                mBusy->PleaseWaitShow(s(mTexts.busy) + QString::number(mOutcome.taken));
                shown.start();
            }
            // Counted before any line is passed over, so the number in a message also includes
            // comment lines and matches the position in the list of lines.
            ++mLineNumber;
            const QStringList fields = pointFields(line, delimiter);
            if (mKind == PointFileKind::Wells && skipWellLine(fields))
                continue;
            if (mKind == PointFileKind::TestPoints && skipTestPointLine(fields))
                continue;
            if (fields.size() - 1 < requiredFieldCount(mKind)) {
                const QString text = QStringLiteral("Error in record ") + QString::number(mLineNumber) +
                                     QStringLiteral(" bad syntax ") + QStringLiteral("\r") + line + QStringLiteral("\r") +
                                     QStringLiteral("\r") + QStringLiteral("Continue import?");
                // "Yes" passes over this one line. Any other answer ends the loop, and the caller
                // then keeps what has been stored so far.
                if (mPrompter.message(text, MsgButtons::YesNo, MsgIcon::Exclamation, QStringLiteral("Error in import"))
                    != MsgAnswer::Yes)
                    return false;
                continue;
            }
            // Counts each well-formed line, also one found identical later. The number of elements
            // added is therefore taken minus identical.
            ++mOutcome.taken;
            switch (mKind) {
            case PointFileKind::Wells: wellLine(fields); break;
            case PointFileKind::TestPoints: testPointLine(fields, delimiter); break;
            case PointFileKind::Labels: labelLine(fields, delimiter); break;
            }
        }
        return true;
    }

    void summary()
    {
        // With 10 lines taken and 3 of them identical, the box says that 10 were read in and 3
        // were skipped or ignored; the title changes as soon as one was identical.
        QString text = QString::number(mOutcome.taken) + s(mTexts.readIn);
        QString title = s(mTexts.doneTitle);
        if (mOutcome.identical > 0) {
            text += QStringLiteral("\r") + QString::number(mOutcome.identical) + s(mTexts.identicalWord) +
                    QStringLiteral("\r") + s(mTexts.identicalLine);
            title = s(mTexts.identicalTitle);
        }
        mPrompter.message(text, MsgButtons::Ok, MsgIcon::Information, title);
    }

    // The labels of the wells or test points this import added lose their
    // blanks (and, for test points, their commas).  Labels that were in the
    // project before are not the import's to change.
    void cleanLabels()
    {
        // Text labels keep their blanks and commas, as these belong to the text shown.
        if (mKind == PointFileKind::Labels)
            return;
        const bool wells = mKind == PointFileKind::Wells;
        const QString table = wells ? QStringLiteral("Wells") : QStringLiteral("TestPoints");
        const QString what = wells ? QStringLiteral("Wells were found with labels that were invalid.")
                                   : QStringLiteral("Test Points were found with labels that were invalid.");
        // Each pass can show its own box. A test-point label "MW 1,A" becomes "MW1,A" in the blank
        // pass and "MW1A" in the comma pass.
        cleanPass(table, QStringLiteral(" "), what, QStringLiteral("Spaces in labels were removed."));
        if (!wells)
            cleanPass(table, QStringLiteral(","), what, QStringLiteral("Commas in labels were removed."));
    }

    const PointImportOutcome &outcome() const { return mOutcome; }
    PointImportOutcome &outcome() { return mOutcome; }
    int lineNumber() const { return mLineNumber; }

private:
    // The field the line's label or text goes to.
    static FieldDef labelField(Database &db, PointFileKind kind)
    {
        const TableDef def = db.tableDef(kind == PointFileKind::Wells        ? QStringLiteral("Wells")
                                         : kind == PointFileKind::TestPoints ? QStringLiteral("TestPoints")
                                                                             : QStringLiteral("TextLabels"));
        // The definition is copied out because field() gives a pointer that may not outlast the
        // local def. A field that is not found gives a default FieldDef.
        const FieldDef *field = def.field(kind == PointFileKind::Labels ? QStringLiteral("Text") : QStringLiteral("Label"));
        return field ? *field : FieldDef{};
    }

    // A label longer than its field refuses the file at its line.
    void checkLabel(const QString &label) const
    {
        checkedFieldText(label, mLabelField, mLineNumber);
    }

    void loadExisting()
    {
        // Labels are compared by LabelKey, wells and test points by position alone.
        if (mKind == PointFileKind::Labels) {
            Recordset rows = mDb.openRecordset(QStringLiteral("SELECT X, Y, LabelType, Text FROM TextLabels"));
            for (; !rows.isEof(); rows.moveNext())
                mLabels.insert(LabelKey{rows.value(0).toDouble(), rows.value(1).toDouble(), rows.value(2).toInt(),
                                        foldAscii(rows.value(3).toString())});
            return;
        }
        const QString table = mKind == PointFileKind::Wells ? QStringLiteral("Wells") : QStringLiteral("TestPoints");
        // Only the table of the imported kind is read: a well may share its position with a test
        // point, but not with another well, whichever of the two HeadSpecified kinds that one has.
        Recordset rows = mDb.openRecordset(
            QStringLiteral("SELECT v.X, v.Y FROM %1 e JOIN Vertices v ON v.VID = e.VID").arg(table));
        for (; !rows.isEof(); rows.moveNext())
            mPositions.insert(Position{rows.value(0).toDouble(), rows.value(1).toDouble()});
    }

    void screenMessage(const QString &text)
    {
        mPrompter.message(text, MsgButtons::Ok, MsgIcon::None, QString());
    }

    // Reads the fields, settles the screen, then drops the well if its position is taken. The
    // screen checks build on each other: with the aquifer from 0 to 100, a screen given as 20, 120
    // is first swapped to top 120 and bottom 20, then cut to top 100.
    void wellLine(const QStringList &f)
    {
        const double x = valNumber(f.at(1));
        const double y = valNumber(f.at(2));
        const double value = valNumber(f.at(3));
        const double radius = valNumber(f.at(4));
        // The aquifer base is looked up at the well's own position, so the lower limit of the
        // screen can differ from line to line.
        const double localBase =
            FindLocal(x, y, QStringLiteral("Base"), mModel.baseInhomogeneities, mModel.aquiferBaseText, mPrompter);
        const QString label = f.at(5);
        checkLabel(label);
        // The default screen runs from the aquifer top down to the local base. It stays unless the
        // line has exactly seven fields.
        double top = mModel.aquiferTop;
        double bottom = localBase;
        if (f.size() - 1 == 7) {
            top = valNumber(f.at(6));
            bottom = valNumber(f.at(7));
        }
        const QString line = QString::number(mLineNumber);
        if (top < bottom) {
            std::swap(top, bottom);
            screenMessage(QStringLiteral("Top and bottom of screen reversed in line ") + line +
                          QStringLiteral(" Has been corrected."));
        }
        // Tested for default screens too, not just for those given in the file.
        if (top == bottom) {
            top = mModel.aquiferTop;
            bottom = localBase;
            screenMessage(QStringLiteral("Zero screen length in line") + line + QStringLiteral(" Screen set to default."));
        }
        if (top > mModel.aquiferTop) {
            top = mModel.aquiferTop;
            screenMessage(QStringLiteral("Screen above aquifer top in line") + line +
                          QStringLiteral(" Set to aquifer top."));
        }
        if (bottom < localBase) {
            bottom = localBase;
            screenMessage(QStringLiteral("Screen below aquifer bottom in line") + line +
                          QStringLiteral(" Set to aquifer bottom."));
        }
        // Comes after the checks above, so an identical well can still refuse the file for its
        // label or show a screen message.
        if (isIdenticalPosition(x, y))
            return;
        WellProperties w;
        w.Label = label;
        w.X = x;
        w.Y = y;
        w.HeadSpecified = mHeadSpecified ? 1 : 0;
        // The third field goes to Head for both kinds of well; HeadSpecified tells whether it is a
        // head or a discharge.
        w.Head = value;
        w.Radius = radius;
        w.TopElev = top;
        w.BottomElev = bottom;
        w.NParticles = -1;
        w.Setback = 0;
        const std::int32_t vid = storeWell(mDb, w, mPrompter);
        // A vertex id of 0 means that nothing was stored. The exception undoes the whole import
        // instead of leaving out one well silently.
        if (vid == 0)
            throw QuarnError(3000, QStringLiteral("The well's vertex could not be stored."));
        mAdded << vid;
        mOutcome.elementsShown = true;
    }

    // The typed form is tried first, and a line without a known type word in field 5 is read as
    // the short form. "1,2,3.5,0,Gage, A,B" gives a Gage labelled "A,B"; "1,2,3.5,MW 1" gives a
    // Piezometer labelled "MW 1".
    void testPointLine(const QStringList &f, QChar delimiter)
    {
        TestPointProperties p;
        p.X = valNumber(f.at(1));
        p.Y = valNumber(f.at(2));
        p.ObsHead = valNumber(f.at(3));
        if (const std::optional<QString> type = testPointType(f)) {
            p.ObsStreamFlow = valNumber(f.at(4));
            p.TType = *type;
            // A label containing the delimiter was split with the rest of the line, so its pieces
            // are joined again. The blank that the export writes before the label is trimmed
            // below.
            QString label = joinFields(f, 6, delimiter);
            while (label.startsWith(QLatin1Char(' ')))
                label.remove(0, 1);
            while (label.endsWith(QLatin1Char(' ')))
                label.chop(1);
            p.Label = label;
        } else {
            p.TType = QStringLiteral("Piezometer");
            p.Label = joinFields(f, 4, delimiter);
        }
        checkLabel(p.Label);
        if (isIdenticalPosition(p.X, p.Y))
            return;
        const std::int32_t vid = storeTestPoint(mDb, p, mPrompter);
        if (vid == 0)
            throw QuarnError(3000, QStringLiteral("The test point's vertex could not be stored."));
        mAdded << vid;
        mOutcome.elementsShown = true;
    }

    void labelLine(const QStringList &f, QChar delimiter)
    {
        TextLabelProperties p;
        const double x = valNumber(f.at(1));
        const double y = valNumber(f.at(2));
        p.LabelType = cInt(valNumber(f.at(3)));
        // The text is everything from field 4 on. Runs of the delimiter were lost in splitting, so
        // in a comma file "a,,b" comes back as "a,b".
        p.Text = joinFields(f, 4, delimiter);
        checkLabel(p.Text);
        // The file carries no font, so each imported label gets the same one.
        p.FntName = QStringLiteral("Arial");
        p.FntSize = 12;
        p.FntBold = false;
        p.FntItalic = false;
        // Only the key holds the folded text; the label is stored as written. Labels at one
        // position with different texts or types are all kept.
        const LabelKey key{x, y, p.LabelType, foldAscii(p.Text)};
        if (mLabels.contains(key)) {
            ++mOutcome.identical;
            return;
        }
        insertTextLabel(mDb, MapPoint{x, y}, p);
        mLabels.insert(key);
        if (p.LabelType != 0)
            mOutcome.hydrographyShown = true;
    }

    // Tests and records in one step: a new position enters the set at once. Call it only when the
    // element is about to be stored, and once per line. The coordinates must be exactly equal;
    // there is no tolerance.
    bool isIdenticalPosition(double x, double y)
    {
        if (mPositions.contains(Position{x, y})) {
            ++mOutcome.identical;
            return true;
        }
        mPositions.insert(Position{x, y});
        return false;
    }

    // Removes the text cut from the labels of the added elements and shows one box if at least one
    // label changed. The table name is put into the SQL by arg() because a name cannot be bound as
    // a value; it must come from the fixed names in cleanLabels.
    void cleanPass(const QString &table, const QString &cut, const QString &what, const QString &removed)
    {
        bool changed = false;
        for (std::int32_t vid : std::as_const(mAdded)) {
            const QVariant label = mDb.scalar(QStringLiteral("SELECT Label FROM %1 WHERE VID = ?").arg(table), {vid});
            if (label.isNull())
                continue;
            QString text = label.toString();
            if (!text.contains(cut))
                continue;
            text.remove(cut);
            // A label with nothing left is stored as NULL, not as an empty string: "," becomes
            // NULL in the comma pass.
            mDb.execute(QStringLiteral("UPDATE %1 SET Label = ? WHERE VID = ?").arg(table),
                        {text.isEmpty() ? QVariant() : QVariant(text), vid});
            changed = true;
        }
        if (changed)
            mPrompter.message(what + QStringLiteral("\r") + removed, MsgButtons::Ok, MsgIcon::Information,
                              QStringLiteral("DB Integrity Check"));
    }

    Database &mDb;
    Prompter &mPrompter;
    BusyBox *mBusy;
    PointFileKind mKind;
    bool mHeadSpecified;
    const WellScreenModel &mModel;
    const KindTexts &mTexts;
    // Definition of the column that receives the label or text, read once so that checkLabel needs
    // no lookup per line.
    FieldDef mLabelField;
    PointImportOutcome mOutcome;
    int mLineNumber = 0;
    // Positions of the wells or test points in the project and of those added so far; mLabels does
    // the same for labels.
    QSet<Position> mPositions;
    QSet<LabelKey> mLabels;
    // Vertex ids of the elements this run stored, which limit cleanPass to them.
    QList<std::int32_t> mAdded;
};

// Accepts null, since an import can run without a busy box.
void hideBusy(BusyBox *busy)
{
    if (busy)
        busy->PleaseWaitHide();
}

} // namespace

namespace {

// The import of the lines readLines() gives.
template <class ReadLines>
PointImportOutcome importPointLines(Database &db, Prompter &prompter, BusyBox *busy, PointFileKind kind,
                                    bool headSpecified, const QString &path, ReadLines readLines,
                                    const WellScreenModel &model)
{
    const KindTexts &texts = textsOf(kind);
    // A fresh outcome for the failure path, so that counts and layer flags gathered by a
    // PointImport whose rows were undone do not reach the caller.
    PointImportOutcome failed;
    failed.end = PointImportOutcome::End::Failed;
    // Kept outside the try block because the PointImport is already destroyed when the outer
    // handler runs. It stays 0 unless the line loop itself throws.
    int lineNumber = 0;
    try {
        // Called inside the try block, so a file that cannot be opened is reported by the handlers
        // below like other failures.
        const QStringList lines = readLines();
        // A well file without lines gets its own box and returns; for the other kinds the
        // exception leads to the general failure box.
        if (lines.isEmpty()) {
            if (kind == PointFileKind::Wells) {
                prompter.message(QStringLiteral("File: ") + path + QStringLiteral(" is blank.") + QStringLiteral("\r") +
                                     QStringLiteral("Could not import wells."),
                                 MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Import Failed"));
                return PointImportOutcome{};
            }
            throw QuarnError(62, standardErrorDescription(62));
        }
        const std::optional<QChar> delimiter = chooseDelimiter(lines.first(), requiredFieldCount(kind));
        if (!delimiter) {
            prompter.message(QStringLiteral("No valid file delimeter found!") + QStringLiteral("\r") +
                                 QStringLiteral("Either file is not valid or is") + QStringLiteral("\r") +
                                 QStringLiteral("not comma or space delimeted."),
                             MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Bad File"));
            return PointImportOutcome{};
        }
        // Opened before the PointImport, so that loading the existing elements, storing the new
        // ones and cleaning their labels see one state.
        Transaction tx(db);
        PointImport import(db, prompter, busy, kind, headSpecified, model);
        // The inner handler only saves the line number and passes the exception on, so that the
        // general handler can name the line.
        const bool completed = [&] {
            try {
                return import.readLines(lines, *delimiter);
            } catch (...) {
                lineNumber = import.lineNumber();
                throw;
            }
        }();
        hideBusy(busy);
        if (!completed) {
            // Stopping at a bad line is the user's choice, not a failure: the rows stored before
            // it are kept.
            tx.commit();
            import.outcome().end = PointImportOutcome::End::Stopped;
            return import.outcome();
        }
        import.summary();
        import.cleanLabels();
        // The commit follows cleanLabels, so the label changes are kept or undone together with
        // the new elements.
        tx.commit();
        import.outcome().end = PointImportOutcome::End::Completed;
        return import.outcome();
    } catch (const LineRefused &refused) {
        // A line or a value too long for the file is the file's fault, told
        // as the import's own refusal; nothing of the file stays.
        hideBusy(busy);
        prompter.message(QStringLiteral("File: ") + path + QStringLiteral(" cannot be imported.") + QStringLiteral("\r") +
                             QStringLiteral("Line ") + QString::number(refused.line) + QStringLiteral(": ") +
                             refused.reason + QStringLiteral(".") + QStringLiteral("\r") + s(texts.couldNot),
                         MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Import Failed"));
        return PointImportOutcome{};
    } catch (...) {
        hideBusy(busy);
        QString description = currentFailureDescription();
        // Failures before or after the line loop belong to no line and are shown without this
        // prefix.
        if (lineNumber > 0)
            description = QStringLiteral("Line ") + QString::number(lineNumber) + QStringLiteral(" of ") + path +
                          QStringLiteral(": ") + description;
        showImportFailure(prompter, s(texts.operation), description, s(texts.failureTitle));
        return failed;
    }
}

} // namespace

// Takes the content from memory; apart from where the lines come from, it runs the same import as
// importPointFile, and path serves only for the messages.
PointImportOutcome importPointFileBytes(Database &db, Prompter &prompter, BusyBox *busy, PointFileKind kind,
                                        bool headSpecified, const QString &path, const QByteArray &bytes,
                                        const WellScreenModel &model)
{
    return importPointLines(
        db, prompter, busy, kind, headSpecified, path, [&] { return exchangeLines(bytes); }, model);
}

PointImportOutcome importPointFile(Database &db, Prompter &prompter, BusyBox *busy, PointFileKind kind,
                                   bool headSpecified, const QString &path, const WellScreenModel &model)
{
    return importPointLines(
        db, prompter, busy, kind, headSpecified, path,
        [&] {
            // The file lives inside the lambda, so it is closed as soon as its lines have been
            // read and is not held open during the import.
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                throw QuarnError(53, QStringLiteral("File not found: ") + path);
            return readExchangeLines(file);
        },
        model);
}

namespace {

struct CommandSettings
{
    const char *entry;
    const char *title;
    const char *extension;
    const char *filter;
    const char *missing;
};

CommandSettings settingsOf(PointFileKind kind)
{
    switch (kind) {
    case PointFileKind::Labels:
        return {"Default Import TX path", "Text Label File to be Imported", "tx", "Text Label Files (*.tx)|*.tx",
                "The specified text label file does not exist. "};
    case PointFileKind::Wells:
        return {"Default Import WL path", "Well File to be Imported", "wl", "Well Files (*.wl)|*.wl",
                "The specified well file does not exist. "};
    case PointFileKind::TestPoints:
        break;
    }
    return {"Default Import TP path", "Test Point File to be Imported", "tp", "Test Point Files (*.tp)|*.tp",
            "The specified test point file does not exist. "};
}

// Common body of the import commands: confirm, choose the file, import, then update the map.
// Leaving the dialog without a file ends it silently.
void runPointImport(ExchangeHost &host, PointFileKind kind, bool headSpecified)
{
    Prompter &prompter = host.prompter();
    // Asked for test points before the dialog, because their labels are going to be altered and
    // the user can still decline.
    if (kind == PointFileKind::TestPoints) {
        const QString warning =
            QStringLiteral("Test Point labels should not contain spaces or commas!") + QStringLiteral("\r") +
            QStringLiteral("These serve as delimiters in PEST files and will make PEST fail") + QStringLiteral("\r") +
            QStringLiteral("Any spaces or commas will be removed from the labels!") + QStringLiteral("\r") +
            QStringLiteral("\r") + QStringLiteral("Do you wish to proceed with the import action?");
        if (prompter.message(warning, MsgButtons::YesNo, MsgIcon::Exclamation, QStringLiteral("QUARN Test Point Import"))
            != MsgAnswer::Yes)
            return;
    }
    const CommandSettings settings = settingsOf(kind);
    const QString entry = s(settings.entry);
    FileDialogRequest request;
    request.title = s(settings.title);
    request.startFolder = host.readDefaultFolder(entry);
    request.filter = s(settings.filter);
    request.defaultExtension = s(settings.extension);
    const QString path = prompter.openFile(request);
    if (path.isEmpty())
        return;
    host.recordDefaultFolder(entry, GetPathFromFile(path));
    // A typed name may not exist; it gets its own box here instead of the general failure from
    // opening the file.
    if (!FileExists(path)) {
        prompter.message(s(settings.missing), MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("No Such File"));
        return;
    }

    // Filled for wells only; wellLine is the one place where a PointImport reads the model.
    WellScreenModel model;
    PointImportOutcome outcome;
    try {
        Database &db = host.database();
        if (kind == PointFileKind::Wells) {
            model.aquiferBaseText = host.aquiferBaseText();
            // The host gives base and thickness as texts, and the top is their sum: a base of 10
            // and a thickness of 50 give a top of 60.
            model.aquiferTop = valNumber(model.aquiferBaseText) + valNumber(host.aquiferThicknessText());
            model.baseInhomogeneities = loadBaseInhomogeneities(db);
        }
        outcome = importPointFile(db, prompter, &host.busyBox(), kind, headSpecified, path, model);
    } catch (...) {
        // importPointFile handles its own exceptions, so this mainly serves failures in getting
        // the database, the aquifer texts or the base inhomogeneities.
        host.busyBox().PleaseWaitHide();
        showImportFailure(prompter, s(textsOf(kind).operation), currentFailureDescription(), s(textsOf(kind).failureTitle));
        return;
    }
    // The elements layer is enabled and checked so that the new elements are visible; the flag is
    // set only when one was really stored.
    if (outcome.elementsShown) {
        host.setItemEnabled(layerKey(LayerElements), true);
        host.setItemChecked(layerKey(LayerElements), true);
    }
    if (outcome.hydrographyShown)
        host.setItemEnabled(layerKey(LayerHydrographyLabels), true);
    // Stopped at a bad line, the rows read before stay: the model has
    // changed as much as by a completed import, and the solution with it.
    const bool added = outcome.taken > outcome.identical;
    // After a stop, 5 lines taken with 5 identical added nothing, so neither solution nor map is
    // touched; 5 taken with 3 identical added two and go on. A completed import goes on even if
    // each line was identical.
    if (outcome.end != PointImportOutcome::End::Completed
        && !(outcome.end == PointImportOutcome::End::Stopped && added))
        return;
    // Text labels are only drawn, so they leave the solution valid; the redraw follows for each
    // kind.
    if (kind != PointFileKind::Labels)
        host.invalidateSolution(true, true);
    host.redrawMap();
}

} // namespace

void ToolsImportTX(ExchangeHost &host)
{
    runPointImport(host, PointFileKind::Labels, false);
}

// Nonzero imports the wells as head-specified, zero as discharge-specified. The question of
// confirmHeadSpecifiedWellImport is not asked here, so a caller that wants it must ask first.
void ToolsImportWL(ExchangeHost &host, int HeadSpecified)
{
    runPointImport(host, PointFileKind::Wells, HeadSpecified != 0);
}

void ToolsImportTP(ExchangeHost &host)
{
    runPointImport(host, PointFileKind::TestPoints, false);
}

// Only asks and changes nothing; an answer other than "Yes" gives false.
bool confirmHeadSpecifiedWellImport(Prompter &prompter)
{
    const QString text = QStringLiteral("You selected to import pumping wells") + QStringLiteral("\r") +
                         QStringLiteral("with a known HEAD, rather than") + QStringLiteral("\r") +
                         QStringLiteral("a known pumping rate.") + QStringLiteral("\r") +
                         QStringLiteral("Do you want to proceed?");
    return prompter.message(text, MsgButtons::YesNo, MsgIcon::Question, QString()) == MsgAnswer::Yes;
}

} // namespace quarn
