#pragma once

// The values of the "Edit Cell" dialog, which asks for the sub-grid
// resolution of the coupling grid's chosen cells.  The caller sets
// Resolution, StartRow, EndRow, StartCol and EndCol, calls init(), shows the
// dialog modal and reads Result (1 OK, 2 Cancel) and, on OK, Resolution().
// The one instance keeps its values and Result between uses.
//
// The resolution box holds a whole number at all times: every change of its
// text, typed or set, is replaced by the general number text of its leading
// number rounded down (an emptied box shows 0, 12.7 becomes 12, -3.5 -4).

#include <QString>

#include <optional>

namespace quarn {

class EditModflowCell
{
public:
    qint32 StartRow = 0;
    qint32 EndRow = 0;
    qint32 StartCol = 0;
    qint32 EndCol = 0;
    qint16 Result = 0; // 0 until the dialog was first closed

    // The labels and the count box from the five properties.
    void init();
    const QString &rowLabel() const { return mRow; } // lblRow
    const QString &columnLabel() const { return mCol; } // lblCol
    const QString &cellCount() const { return mNumCells; } // tbNumCells
    void setCellCount(const QString &text) { mNumCells = text; }

    // tbResolution, always in its normalised form.
    const QString &resolutionText() const { return mResolution; }
    // The box's Change: the text replaced by its normalised form.
    void setResolutionText(const QString &text) { mResolution = normalisedResolution(text); }
    // Resolution (write): the value's text, normalised.
    void setResolution(double value);
    // Resolution (read): the leading number of the box's text.
    double Resolution() const;

    // "OK": the first failing check's message (box "Bad Entry"), or nullopt
    // when the value is taken (Result 1).
    std::optional<QString> ok();
    void cancel() { Result = 2; }

    static QString normalisedResolution(const QString &text);

private:
    QString mRow;
    QString mCol;
    QString mNumCells;
    QString mResolution = QStringLiteral("0");
};

} // namespace quarn
