// imgreproj <control file>
//
// Reprojects the placement of a raster image: reads the control file
// (RasterProj.dat) of nine lines - the old world file, the new world file, the
// image's pixel columns and rows, the old projection code, the datum, the new
// projection code and the two State Plane zone tables - and writes the new
// world file.  The image itself is not touched: the new world file is the
// affine placement (rotation terms included) that fits the image's pixel
// centres, carried through PROJ, best in the least-squares sense; for the
// extent of one map sheet it agrees with PROJ to well below a millimetre.

#include "AtomicFile.h"
#include "CompanionMain.h"
#include "MapProjection.h"
#include "WorldFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <sstream>

using namespace quarn::companions;

namespace {

// The path as written, or the same name found without regard to case.
std::string resolve(const std::string &path)
{
    const std::filesystem::path p(path);
    if (std::filesystem::exists(p))
        return path;
    return findFileNoCase(p.parent_path().string(), p.filename().string());
}

// Solves the 3x3 system m * u = r by Gaussian elimination with pivoting.
std::array<double, 3> solve3(std::array<std::array<double, 3>, 3> m, std::array<double, 3> r)
{
    for (int col = 0; col < 3; ++col) {
        int pivot = col;
        for (int row = col + 1; row < 3; ++row)
            if (std::fabs(m[row][col]) > std::fabs(m[pivot][col]))
                pivot = row;
        if (std::fabs(m[pivot][col]) < 1e-300)
            throw CompanionError("the image is too small to be placed");
        std::swap(m[col], m[pivot]);
        std::swap(r[col], r[pivot]);
        for (int row = col + 1; row < 3; ++row) {
            const double f = m[row][col] / m[col][col];
            for (int k = col; k < 3; ++k)
                m[row][k] -= f * m[col][k];
            r[row] -= f * r[col];
        }
    }
    std::array<double, 3> u{};
    for (int row = 2; row >= 0; --row) {
        double s = r[row];
        for (int k = row + 1; k < 3; ++k)
            s -= m[row][k] * u[k];
        u[row] = s / m[row][row];
    }
    return u;
}

void reproject(const std::string &controlPath)
{
    std::istringstream in(readWholeFile(controlPath));
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    if (lines.size() < 9)
        throw CompanionError(controlPath + " holds fewer than nine lines");
    const WorldFileValues old = readWorldFile(resolve(lines[0]));
    const int columns = parseWholeNumber(lines[2], "number of pixel columns");
    const int rows = parseWholeNumber(lines[3], "number of pixel rows");
    if (columns < 1 || rows < 1)
        throw CompanionError("the image has no pixels");
    const int from = parseWholeNumber(lines[4], "old projection");
    const std::string datum = lines[5];
    const int to = parseWholeNumber(lines[6], "new projection");
    const ZoneTables tables = ZoneTables::read(resolve(lines[7]), resolve(lines[8]));

    const auto place = [&old](double col, double row, double &x, double &y) {
        x = old.a * col + old.b * row + old.c;
        y = old.d * col + old.e * row + old.f;
    };
    SourceArea area{1e300, 1e300, -1e300, -1e300};
    for (double col : {-0.5, columns - 0.5})
        for (double row : {-0.5, rows - 0.5}) {
            double x = 0, y = 0;
            place(col, row, x, y);
            area.xmin = std::min(area.xmin, x), area.xmax = std::max(area.xmax, x);
            area.ymin = std::min(area.ymin, y), area.ymax = std::max(area.ymax, y);
        }
    const MapTransform transform(from, datum, to, tables, area);

    // Normal equations of x' = a col + b row + c and y' = d col + e row + f over
    // a grid of pixel centres (coordinates taken about the image's middle,
    // so that the sums stay well conditioned).
    const int steps = 10;
    const double midCol = (columns - 1) / 2.0, midRow = (rows - 1) / 2.0;
    std::array<std::array<double, 3>, 3> normal{};
    std::array<double, 3> rx{}, ry{};
    for (int i = 0; i <= steps; ++i)
        for (int j = 0; j <= steps; ++j) {
            const double col = (columns - 1) * double(i) / steps, row = (rows - 1) * double(j) / steps;
            double x = 0, y = 0;
            place(col, row, x, y);
            transform.transform(x, y);
            const double basis[3] = {col - midCol, row - midRow, 1.0};
            for (int p = 0; p < 3; ++p) {
                for (int q = 0; q < 3; ++q)
                    normal[p][q] += basis[p] * basis[q];
                rx[p] += basis[p] * x;
                ry[p] += basis[p] * y;
            }
        }
    // A single row or column leaves its direction open: one more point a
    // pixel beyond the middle fixes it.
    const auto addPoint = [&](double dc, double dr) {
        double x = 0, y = 0;
        place(midCol + dc, midRow + dr, x, y);
        transform.transform(x, y);
        const double basis[3] = {dc, dr, 1.0};
        for (int p = 0; p < 3; ++p) {
            for (int q = 0; q < 3; ++q)
                normal[p][q] += basis[p] * basis[q];
            rx[p] += basis[p] * x;
            ry[p] += basis[p] * y;
        }
    };
    if (columns == 1)
        addPoint(1, 0);
    if (rows == 1)
        addPoint(0, 1);
    const std::array<double, 3> ux = solve3(normal, rx);
    const std::array<double, 3> uy = solve3(normal, ry);
    WorldFileValues fitted;
    fitted.a = ux[0];
    fitted.b = ux[1];
    fitted.c = ux[2] - ux[0] * midCol - ux[1] * midRow;
    fitted.d = uy[0];
    fitted.e = uy[1];
    fitted.f = uy[2] - uy[0] * midCol - uy[1] * midRow;
    writeWorldFile(lines[1], fitted);
}

} // namespace

int main(int argc, char **argv)
{
    return runCompanion("imgreproj", argc, argv, 1, 1, "<control file>",
                        [](const std::vector<std::string> &args) { reproject(args[0]); });
}
