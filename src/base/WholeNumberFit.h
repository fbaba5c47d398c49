#pragma once

// Whether a number typed into a dialog fits the whole-number field it goes
// to, once rounded as cInt and cLng round (halves to the even neighbour).
// Dialog checks refuse what does not fit, naming the box, before anything is
// stored: the conversion would otherwise end in an overflow.

namespace quarn {

// A 16-bit Integer field: -32768 .. 32767 after rounding.
inline bool fitsInteger(double value) { return value >= -32768.5 && value < 32767.5; }
// A 32-bit Long field.
inline bool fitsLong(double value) { return value >= -2147483648.5 && value < 2147483647.5; }

} // namespace quarn
