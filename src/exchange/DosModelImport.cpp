/*
 * Reads a legacy model script line by line and writes its wells, line sinks, inhomogeneities and
 * aquifer values into the project database. ToolsImportDosModel asks for the file and refreshes
 * the map afterwards; importDosModelBytes checks the header, opens the transaction and feeds the
 * lines to a DosModelReader. The reader is a state machine: the section decides which method takes
 * a line, and the kind, origin, current string and earlier segment carry over to the lines below,
 * so lines must come in file order. Errors travel as exceptions, of which only ReadingStopped
 * leads to a commit.
 */
#include "exchange/DosModelImport.h"

#include "base/ErrorCatalogue.h"
#include "base/NumberFormat.h"
#include "base/PathHelpers.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "base/TextHelpers.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "elements/Inhomogeneities.h"
#include "elements/Linesinks.h"
#include "elements/VertexRecords.h"
#include "elements/Wells.h"
#include "exchange/ExchangeHost.h"
#include "exchange/ExchangeSupport.h"
#include "view/MapLayers.h"
#include "view/ProjectExtents.h"

#include <cmath>
#include <cstdint>

namespace quarn {

namespace {

const double kPi = 3.14159265358979;

enum class Section { Sw, Top, Aquifer, Wells, Linesinks, Inhomogeneities, SinkDiscs };
// Set by a command line and then applied to the data lines below it. Wells and line sinks share
// it, and leaving a module does not reset it.
enum class Kind { Head, Discharge, Stream };

// The user answered No to a format question.
struct ReadingStopped
{
};

double distance(const MapPoint &a, const MapPoint &b)
{
    return std::hypot(b.X - a.X, b.Y - a.Y);
}

MapPoint midpoint(const MapPoint &a, const MapPoint &b)
{
    return MapPoint{(a.X + b.X) / 2.0, (a.Y + b.Y) / 2.0};
}

// Heads and gradients are divided here so that a zero divisor, such as a transmissivity of 0 or
// two midpoints that coincide with the vertex between them, raises error 11 and ends the import.
// Plain floating-point division would store an infinity or a NaN.
double ratio(double part, double whole)
{
    if (whole == 0.0)
        throw QuarnError(11, standardErrorDescription(11));
    return part / whole;
}

class DosModelReader
{
public:
    DosModelReader(Database &db, Prompter &prompter) : mDb(db), mPrompter(prompter) {}

    // One line after the header; false when the model ends here.
    bool line(const QString &text)
    {
        mLine = text;
        // An asterisk in the first or second column marks a comment; the second counts too because
        // a command normally has one blank before it. The test comes before the line is split, so
        // it holds in all sections.
        if ((text.size() > 0 && text[0] == u'*') || (text.size() > 1 && text[1] == u'*'))
            return true;
        mCount = ParseString(text, mTokens, QStringLiteral(" "));
        if (mCount == 0)
            throw QuarnError(9, QStringLiteral("Subscript out of range: the line is empty"));
        mWord = mTokens.at(1).left(2);
        switch (mSection) {
        case Section::Sw:
            // The word "in" has two meanings: here it ends the model, while at the top level it
            // opens the inhomogeneities. Returning false keeps the lines after it from being read.
            if (mWord == QLatin1String("qu"))
                mSection = Section::Top;
            else if (mWord == QLatin1String("in"))
                return false;
            return true;
        case Section::Top: topLevel(); return true;
        case Section::Aquifer: aquifer(); return true;
        case Section::Wells: wells(); return true;
        case Section::Linesinks: linesinks(); return true;
        case Section::Inhomogeneities: inhomogeneities(); return true;
        case Section::SinkDiscs: sinkDiscs(); return true;
        }
        return true;
    }

    void setRecord(int record) { mRecord = record; }

private:
    // A field the line does not have raises error 9 and so fails the import, rather than reading
    // as blank or zero. Callers that can do with fewer fields look at mCount first.
    const QString &token(int i) const
    {
        if (i > mCount)
            throw QuarnError(9, standardErrorDescription(9));
        return mTokens.at(i);
    }
    double number(int i) const { return leadingNumber(token(i)); }
    // Takes fields i and i + 1 as x and y, scales them and then adds the origin, so mX0 and mY0
    // are in map units and are not scaled themselves. With a factor of 3.2805 and an origin of
    // 1000, a model x of 200 becomes 656.1 + 1000 = 1656.1.
    MapPoint point(int i) const { return MapPoint{number(i) * mFactor + mX0, number(i + 1) * mFactor + mY0}; }
    bool word(const char *w) const { return mWord == QLatin1String(w); }
    // The commands of the line-sink module found by the line's second and
    // third characters (one character, normally a blank, before the word).
    bool lineWord(const char *w) const { return mLine.mid(1, 2) == QLatin1String(w); }

