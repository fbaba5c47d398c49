#pragma once
// Reads the command-file language that the program's solver-input writer
// produces (and the point-query scripts that use the same language) into a
// Script.  Every keyword line the writer can produce is recognised; element
// kinds and requests that quarn1 does not solve yet are refused with an
// InputError that names them, never skipped.  The whole file is read before
// anything runs, so a fault anywhere stops the run before any output.

#include "solver/Script.h"

#include <string>
#include <vector>

namespace quarn::engine {

class CommandParser {
public:
    // `lines` without their line ends; `fileName` for messages.
    static Script parse(std::vector<std::string> lines, const std::string& fileName);
    // Parses the lines `script` holds (without their line ends, its file
    // name set) into it, without copying them; on an InputError the lines
    // are still there but the rest of the script is half-filled.
    static void parseLines(Script& script);
};

} // namespace quarn::engine
