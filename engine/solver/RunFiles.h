#pragma once
// The files of a run: their names and how they are written.
//
// The names a command file gives (logs, solutions, extract and grid files)
// stay inside the run folder: a plain file name, without a folder part, ".."
// or an absolute path.  The parser refuses any other name with its line; the
// run checks again before it writes, so no input makes quarn1 write where it
// should not.
//
// A file is written whole or not at all: into a temporary file beside it,
// renamed over the old one when complete, so a run that is stopped or fails
// mid-write never leaves a partial file under the name a reader takes.

#include <filesystem>
#include <string>
#include <string_view>

namespace quarn::engine {

bool isRunFileName(std::string_view name);

// The message for a refused name.
std::string runFileNameProblem(std::string_view name);

// Replaces `path` with `text`; throws InputError when it cannot.
void replaceFile(const std::filesystem::path& path, const std::string& text);

} // namespace quarn::engine
