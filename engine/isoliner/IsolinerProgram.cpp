/*
 * Drives one contouring run from argument text to exit status. The arguments become a call, the
 * base name leads to a grid, the grid's values bound the levels, and the tracer adds each level's
 * lines to one list. Output starts only once that list is complete, so a failure in an earlier
 * step leaves an existing contour file as it was. Failures travel as exceptions to runIsoliner,
 * which turns them into a message and a status.
 */
#include "IsolinerProgram.h"

#include "ContourFile.h"
#include "ContourLevels.h"
#include "ContourTracer.h"
#include "IsolinerError.h"
#include "SurferGrid.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <sstream>
#include <system_error>

namespace quarn::engine {

namespace {

const char *const kUsage = "usage: isoliner <base name> <minimum> <interval> <maximum>";

std::string lower(std::string text)
{
    // tolower is undefined for negative values other than EOF, so each char passes through
    // unsigned char first.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Its own type only so that runIsoliner can tell a wrong call (status 2) from other failures
// (status 1).
class UsageError : public IsolinerError
{
public:
    using IsolinerError::IsolinerError;
};

} // namespace

IsolinerCall parseIsolinerArguments(const std::vector<std::string> &args)
{
    // {"run 0", " 0.5", "3"} yields the four fields run, 0, 0.5 and 3. A base name containing a
    // blank splits too, and fails the count below.
    std::string joined;
    for (const std::string &arg : args)
        joined += arg + ' ';
    std::istringstream in(joined);
    std::vector<std::string> fields;
    std::string field;
    while (in >> field)
        fields.push_back(field);
    if (fields.size() != 4)
        throw UsageError(kUsage);

    IsolinerCall call;
    call.baseName = fields[0];
    // The contour file lands beside the grid in the solution folder: the
    // base name is a plain name, never a path that leaves the folder.
    if (call.baseName == "." || call.baseName == ".."
        || call.baseName.find_first_of("/\\") != std::string::npos)
        throw UsageError("the base name '" + call.baseName + "' must be a plain file name, without a folder\n"
                         + kUsage);
    const char *names[3] = {"minimum", "interval", "maximum"};
    double *targets[3] = {&call.minimum, &call.interval, &call.maximum};
    for (int k = 0; k < 3; ++k) {
        if (!parseGridNumber(fields[static_cast<std::size_t>(k) + 1], *targets[k]))
            throw UsageError("bad " + std::string(names[k]) + " '" + fields[static_cast<std::size_t>(k) + 1]
                             + "'\n" + kUsage);
    }
    return call;
}

std::filesystem::path findGridFile(const std::filesystem::path &folder, const std::string &baseName)
{
    // The suffix is appended, not substituted: base "run.1" gives "run.1.GRD".
    const std::filesystem::path exact = folder / (baseName + ".GRD");
    std::error_code error;
    if (std::filesystem::is_regular_file(exact, error))
        return exact;
    // Run files are spelt in several cases; take the one that matches.
    const std::filesystem::path parent = exact.parent_path();
    const std::string wanted = lower(exact.filename().string());
    // An empty folder leaves an empty parent, which cannot be listed, hence ".". Errors go to the
    // error code and end the search instead of throwing.
    for (std::filesystem::directory_iterator it(parent.empty() ? "." : parent, error), end;
         !error && it != end; it.increment(error)) {
        if (lower(it->path().filename().string()) == wanted && it->is_regular_file(error))
            return it->path();
    }
    // With no match the exact name is still returned, so the reader's failure to open it names the
    // expected file.
    return exact;
}

int runIsoliner(const std::vector<std::string> &args, const std::filesystem::path &folder,
                std::ostream &err, std::size_t maxPoints)
{
    try {
        const IsolinerCall call = parseIsolinerArguments(args);
        const SurferGrid grid = readSurferGrid(findGridFile(folder, call.baseName));

        // A grid with only blank nodes keeps this inverted range, for which contourLevels returns
        // no levels.
        double dataMin = std::numeric_limits<double>::infinity();
        double dataMax = -std::numeric_limits<double>::infinity();
        for (const double z : grid.values) {
            if (SurferGrid::isBlank(z))
                continue;
            dataMin = std::min(dataMin, z);
            dataMax = std::max(dataMax, z);
        }
        const std::vector<double> levels =
            contourLevels(call.minimum, call.interval, call.maximum, dataMin, dataMax);

        ContourTracer tracer(grid);
        std::vector<ContourLine> lines;
        std::size_t points = 0;
        for (const double level : levels) {
            // trace appends, so only lines from this index on are new to the count.
            const std::size_t first = lines.size();
            tracer.trace(level, lines);
            for (std::size_t k = first; k < lines.size(); ++k)
                points += lines[k].points.size();
            // Checked after each level to stop before tracing more. With a limit of 100, levels of
            // 60 and 50 points stop at 110; exactly 100 passes.
            if (points > maxPoints)
                throw IsolinerError("the contours would hold more than " + std::to_string(maxPoints)
                                    + " points, the most one contour file holds; choose a larger interval or "
                                      "a smoother grid");
        }
        // Named after the base as typed: "run" may read RUN.GRD but writes run.CTR.
        writeFileAtomically(folder / (call.baseName + ".CTR"), formatContourFile(lines));
        return IsolinerOk;
    } catch (const UsageError &e) {
        err << "isoliner: " << e.what() << '\n';
        return IsolinerUsage;
    } catch (const IsolinerError &e) {
        err << "isoliner: " << e.what() << '\n';
        return IsolinerFailed;
    } catch (const std::bad_alloc &) {
        err << "isoliner: out of memory\n";
        return IsolinerFailed;
    } catch (const std::exception &e) {
        // Anything else (a file system failure) still ends with a message
        // and a failure status, never with a half-written contour file.
        err << "isoliner: " << e.what() << '\n';
        return IsolinerFailed;
    }
}

} // namespace quarn::engine