    // The format question; Yes passes the line over, No stops the reading.
    void badFormat(const QString &what)
    {
        const QString text = QStringLiteral("Bad format in ") + what + QStringLiteral(" in record ") +
                             strNumber(mRecord) + QStringLiteral("\r\r") + mLine + QStringLiteral("\r\r") +
                             QStringLiteral(" Continue?");
        if (mPrompter.message(text, MsgButtons::YesNo, MsgIcon::Exclamation, QStringLiteral("Error in QUARN file"))
            != MsgAnswer::Yes)
            throw ReadingStopped{};
    }

    std::int32_t addVertex(const MapPoint &p, std::int32_t pid, std::int32_t seq)
    {
        std::int32_t unused = 0;
        const std::int32_t vid = ElemAddVertex(mDb, p.X, p.Y, pid, seq, unused, mPrompter);
        if (vid == 0)
            throw QuarnError(3000, QStringLiteral("The vertex could not be stored."));
        return vid;
    }

    void topLevel()
    {
        if (word("in")) {
            mSection = Section::Inhomogeneities;
            // Clearing the current inhomogeneity makes a vertex that comes before this module's
            // first "in" a format question, instead of adding it to a polygon of an earlier
            // module.
            mCurrentInho = 0;
        } else if (word("si")) {
            mSection = Section::SinkDiscs;
        } else if (word("we")) {
            mSection = Section::Wells;
        } else if (word("li")) {
            mSection = Section::Linesinks;
        } else if (word("sw")) {
            mSection = Section::Sw;
        } else if (word("aq")) {
            mSection = Section::Aquifer;
        } else if (word("mo")) {
            if (mCount < 4) {
                badFormat(QStringLiteral("MODELORIGIN command"));
                return;
            }
            mX0 = number(2);
            mY0 = number(3);
            const qint16 code = cInt(number(4));
            // 3.2805, not 1 / 0.3048: the legacy programs placed their models
            // on the map with this factor, and the base maps and the rows
            // drawn beside such a model were lined up by it.
            mFactor = code == 0 ? 3.2805 : code == 1 ? 1.0 / 3.2805 : 1.0;
        }
    }

    void setModel(const char *fieldName, const QVariant &value)
    {
        mDb.execute(QStringLiteral("UPDATE Model SET %1 = ?").arg(QString::fromLatin1(fieldName)), {value});
    }

    void aquifer()
    {
        if (word("qu")) {
            mSection = Section::Top;
        } else if (word("pe")) {
            setModel("AQHydCond", number(2));
        } else if (word("th")) {
            // The thickness is a text field: the number is stored as its text.
            setModel("AQThickness", cstrNumber(number(2)));
        } else if (word("ba")) {
            setModel("AQBase", number(2));
        } else if (word("po")) {
            setModel("AQPorosity", number(2));
        } else if (word("re")) {
            const MapPoint ref = point(2);
            const double head = number(4);
            mDb.execute(QStringLiteral("UPDATE Model SET UNIFLOWRefX = ?, UNIFLOWRefY = ?, UNIFLOWRefHead = ?"),
                        {ref.X, ref.Y, head});
        } else if (word("un")) {
            const double qx = number(2);
            const double qy = number(3);
            // Conductivity and thickness are read back from the Model row, so "pe" and "th" lines
            // must stand before "un" to count; otherwise the values already in the project are
            // used. With conductivity 10 and thickness 20 the transmissivity is 200, and qx 3 and
            // qy 4 make a flow of 5, a gradient of 0.025 and an orientation of about 53.13
            // degrees.
            const QVariantList row = mDb.firstRow(QStringLiteral("SELECT AQHydCond, AQThickness FROM Model"));
            if (row.size() < 2)
                throw QuarnError(3021, QStringLiteral("No current record."));
            const double transmissivity = row.at(0).toDouble() * valNumber(row.at(1).toString());
            const double gradient = ratio(std::sqrt(qx * qx + qy * qy), transmissivity);
            double orientation = 0.0;
            if (qx != 0.0)
                orientation = std::atan(qy / qx) * 180.0 / kPi;
            else
                orientation = qy > 0 ? 90.0 : qy < 0 ? -90.0 : 0.0;
            mDb.execute(QStringLiteral("UPDATE Model SET UNIFLOWGradient = ?, UNIFLOWOrientation = ?"),
                        {gradient, orientation});
        }
    }

