#pragma once

// The number forms of the solver's command files.  The solver reads fixed
// textual forms, so every value goes through one of these functions; none of
// them depends on the user's locale.

#include <QString>

namespace quarn::solvernum {

// Scientific form "d.dddE+xx": `decimals` decimals, an exponent of at least two
// digits with its sign.  With digitWhenZero false a zero value has no digit
// before the point (".00000E+00"), as the "#.00000E+00" pictures give it.
QString scientific(double value, int decimals, bool digitWhenZero);

// Fixed point with `decimals` decimals and at least one digit before the point
// ("######0.00", "#0.0").
QString fixed(double value, int decimals);

// Fixed point without a digit before the point when the magnitude is below 1
// (".500000" for 0.5; the "#.000000" picture).
QString fixedNoLeadingZero(double value, int decimals);

// Whole number filled with zeros on the left to at least `width` digits; a
// longer number keeps all its digits.
QString zeroPadded(qint64 value, int width);

// General form with up to 15 significant digits and the leading zero of a
// value between -1 and 1 kept ("0.5"): the form of a number joined to text.
QString plain(double value);

// A printed number: a sign position (blank or "-"), the general form with up
// to 15 significant digits and no zero before the point (" .5 "), and one
// trailing blank.
QString bare(double value);

// The same without the trailing blank.
QString signedGeneral(double value);

} // namespace quarn::solvernum
