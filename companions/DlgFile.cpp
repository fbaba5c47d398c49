/*
 * Turns the bytes of a DLG file into a DlgFile in map coordinates and writes one back as 80-column
 * records. Reading cuts the bytes into records, hands them out in order through Records and takes
 * numbers from fixed columns, so each step must consume its own records before the next one
 * starts. The writer puts its fields in the columns the reader uses and states an identity
 * transformation, because coordinates were already converted on reading. The declared counts are
 * gathered while reading but compared only in checkDlgCounts.
 */
#include "DlgFile.h"

#include "AtomicFile.h"
#include "CompanionMain.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <sstream>

namespace quarn::companions {

namespace {

// Gives an empty string when the record ends before the column, and a shortened one when it ends
// inside the field, so records without trailing blanks can be read with the same column numbers.
std::string field(const std::string &record, std::size_t column, std::size_t width)
{
    // column counts from 1, as the format's descriptions do
    if (column - 1 >= record.size())
        return std::string();
    return record.substr(column - 1, width);
}

// An empty string counts as blank too, which covers fields beyond the end of a record.
bool blank(const std::string &text)
{
    return text.find_first_not_of(' ') == std::string::npos;
}

// A blank field reads as 0, so an omitted count means none. Exponents written with D are turned
// into E first, since stream extraction does not know them: "0.10000000000D+01" becomes 1.
double number(const std::string &text, const char *what)
{
    std::string t = text;
    for (char &ch : t)
        if (ch == 'D' || ch == 'd')
            ch = 'E';
    const auto first = t.find_first_not_of(' ');
    if (first == std::string::npos)
        return 0;
    std::istringstream in(t.substr(first));
    // Keeps the decimal point a point whatever global locale the program has set.
    in.imbue(std::locale::classic());
    double value = 0;
    // The field holds one number and blanks: "500000,50" or "   1 2" read up
    // to their first stray character would move a line without a word.
    if (!(in >> value) || !(in >> std::ws).eof() || !std::isfinite(value))
        throw CompanionError(std::string("the DLG file holds no number for the ") + what + ": \"" + text + "\"");
    return value;
}

int whole(const std::string &text, const char *what)
{
    const double value = number(text, what);
    // The 2e9 limit lies below the largest 32-bit int, 2147483647, so the conversion that follows
    // cannot overflow.
    if (value != std::floor(value) || std::fabs(value) > 2e9)
        throw CompanionError(std::string("the DLG file holds no whole number for the ") + what + ": \"" + text + "\"");
    return int(value);
}

// A forward-only cursor over the records. The vector is not changed after construction, so a
// reference returned by next stays valid while later records are read.
class Records
{
public:
    explicit Records(std::vector<std::string> records) : mRecords(std::move(records)) {}
    bool atEnd() const { return mNext >= mRecords.size(); }
    const std::string &next(const char *what)
    {
        if (atEnd())
            throw CompanionError(std::string("the DLG file ends before its ") + what);
        return mRecords[mNext++];
    }