    void wells()
    {
        if (word("qu")) {
            mSection = Section::Top;
        } else if (word("he")) {
            mKind = Kind::Head;
        } else if (word("di")) {
            mKind = Kind::Discharge;
        } else {
            const MapPoint p = point(1);
            WellProperties w;
            w.X = p.X;
            w.Y = p.Y;
            w.Head = number(3);
            w.Radius = number(4);
            w.Label = token(5);
            w.HeadSpecified = mKind == Kind::Head ? 1 : 0;
            w.NParticles = -1;
            w.Setback = 0;
            if (storeWell(mDb, w, mPrompter) == 0)
                throw QuarnError(3000, QStringLiteral("The well's vertex could not be stored."));
        }
    }

    // mCurrent is appended last because the WHERE mark follows those of the assignments, so values
    // must be in the order of the marks in assignments. The string's row must have been inserted
    // before, or the UPDATE changes nothing.
    void updateString(const QString &assignments, const QVariantList &values)
    {
        QVariantList params = values;
        params << mCurrent;
        mDb.execute(QStringLiteral("UPDATE LinesinkStrings SET ") + assignments + QStringLiteral(" WHERE PID = ?"),
                    params);
    }

    double storedHead(const char *which)
    {
        return mDb
            .scalar(QStringLiteral("SELECT %1 FROM LinesinkStrings WHERE PID = ?").arg(QString::fromLatin1(which)),
                    {mCurrent})
            .toDouble();
    }

    void linesinks()
    {
        if (word("qu")) {
            mSection = Section::Top;
        } else if (word("he")) {
            mKind = Kind::Head;
            // Resetting the label makes the next line sink begin a new string even when its label
            // equals that of the last string read.
            mStringLabel = QStringLiteral("***");
        } else if (word("di")) {
            // Line sinks of this kind are not stored: their data lines match neither of the two
            // kinds tested at the end of the chain, so they pass without a message.
            mKind = Kind::Discharge;
        } else if (word("st")) {
            mKind = Kind::Stream;
            const double inflow = mCount < 2 ? 0.0 : number(2);
            // The stream's row is made before any vertex is known, so that the commands and
            // vertices below can update it by its PID. Resistance and depth read earlier in the
            // file carry over into it.
            mCurrent = ElemAddPolygon(mDb, false);
            mNextSeq = 10;
            LinesinkProperties p;
            p.Label = QStringLiteral("__NONE__");
            p.kind = LinesinkKind::HeadSpecified;
            p.Resistance = mResistance;
            p.Depth = mDepth;
            p.Routing = 1;
            p.EndInflow = inflow;
            insertLinesinkRow(mDb, mCurrent, p);
        } else if (word("re")) {
            // The value is kept for strings still to come; an open stream has its row already, so
            // that row is updated too. A head-specified string takes the value in force when its
            // first line sink is read.
            mResistance = number(2);
            if (mKind == Kind::Stream)
                updateString(QStringLiteral("Resistance = ?"), {mResistance});
        } else if (lineWord("de")) {
            mDepth = number(2);
            if (mKind == Kind::Stream)
                updateString(QStringLiteral("Depth = ?"), {mDepth});
        } else if (lineWord("en")) {
            if (mKind == Kind::Stream)
                updateString(QStringLiteral("EndStream = 1"), {});
        } else if (lineWord("ov")) {
            if (mKind == Kind::Stream)
                updateString(QStringLiteral("OverlandFlow = ?"), {number(2)});
        } else if (mKind == Kind::Head) {
            headSpecifiedLinesink();
        } else if (mKind == Kind::Stream) {
            streamVertex();
        }
    }

