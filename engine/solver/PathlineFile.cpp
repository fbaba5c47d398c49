/*
 * Writes each path as a start line, its point lines and an end line, joined into one string. The
 * start and point lines share pointColumns, so their numbers stand in the same columns.
 */
#include "solver/PathlineFile.h"

#include "solver/NumberText.h"

namespace quarn::engine {

namespace {

constexpr const char* kEol = "\r\n";
constexpr std::size_t kLabelColumn = 97;

std::string endReason(const Pathline& path)
{
    switch (path.end) {
    case PathEnd::Well: return "reached the well " + path.endElement;
    case PathEnd::LineSink: return "reached the line sink " + path.endElement;
    case PathEnd::WindowEdge: return "left the model window";
    case PathEnd::TimeLimit: return "maximum travel time";
    case PathEnd::PointLimit: return "most points of a path";
    case PathEnd::Dry: return "dry aquifer";
    case PathEnd::Stagnation: return "stagnation point";
    case PathEnd::Barrier: return "reached the barrier " + path.endElement;
    }
    return {};
}

} // namespace

std::string PathlineFile::pointColumns(const PathPoint& p)
{
    std::string text;
    for (double value : {p.x, p.y, p.z, p.time, p.length}) {
        if (!text.empty())
            text += ' ';
        // Five fields of 13 and four blanks make 69 characters, which after the six-character
        // prefix fill columns 7 to 75.
        text += fitText(value, 13);
    }
    return text;
}

std::string PathlineFile::endLine(const Pathline& path)
{
    std::string line = "END   " + (path.direction < 0 ? std::string("backward, ") : std::string("forward, "))
                       + endReason(path);
    // A long reason is cut to 95 characters and then padded to 96, so at least one blank stands
    // before the label in column 97.
    if (line.size() > kLabelColumn - 2)
        line.resize(kLabelColumn - 2);
    line.resize(kLabelColumn - 1, ' ');
    return line + path.label;
}

std::string PathlineFile::text(const std::vector<Pathline>& paths)
{
    std::string out;
    for (const Pathline& path : paths) {
        // A path without points has no first point for the start line, so it leaves no trace in
        // the file.
        if (path.points.empty())
            continue;
        out += "START " + pointColumns(path.points.front()) + kEol;
        for (const PathPoint& p : path.points)
            out += "      " + pointColumns(p) + kEol;
        out += endLine(path) + kEol;
    }
    return out;
}

} // namespace quarn::engine
