#pragma once
// The files of the MODFLOW coupling grid in the run folder, named after the
// run's base name (<base>.del and the cell matrices beside it):
//   <base>.del  the grid: the row count and the row heights (top row first),
//               the column count and the column widths (left column first),
//               numbers separated by blanks, commas or line ends; anything
//               after the widths (the program's corner) is not read here;
//   <base>.vlk  leakage per cell (length/day, positive out of the aquifer),
//   <base>.rla  resistance c per cell (days),
//   <base>.fmt  head of the MODFLOW layer below per cell,
//   <base>.grs  sub-grid resolution per cell (points per cell side),
//   written by quarn1: <base>.vlk (solved leakage), <base>.ler (leakage
//   error in percent), <base>.qhd (the aquifer's head averaged over each cell).
// A matrix file holds one line per row (top row first) with one value per
// column (left first), separated by blanks; written values have the form
// "  1.000000e-003" (two blanks, six decimals, a three-digit exponent), the
// form the program's own readers and writers use; <base>.qhd, read by the
// MODFLOW side as the aquifer's heads, carries every digit (16 decimals): seven
// digits are millimetre steps at a thousand metres.  A file must hold exactly
// one number per cell: anything else stops the run with the file named.

#include <filesystem>
#include <string>
#include <vector>

namespace quarn::engine {

struct CouplingGridGeometry {
    std::vector<double> rowHeights;   // row 1 (top) first
    std::vector<double> columnWidths; // column 1 (left) first
};

// Throws InputError (naming the file) when it is missing or not a grid.
CouplingGridGeometry readCouplingGridFile(const std::filesystem::path& path);
// The same from the file's text; `name` for the messages.
CouplingGridGeometry readCouplingGridText(const std::string& text, const std::string& name);

// Row-major, rows x columns.  Throws InputError naming the file.
std::vector<double> readCellMatrix(const std::filesystem::path& path, int rows, int columns);
std::vector<double> readCellMatrixText(const std::string& text, int rows, int columns, const std::string& name);

// Decimals of the mantissa: six, the program's own form, or every digit a
// double holds (kAllDecimals: 17 significant digits, read back exactly).
inline constexpr int kMatrixDecimals = 6;
inline constexpr int kAllDecimals = 16;
// The file text, lines ended by CR LF.
std::string cellMatrixText(int rows, int columns, const std::vector<double>& values,
                           int decimals = kMatrixDecimals);
// "1.000000e-003", "-2.500000e+000"; with 16 decimals "1.0200000000000000e+003".
std::string matrixNumber(double value, int decimals = kMatrixDecimals);

} // namespace quarn::engine