    // A line gives both ends, a head, a width and a label, and consecutive lines with one label
    // form one string. The head is taken to hold at the segment's midpoint, so the heads at the
    // string's ends are found by extending a straight line through two midpoints.
    void headSpecifiedLinesink()
    {
        const MapPoint p = point(1);
        const MapPoint c = point(3);
        const double hs = number(5);
        const double width = number(6);
        const QString label = token(7);
        mSegmentHead = hs;
        mWidth = width;
        mLabel = label;
        mPrevious = p;
        mPoint = c;
        const MapPoint m = midpoint(p, c);
        if (label != mStringLabel) {
            mCurrent = ElemAddPolygon(mDb, false);
            mStringLabel = label;
            mEarlierHead = hs;
            mEarlierMid = m;
            LinesinkProperties props;
            props.Label = label;
            props.kind = LinesinkKind::HeadSpecified;
            props.StartHead = hs;
            props.EndHead = hs;
            props.Resistance = mResistance;
            props.Depth = mDepth;
            props.LSWidth = width;
            insertLinesinkRow(mDb, mCurrent, props);
            addVertex(p, mCurrent, 10);
            addVertex(c, mCurrent, 20);
            // Here mNextSeq is the number last used, whereas for streams it is the next to use.
            // The value 20 therefore tells the code below that the string has had a single segment
            // so far.
            mNextSeq = 20;
            return;
        }
        // For example, a first segment from x 0 to 100 with head 10 and a second from 100 to 200
        // with head 12 give l1 = l2 = 50 and a slope of 2, the head difference between the
        // midpoints. The starting head becomes 10 - 2 * 0.5 = 9 and the ending head 12 + 2 * 0.5 =
        // 13.
        const double l1 = distance(mEarlierMid, p);
        const double l2 = distance(p, m);
        const double slope = hs - mEarlierHead;
        if (mNextSeq == 20)
            updateString(QStringLiteral("StartingHead = ?"),
                         {storedHead("StartingHead") - slope * ratio(l1, l1 + l2)});
        updateString(QStringLiteral("EndingHead = ?"), {hs + slope * ratio(l2, l1 + l2)});
        mNextSeq += 10;
        addVertex(c, mCurrent, mNextSeq);
    }

    // A stream gives one vertex a line, and the head on that line belongs to the segment that
    // starts there, so the segment's midpoint is known only at the next vertex. The state
    // therefore lags: on entry mSegmentHead is the head of the segment that ends at this vertex,
    // and mEarlierHead that of the segment before it.
    void streamVertex()
    {
        const MapPoint c = point(1);
        // A line with coordinates only keeps the head, width and label of the line before; one
        // with more must have all five fields.
        if (mCount > 2) {
            mHead = number(3);
            mWidth = number(4);
            mLabel = token(5);
        }
        const std::int32_t seq = mNextSeq;
        addVertex(c, mCurrent, seq);
        if (seq == 10) {
            mSegmentHead = mHead;
            mEarlierHead = mHead;
            updateString(QStringLiteral("Width = ?, StartingHead = ?, EndingHead = ?"), {mWidth, mHead, mHead});
        } else {
            const MapPoint m = midpoint(mPoint, c);
            const double l1 = distance(mEarlierMid, mPoint);
            const double l2 = distance(mPoint, m);
            // The second vertex completes only the first segment, and a slope needs two midpoints,
            // so heads are extended from the third vertex (sequence 30) on. mEarlierMid means
            // nothing for this stream until the second vertex has set it.
            if (seq > 20) {
                const double slope = mSegmentHead - mEarlierHead;
                const double ending = mSegmentHead + slope * ratio(l2, l1 + l2);
                // A line of more than 50 characters also sets the label and width, so the last
                // such line names the string.
                if (mLine.size() > 50) {
                    updateString(QStringLiteral("Label = ?"), {mLabel});
                    if (seq == 30)
                        updateString(QStringLiteral("StartingHead = ?"),
                                     {storedHead("StartingHead") - slope * ratio(l1, l1 + l2)});
                    updateString(QStringLiteral("EndingHead = ?, Width = ?"), {ending, mWidth});
                } else {
                    updateString(QStringLiteral("EndingHead = ?"), {ending});
                }
            }
            mEarlierMid = m;
            mEarlierHead = mSegmentHead;
            mSegmentHead = mHead;
        }
        mNextSeq += 10;
        mPoint = c;
    }

