#pragma once
// The pathline file (<base>.PTH, _TRACE.PTH) in the one layout that every
// reader of it takes at once:
//   - a path opens with its start line, "START" and the first point in the
//     columns of a point line, so readers that split at blanks find x, y and
//     z in its fields 2 to 4; the same point follows as the path's first
//     point line for readers that skip the start line;
//   - a point line: six blanks, then x, y, z, the travel time and the
//     distance travelled, each 13 characters wide in columns 7, 21, 35, 49
//     and 63, one blank between them;
//   - the end line: "END", how the path ended, and the path's label from
//     column 97 to the end of the line.
// Lines end in CR LF.  A file without paths is empty (a single traced path
// appended to it is then found by every reader).

#include "solver/Tracer.h"

#include <string>
#include <vector>

namespace quarn::engine {

class PathlineFile {
public:
    static std::string pointColumns(const PathPoint& point);
    static std::string endLine(const Pathline& path);
    static std::string text(const std::vector<Pathline>& paths);
};

} // namespace quarn::engine