    // count numbers of `width` columns, `perRecord` to a record, starting on a new record
    std::vector<std::string> fields(std::size_t count, std::size_t width, std::size_t perRecord, const char *what)
    {
        std::vector<std::string> out;
        while (out.size() < count) {
            const std::string &record = next(what);
            for (std::size_t i = 0; i < perRecord && out.size() < count; ++i) {
                const std::string f = field(record, 1 + i * width, width);
                // A blank field ends the record early and the list goes on in the next one. For 14
                // numbers at 12 to a record, the first record gives 12 and the second 2. A count
                // of 0 consumes no record at all.
                if (blank(f))
                    break;
                out.push_back(f);
            }
        }
        return out;
    }

private:
    std::vector<std::string> mRecords;
    std::size_t mNext = 0;
};

// Twelve 6-column integers fill columns 1 to 72 of a record, the layout writeInts produces. A
// negative count is taken as 0.
std::vector<int> intList(Records &in, int count, const char *what)
{
    std::vector<int> out;
    for (const std::string &f : in.fields(std::size_t(std::max(0, count)), 6, 12, what))
        out.push_back(whole(f, what));
    return out;
}

std::vector<DlgAttribute> attributeList(Records &in, int count)
{
    // Each attribute is a major and a minor code, so count attributes take twice as many integers,
    // six pairs to a record.
    const std::vector<int> codes = intList(in, 2 * std::max(0, count), "attribute codes");
    std::vector<DlgAttribute> out;
    for (std::size_t i = 0; i + 1 < codes.size(); i += 2)
        out.push_back({codes[i], codes[i + 1]});
    return out;
}

std::vector<std::pair<double, double>> coordinateList(Records &in, int count, const char *what)
{
    std::vector<std::pair<double, double>> out;
    // Six 12-column values make three x, y pairs per record. The pairs are still in file units
    // here; the caller converts them where it keeps them.
    const std::vector<std::string> values = in.fields(2 * std::size_t(std::max(0, count)), 12, 6, what);
    for (std::size_t i = 0; i + 1 < values.size(); i += 2)
        out.emplace_back(number(values[i], what), number(values[i + 1], what));
    return out;
}

// Also cuts text longer than width, which keeps an overlong banner from breaking the 80-column
// record.
std::string pad(std::string text, std::size_t width)
{
    text.resize(width, ' ');
    return text;
}

// The attribute lets the compiler check the arguments against the format, as it does for printf.
std::string fmt(const char *format, ...) __attribute__((format(printf, 1, 2)));
std::string fmt(const char *format, ...)
{
    char buffer[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// Writes no record for an empty list, matching fields, which reads none for a count of 0.
void writeInts(std::string &out, const std::vector<int> &values)
{
    for (std::size_t i = 0; i < values.size(); i += 12) {
        std::string record;
        for (std::size_t k = i; k < std::min(values.size(), i + 12); ++k)
            record += fmt("%6d", values[k]);
        out += pad(record, 80) + "\r\n";
    }
}

void writeAttributes(std::string &out, const std::vector<DlgAttribute> &attributes)
{
    std::vector<int> codes;
    for (const DlgAttribute &a : attributes) {
        codes.push_back(a.major);
        codes.push_back(a.minor);
    }
    writeInts(out, codes);
}

} // namespace

// Without any line break the bytes are cut every 80 characters, so 200 bytes give records of 80,
// 80 and 40. Otherwise CR, LF or CR LF ends a record. Empty lines are kept as empty records,
// because the header is read by position and dropping one would shift everything after it.
std::vector<std::string> dlgRecords(const std::string &bytes)
{
    std::vector<std::string> records;
    if (bytes.find_first_of("\r\n") == std::string::npos) {
        for (std::size_t i = 0; i < bytes.size(); i += 80)
            records.push_back(bytes.substr(i, 80));
        return records;
    }
    std::string current;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char ch = bytes[i];
        if (ch == '\r' || ch == '\n') {
            records.push_back(current);
            current.clear();
            // Takes CR LF as one ending; otherwise each line would be followed by a spurious empty
            // record.
            if (ch == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            current += ch;
        }
    }
    if (!current.empty())
        records.push_back(current);
    return records;
}

DlgFile readDlg(const std::string &path)
{
    return readDlgBytes(readWholeFile(path));
}

// Separate from readDlgBytes, which accepts differing counts, so a caller that wants the check
// must call it. The first mismatch throws, in the order nodes, areas, lines.
void checkDlgCounts(const DlgFile &dlg)
{
    const auto compare = [](const char *what, long long declared, std::size_t read) {
        if (declared != static_cast<long long>(read))
            throw CompanionError(std::string("the DLG file holds ") + std::to_string(read) + " " + what + " of the "
                                 + std::to_string(declared) + " its category record declares");
    };
    compare("nodes", dlg.declaredNodes, dlg.nodes.size());
    compare("areas", dlg.declaredAreas, dlg.areas.size());
    compare("lines", dlg.declaredLines, dlg.lines.size());
}

// The header is positional: 14 records come before the category records, and even those whose
// content is unused must be consumed. Elements then follow until the records run out.
DlgFile readDlgBytes(const std::string &bytes)
{
    Records in(dlgRecords(bytes));
    DlgFile dlg;
    dlg.banner = in.next("banner record");
    dlg.cartographicUnit = in.next("second header record");
    in.next("third header record");
    const std::string &ref = in.next("planimetric reference record");
    dlg.planimetricCode = whole(field(ref, 7, 6), "planimetric reference system");
    dlg.zone = whole(field(ref, 13, 6), "zone");
    dlg.units = whole(field(ref, 19, 6), "units");
    // A blank or zero field still means one category record.
    const int categories = std::max(1, whole(field(ref, 61, 6), "number of categories"));
    for (int i = 0; i < 5; ++i)
        in.next("projection parameters");
    const std::string &transform = in.next("file-to-map transformation");
    // A short or blank record leaves the transformation at its initial values. From 54 columns on,
    // a missing fourth value reads as 0.
    if (transform.size() >= 54 && !blank(field(transform, 1, 18))) {
        for (int i = 0; i < 4; ++i)
            dlg.transform[i] = number(field(transform, 1 + std::size_t(i) * 18, 18), "file-to-map transformation");
    }
    for (int i = 0; i < 4; ++i)
        in.next("control points");
    for (int i = 0; i < categories; ++i) {
        const std::string &category = in.next("category record");
        if (i == 0)
            dlg.categoryName = field(category, 1, 20);
        // The counts are summed over all categories, since their elements go into the same lists,
        // while the name comes from the first category alone.
        dlg.declaredNodes += whole(field(category, 31, 6), "number of nodes");
        dlg.declaredAreas += whole(field(category, 47, 6), "number of areas");
        dlg.declaredLines += whole(field(category, 63, 6), "number of lines");
    }

    // Scales, rotates and shifts a point in place. Both results are computed before either is
    // stored because each needs the old x and y: with the values 1, 1, 0, 0 the point (10, 20)
    // becomes (30, 10), but storing x first would give y as -10.
    const auto toMap = [&dlg](double &x, double &y) {
        const double *t = dlg.transform;
        const double mx = t[0] * x + t[1] * y + t[2];
        const double my = t[0] * y - t[1] * x + t[3];
        x = mx;
        y = my;
    };

    while (!in.atEnd()) {
        const std::string record = in.next("element records");
        if (record.empty() || blank(record))
            continue;
        switch (record[0]) {
        case 'N': {
            DlgNode node;
            node.id = whole(field(record, 2, 5), "node id");
            node.x = number(field(record, 7, 12), "node x");
            node.y = number(field(record, 19, 12), "node y");
            toMap(node.x, node.y);
            const int lines = whole(field(record, 37, 6), "node line count");
            const int attributes = whole(field(record, 49, 6), "node attribute count");
            // Lists follow the element record in a fixed order: line numbers first, then
            // coordinates where the element has them, then attributes. Swapping two calls would
            // read one list as the other.
            node.lineList = intList(in, lines, "line list of a node");
            node.attributes = attributeList(in, attributes);
            dlg.nodes.push_back(std::move(node));
            break;
        }
        case 'A': {
            DlgArea area;
            area.id = whole(field(record, 2, 5), "area id");
            area.x = number(field(record, 7, 12), "area x");
            area.y = number(field(record, 19, 12), "area y");
            toMap(area.x, area.y);
            const int lines = whole(field(record, 37, 6), "area line count");
            const int coordinates = whole(field(record, 43, 6), "area coordinate count");
            const int attributes = whole(field(record, 49, 6), "area attribute count");
            area.islands = whole(field(record, 61, 6), "island count");
            area.lineList = intList(in, lines, "line list of an area");
            // The result is dropped, but the call is needed to move past these records to the
            // attributes.
            coordinateList(in, coordinates, "area coordinates");
            area.attributes = attributeList(in, attributes);
            dlg.areas.push_back(std::move(area));
            break;
        }
        case 'L': {
            DlgLine line;
            line.id = whole(field(record, 2, 5), "line id");
            line.startNode = whole(field(record, 7, 6), "start node");
            line.endNode = whole(field(record, 13, 6), "end node");
            line.leftArea = whole(field(record, 19, 6), "left area");
            line.rightArea = whole(field(record, 25, 6), "right area");
            const int coordinates = whole(field(record, 43, 6), "coordinate count");
            const int attributes = whole(field(record, 49, 6), "line attribute count");
            line.coordinates = coordinateList(in, coordinates, "coordinates of a line");
            for (auto &[x, y] : line.coordinates)
                toMap(x, y);
            line.attributes = attributeList(in, attributes);
            dlg.lines.push_back(std::move(line));
            break;
        }
        default:
            // A leftover list record also ends up here, since it begins with a blank or a digit,
            // so a count that is too small by whole records stops the read.
            throw CompanionError("the DLG file holds a record that is no node, area or line: \"" + record + "\"");
        }
    }
    return dlg;
}

// Element counts come from the vectors and the declared fields are ignored, so a changed map gets
// matching counts. Everything is written under one category.
void writeDlg(const DlgFile &dlg, const std::string &path)
{
    std::string out;
    const auto record = [&out](const std::string &text) { out += pad(text, 80) + "\r\n"; };
    record(dlg.banner);
    record(dlg.cartographicUnit);
    record(std::string());
    record(fmt("%6d%6d%6d%6d%18s%6d%6d%6d%6d", 3, dlg.planimetricCode, dlg.zone, dlg.units, "0.10000000000D+01", 4,
               0, 4, 1));
    for (int i = 0; i < 5; ++i)
        record(fmt("%24s%24s%24s", "0.000000000000000D+00", "0.000000000000000D+00", "0.000000000000000D+00"));
    // The values 1, 0, 0, 0 make toMap return each point unchanged, so coordinates are not
    // transformed twice when read back.
    record(fmt("%18s%18s%18s%18s", "0.10000000000D+01", "0.00000000000D+00", "0.00000000000D+00",
               "0.00000000000D+00"));
    for (const char *corner : {"SW", "NW", "NE", "SE"})
        record(corner);
    // Each count is printed twice; readDlgBytes takes the second, at columns 31, 47 and 63.
    record(fmt("%-20.20s%4d%6d%6d 010%6d%6d 010%6d%6d%6d", dlg.categoryName.c_str(), 0, int(dlg.nodes.size()),
               int(dlg.nodes.size()), int(dlg.areas.size()), int(dlg.areas.size()), int(dlg.lines.size()),
               int(dlg.lines.size()), 1));
    for (const DlgNode &n : dlg.nodes) {
        // Coordinates are rounded to two decimals: 500000.256 is written as 500000.26. The zero
        // before the attribute count fills the coordinate count's columns.
        record(fmt("N%5d%12.2f%12.2f%6d%6d%6d%6d", n.id, n.x, n.y, 0, int(n.lineList.size()), 0,
                   int(n.attributes.size())));
        writeInts(out, n.lineList);
        writeAttributes(out, n.attributes);
    }
    for (const DlgArea &a : dlg.areas) {
        record(fmt("A%5d%12.2f%12.2f%6d%6d%6d%6d%6d%6d", a.id, a.x, a.y, 0, int(a.lineList.size()), 0,
                   int(a.attributes.size()), 0, a.islands));
        writeInts(out, a.lineList);
        writeAttributes(out, a.attributes);
    }
    for (const DlgLine &l : dlg.lines) {
        // The empty 12-column string fills columns 31 to 42, putting the coordinate count at
        // column 43 where the reader looks for it.
        record(fmt("L%5d%6d%6d%6d%6d%12s%6d%6d", l.id, l.startNode, l.endNode, l.leftArea, l.rightArea, "",
                   int(l.coordinates.size()), int(l.attributes.size())));
        // Three pairs fill 72 columns, so seven vertices take records of 3, 3 and 1.
        for (std::size_t i = 0; i < l.coordinates.size(); i += 3) {
            std::string coords;
            for (std::size_t k = i; k < std::min(l.coordinates.size(), i + 3); ++k)
                coords += fmt("%12.2f%12.2f", l.coordinates[k].first, l.coordinates[k].second);
            record(coords);
        }
        writeAttributes(out, l.attributes);
    }
    // The text is complete before the path is touched, so an exception during formatting leaves an
    // existing file as it was.
    writeFileAtomically(path, out);
}

} // namespace quarn::companions