    void inhomogeneities()
    {
        if (word("qu")) {
            mSection = Section::Top;
        } else if (word("in")) {
            if (mCount < 4) {
                badFormat(QStringLiteral("INHOMOGENEITY command"));
                return;
            }
            InhomogeneityProperties p;
            p.Label = QStringLiteral("NO_LABEL");
            p.HydCond = number(2);
            p.Recharge = -number(3); // the file's recharge has the opposite sign
            p.Porosity = number(4);
            p.color = 192 | (192 << 8) | (192 << 16);
            p.ChangeK = true;
            mCurrent = ElemAddPolygon(mDb, true);
            mCurrentInho = mCurrent;
            insertInhoRow(mDb, mCurrent, p);
            mNextSeq = 10;
        } else {
            // A vertex needs an inhomogeneity of this module to belong to.
            if (mCount < 2 || mCurrentInho == 0) {
                badFormat(QStringLiteral("INHOMOGENEITY module"));
                return;
            }
            addVertex(point(1), mCurrentInho, mNextSeq);
            mNextSeq += 10;
            // The label stands in columns 33 to 48; a shorter line names nothing.
            if (mLine.size() >= 33)
                mDb.execute(QStringLiteral("UPDATE Inhomogeneities SET Label = ? WHERE PID = ?"),
                            {mLine.mid(32, 16), mCurrentInho});
        }
    }

