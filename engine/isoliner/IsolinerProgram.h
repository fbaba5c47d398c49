#pragma once

// The contouring program `isoliner`.  The post-run step of a solver run
// starts it in the solution folder as
//
//     isoliner <base> <minimum> <interval> <maximum>
//
// (each number possibly with a leading blank, as the caller formats them).
// It reads the solver's grid <base>.GRD, contours it at the levels of
// ContourLevels.h and writes <base>.CTR in the layout of ContourFile.h for
// the contour drawing and the exports.  On any failure it writes one line to
// stderr, leaves no <base>.CTR of its own behind and exits non-zero.  The
// base name is a plain file name (the files stay in the solution folder), and
// a call whose contours would pass kMaxContourPoints is refused.

#include "ContourFile.h"

#include <cstddef>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace quarn::engine {

enum IsolinerExit {
    IsolinerOk = 0,
    IsolinerFailed = 1, // grid, levels or output
    IsolinerUsage = 2,  // wrong call
};

struct IsolinerCall
{
    std::string baseName;
    double minimum = 0.0;
    double interval = 0.0;
    double maximum = 0.0;
};

// Reads the call from the program's arguments (without the program name).
// The arguments are joined and split again at blanks, so a caller that
// passes the whole tail as one argument, or a number with its leading blank
// as an argument of its own, is understood too.  Throws IsolinerError.
IsolinerCall parseIsolinerArguments(const std::vector<std::string> &args);

// The grid file of a base name in `folder`: <base>.GRD, or, when that does
// not exist, the one file whose name matches it without regard to letter case.
std::filesystem::path findGridFile(const std::filesystem::path &folder, const std::string &baseName);

// Runs the whole program in `folder`; messages go to `err`.  Returns the exit
// status.  A call whose contours would hold more than `maxPoints` points is
// refused (the program always uses kMaxContourPoints; tests pass less).
int runIsoliner(const std::vector<std::string> &args, const std::filesystem::path &folder,
                std::ostream &err, std::size_t maxPoints = kMaxContourPoints);

} // namespace quarn::engine
