#pragma once

// What every element property dialog shares: its result, the failed check
// that OK reports, the label look-up of the duplicate-label check, and the
// number forms of its value boxes.
//
// The pattern of these dialogs: the values of the controls are a plain
// struct (WellDialogValues, LinesinkDialogValues) kept consistent by a form
// class whose setters run the reactions a click or a typed text runs; the
// checks of OK are one function over the values returning the first check
// that fails (title, text, tab, box to focus); the widget in gui/ only moves
// values between its controls and the form and shows what the check returned.
// The property editor (PropertyEditing.h) loads a form from the element's rows
// and writes the form's values back in one transaction.

#include <QString>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>

namespace quarn {

class Database;

// The Result of every element dialog: kept between uses.
enum class ElementDialogResult { NotYetClosed = 0, Ok = 1, Cancel = 2 };

// Boxes a failed check can name besides the value boxes.
inline constexpr int kLabelBox = -1;
inline constexpr int kNoBox = -2;

struct DialogCheckFailure
{
    QString title;   // "Bad Entry", "Data Missing", "Invalid Label", "Duplicate Label"
    QString message; // lines joined by "\r" (a few by "\r\n", as the user has seen them)
    int tab = -1;    // the tab to bring to the front; -1: none
    int box = kNoBox; // the value box to select and focus, kLabelBox, or kNoBox

    bool operator==(const DialogCheckFailure &) const = default;
};

// The title of the value checks: "Bad Entry".
inline QString checkFailureTitle() { return QStringLiteral("Bad Entry"); }

// The stored label of a row of the element's table whose label equals
// `label` by the database's comparison (letter case ignored); nullopt when
// none.  Throws when the look-up fails.
using LabelLookup = std::function<std::optional<QString>(const QString &label)>;

// The tables whose labels the dialogs look up; names come only from here.
enum class LabelTable { Wells, LinesinkStrings };
LabelLookup labelLookup(Database &db, LabelTable table);

// The duplicate-label check: a stored row with the label, when the label
// differs (case included) from the opening label, is refused with
// kindWord + " Label ('" + stored + "') already exists!" CR "Please enter a new label.".
std::optional<DialogCheckFailure> duplicateLabelCheck(const QString &kindWord, const QString &label,
                                                      const QString &openingLabel, const LabelLookup &lookup);

// The text a number shows in a value box: its shortest general form, "."
// as the decimal point whatever the locale.
QString boxText(double value);

// The number a value box holds (leading-number rule).  nullopt when the
// number lies beyond the double range.
std::optional<double> boxNumber(const QString &text);
// The same, with 0 for a number beyond the range; for texts already checked.
double boxValue(const QString &text);

// The numbers behind value boxes filled from a stored row.  A box shows at
// most 15 digits: while it still shows the text made from a stored number it
// stands for that number itself, so an OK without changes stores every value
// unchanged; a box the user changed stands for what it shows.
template <std::size_t N>
class KeptNumbers
{
public:
    // Puts value into the box and keeps it behind the text shown.
    void show(QString &box, std::size_t at, double value)
    {
        box = boxText(value);
        keep(at, box, value);
    }
    // Keeps value behind the text the box shows now.
    void keep(std::size_t at, const QString &shown, double value)
    {
        mValue[at] = value;
        mText[at] = shown;
    }
    void clear() { mValue = {}; }
    // The kept number while the box shows its text, else nullopt.
    std::optional<double> kept(std::size_t at, const QString &box) const
    {
        if (mValue[at] && box == mText[at])
            return mValue[at];
        return std::nullopt;
    }
    double number(std::size_t at, const QString &box) const
    {
        const std::optional<double> k = kept(at, box);
        return k ? *k : boxValue(box);
    }

private:
    std::array<std::optional<double>, N> mValue{};
    std::array<QString, N> mText{};
};

// A check failure for a number beyond the range or a count beyond its
// field: "<prompt> is too large." CR "Please enter a new value.".
QString tooLargeMessage(const QString &prompt);

} // namespace quarn