    // The lines up to "qu" are dropped, and the message waits for that line so that it comes once
    // for a module, not once for each disc.
    void sinkDiscs()
    {
        if (!word("qu"))
            return;
        mSection = Section::Top;
        mPrompter.message(QStringLiteral("Sink disc encountered.") + QStringLiteral("\r") +
                              QStringLiteral("QUARN does not support these, feature not imported.") +
                              QStringLiteral("\r") +
                              QStringLiteral("Replace recharge source disc by a recharge inhomogeneity.") +
                              QStringLiteral("\r") + QStringLiteral("Replace head specified sink discs by line-sink strings."),
                          MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Sink Disc Encountered"));
    }

    Database &mDb;
    Prompter &mPrompter;
    Section mSection = Section::Sw;
    Kind mKind = Kind::Head;
    int mRecord = 0;
    QString mLine;
    QStringList mTokens;
    int mCount = 0;
    QString mWord;
    // Points before the first model origin are taken as they stand.
    double mFactor = 1.0;
    double mX0 = 0.0;
    double mY0 = 0.0;
    std::int32_t mCurrent = 0;
    std::int32_t mCurrentInho = 0;
    std::int32_t mNextSeq = 0;
    double mResistance = 0.0;
    double mDepth = 0.0;
    QString mStringLabel;
    double mEarlierHead = 0.0;
    MapPoint mEarlierMid;
    double mSegmentHead = 0.0;
    MapPoint mPrevious;
    MapPoint mPoint;
    double mHead = 0.0;
    double mWidth = 0.0;
    QString mLabel;
};

bool isLegacyHeader(const QString &line)
{
    return line.contains(QLatin1String(" * Written by QUARN1")) || line.contains(QLatin1String("*VORKG"));
}

void failureBox(Prompter &prompter, int record, const QString &line)
{
    prompter.message(QStringLiteral("Unknown error occured at or before line") + QString::number(record) +
                         QLatin1Char(':') + line + QStringLiteral("\r") +
                         QStringLiteral("Make sure all inhomogeneity vertices, all wells and all linesinks have a "
                                        "unique label!") +
                         QStringLiteral("\r") +
                         QStringLiteral("Please close the current project file (.qrn) and delete it from the disk."),
                     MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Can't Import"));
}

} // namespace

DosImportOutcome importDosModelBytes(Database &db, Prompter &prompter, const QByteArray &bytes)
{
    DosImportOutcome outcome;
    const QStringList lines = splitTextLines(bytes, TextCodePage::Windows1252);
    if (lines.isEmpty()) {
        failureBox(prompter, 0, QString());
        outcome.end = DosImportOutcome::End::Failed;
        return outcome;
    }
    if (!isLegacyHeader(lines.first())) {
        prompter.message(QStringLiteral("This file does not appear to have been written by Quarn for DOS or VORK.") +
                             QStringLiteral("\r") +
                             QStringLiteral("Please use the DATA command in QUARN1 to rewrite it and try again."),
                         MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Can't Import"));
        return outcome;
    }
    // record is an index into lines, where 0 is the header, so the reader gets record + 1 as its
    // line number. After the loop it equals the count of lines read, which is why leaving early
    // steps it once more: a model ended by the line at index 3 gives 4.
    int record = 1;
    QString last = lines.first();
    try {
        Transaction tx(db);
        DosModelReader reader(db, prompter);
        try {
            for (; record < lines.size(); ++record) {
                last = lines.at(record);
                reader.setRecord(record + 1);
                if (!reader.line(last)) {
                    ++record;
                    break;
                }
            }
        } catch (const ReadingStopped &) {
            // This handler sits inside the transaction's scope so that it can still commit what
            // was read before the user said No.
            tx.commit();
            outcome.end = DosImportOutcome::End::Stopped;
            outcome.lines = record + 1;
            return outcome;
        } catch (...) {
            ++record; // the number of the line the failure came at
            throw;
        }
        tx.commit();
    } catch (...) {
        // By now tx has gone out of scope without a commit, which undoes the rows, so the box does
        // not hold a transaction open while it waits.
        failureBox(prompter, record, last);
        outcome.end = DosImportOutcome::End::Failed;
        outcome.lines = record;
        return outcome;
    }
    outcome.end = DosImportOutcome::End::Completed;
    outcome.lines = record;
    return outcome;
}

// The width must be above zero, as the logarithm has no finite value otherwise; the caller tests
// this.
double editorGridSpacingFor(double width)
{
    return std::pow(10.0, std::floor(std::log10(width)));
}

void ToolsImportDosModel(ExchangeHost &host)
{
    Prompter &prompter = host.prompter();
    const QString entry = QStringLiteral("Default Import Quarn path");
    FileDialogRequest request;
    request.title = QStringLiteral("Quarn for DOS file to be imported");
    request.startFolder = host.readDefaultFolder(entry);
    request.filter = QStringLiteral("Quarn Model Files (*.DAT)|*.DAT");
    request.defaultExtension = QStringLiteral("DAT");
    const QString path = prompter.openFile(request);
    if (path.isEmpty())
        return;
    host.recordDefaultFolder(entry, GetPathFromFile(path));
    if (!FileExists(path)) {
        prompter.message(QStringLiteral("The specified QUARN file does not exist. "), MsgButtons::Ok,
                         MsgIcon::Exclamation, QStringLiteral("No Such File"));
        return;
    }
    // Declared outside the try so that the handler at the end can report how many lines had been
    // read when a later step fails. By then the import is committed, so such a failure does not
    // undo it.
    DosImportOutcome outcome;
    try {
        Database &db = host.database();
        QByteArray bytes;
        try {
            bytes = readWholeFile(path);
        } catch (...) {
            failureBox(prompter, 0, QString());
            return;
        }
        outcome = importDosModelBytes(db, prompter, bytes);
        if (outcome.end != DosImportOutcome::End::Completed)
            return;
        prompter.message(QStringLiteral("Import is complete.") + QStringLiteral("\r") +
                             QStringLiteral("Note: the last linesink label of each stream feature is used as string "
                                            "label."),
                         MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Import Complete"));
        host.reloadModelSettings();
        const QVariantList window =
            db.firstRow(QStringLiteral("SELECT WINDOWX1, WINDOWX2, WINDOWY2, WINDOWY1 FROM Model"));
        // The four values are passed on in the order of the SELECT above, where Y2 comes before
        // Y1, so the two must be kept in step. Without a Model row the default window is used.
        WorldWindow view;
        if (window.size() == 4)
            view = WorldWindow{window.at(0).toDouble(), window.at(1).toDouble(), window.at(2).toDouble(),
                               window.at(3).toDouble()};
        const ExtentsResult extents = checkProjectExtents(db, view, std::nullopt, false);
        const double width = extents.extents.X2 - extents.extents.X1;
        if (width > 0)
            host.setEditorGrid(false, editorGridSpacingFor(width));
        else
            host.setItemChecked(QStringLiteral("EDITORGRID(1)"), false);
        host.setItemEnabled(layerKey(LayerElements), true);
        host.setItemChecked(layerKey(LayerElements), true);
        host.zoomExtents();
    } catch (...) {
        failureBox(prompter, outcome.lines, QString());
    }
}

} // namespace quarn
