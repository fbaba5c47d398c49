#pragma once

// Reads the solver's extract files (<name>.xtr, _INSPECT.XTR, GRID__.XTR)
// line by line into ExtractRecord values.
//
// The reader keeps the state that ties lines together (the current section,
// the record number, the held polygon and barrier values) and nothing else;
// it writes nowhere.  The result import drives it one line at a time because
// it may stop after any line (the user's No to a short-record prompt).
//
// A line that cannot be read throws QuarnError: an inhomogeneity polygon
// record with fewer than 7 fields, a barrier record with fewer than 5, a gage
// or lake-stage point with fewer than 5 (number 9, "Subscript out of range"),
// and a field whose value is stored but that holds no number (number 13,
// "Type mismatch").  A field like "abc" or "NaN" would otherwise read as 0 and
// be stored as a computed result.

#include "results/import/ExtractRecord.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace quarn {

// Which of the three extract files is read: their point records differ.
enum class ExtractFileKind {
    Results, // <name>.xtr of a solve
    Inspect, // _INSPECT.XTR: interface points and leakage records too
    Grid,    // GRID__.XTR: head points labelled by grid row and column
};

class ExtractReader
{
public:
    explicit ExtractReader(ExtractFileKind kind = ExtractFileKind::Results) : mKind(kind) {}

    // Takes the next line (without its line end) and returns what it holds.
    ExtractRecord readLine(const QString &line);

    int recordNumber() const { return mRecordNumber; }
    ExtractSectionKind section() const { return mSection; }

    // Splits file content into lines as the file reading sees them: at "\n",
    // one "\r" before it dropped; a last line without line end still counts,
    // an empty text after the last line end does not.  Bytes are 8-bit
    // characters (Latin-1).
    static QStringList splitLines(const QByteArray &content);

private:
    void readElement(ExtractRecord &record);
    void readPoint(ExtractRecord &record);
    bool readLeakage(ExtractRecord &record) const;
    double number(const QStringList &fields, int field) const;

    ExtractFileKind mKind;
    int mRecordNumber = 0;
    ExtractSectionKind mSection = ExtractSectionKind::None;
    std::optional<ExtractPolygonValues> mPolygon;
    std::optional<ExtractBarrierValues> mBarrier;
};

} // namespace quarn
