#pragma once

// Digital Line Graph files of the U.S. Geological Survey in the DLG-3
// optional format: 80-character records, with or without line ends.
//
// Fourteen header records (banner; cartographic unit, date and scale; a free
// record; the planimetric reference system with its zone and units and the
// counts of what follows; fifteen projection parameters, three a record; the
// four file-to-map transformation parameters; the four corner control
// points), one category record per category, then the element records of
// the nodes, areas and lines, each followed by its lists:
//
//   node  "N": id (cols 2-6), x, y (7-18, 19-30), line-list count (37-42),
//              attribute count (49-54); then the line list (12 numbers of 6
//              columns a record) and the attribute pairs (6 pairs a record);
//   area  "A": as a node, plus the count of area coordinates (43-48) and of
//              islands (61-66); the line list, the area coordinates (3 pairs
//              of 12 columns a record), the attribute pairs;
//   line  "L": id (2-6), start and end node, left and right area (6 columns
//              each from col 7), coordinate count (43-48), attribute count
//              (49-54); then the coordinates (3 pairs of 12 columns a record)
//              and the attribute pairs.
//
// Each list starts on a record of its own.  Numbers in the header may carry a
// Fortran exponent ("0.5D+01").

#include <string>
#include <utility>
#include <vector>

namespace quarn::companions {

struct DlgAttribute
{
    int major = 0;
    int minor = 0;
};

struct DlgNode
{
    int id = 0;
    double x = 0, y = 0;
    std::vector<int> lineList;
    std::vector<DlgAttribute> attributes;
};

struct DlgArea
{
    int id = 0;
    double x = 0, y = 0;
    std::vector<int> lineList; // signed line ids, 0 before each island
    int islands = 0;
    std::vector<DlgAttribute> attributes;
};

struct DlgLine
{
    int id = 0;
    int startNode = 0, endNode = 0, leftArea = 0, rightArea = 0;
    std::vector<std::pair<double, double>> coordinates;
    std::vector<DlgAttribute> attributes;
};

struct DlgFile
{
    std::string banner;           // record 1
    std::string cartographicUnit; // record 2
    int planimetricCode = 0;      // 1 UTM, 2 State Plane, 3 geographic, 0 none
    int zone = 0;
    int units = 2;                // 2 metres
    double transform[4] = {1, 0, 0, 0}; // file-to-map parameters
    std::string categoryName;     // of the first category, blanks kept
    // The numbers of nodes, areas and lines the category records declare
    // (summed over the categories).
    long long declaredNodes = 0, declaredAreas = 0, declaredLines = 0;
    std::vector<DlgNode> nodes;
    std::vector<DlgArea> areas;
    std::vector<DlgLine> lines;
};

// The file's records: its lines (CR LF, LF or CR ends), or its 80-character
// slices when it has no line ends.
std::vector<std::string> dlgRecords(const std::string &bytes);
// Reads a DLG-3 optional file; coordinates come back in map units (the
// file-to-map transformation applied).  Throws CompanionError when a record
// is missing or a number cannot be read.  The declared counts are read, not
// compared: a converter compares them (checkDlgCounts), while lgbuild
// rebuilds a file whose counts are wrong.
DlgFile readDlgBytes(const std::string &bytes);
DlgFile readDlg(const std::string &path);
// Throws CompanionError when the file holds other numbers of nodes, areas or
// lines than its category records declare (a file cut at a record boundary
// reads as a shorter one).
void checkDlgCounts(const DlgFile &dlg);
// Writes a DLG-3 optional file with CR LF record ends (coordinates as given,
// file-to-map transformation 1, 0, 0, 0), through a temporary file.
void writeDlg(const DlgFile &dlg, const std::string &path);

} // namespace quarn::companions
