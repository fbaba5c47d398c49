#pragma once
// One run of quarn1 in a solution folder: `quarn1 <model size> <base>` reads
// <base>.dat (or the named command file when the second argument has an
// extension), carries out its actions and writes the logs, the extract file,
// the grid files and <base>.SOL.  Every fatal condition ends the run with the
// file QUARN.OPS (message, and the line number and text of the offending
// input line where there is one) and a non-zero exit status; nothing
// escapes as a crash.

#include <filesystem>
#include <string>
#include <vector>

namespace quarn::engine {

// Exit status: 0 done, 1 fatal error reported in QUARN.OPS.
int runQuarn1(const std::filesystem::path& folder, const std::vector<std::string>& args, unsigned threads = 0);

// The whole quarn1 process: runQuarn1 with a thread per core, then the
// process ends with its exit status (std::exit: the streams are flushed and
// static objects destroyed).  The run itself is not taken apart first:
// freeing the model piece by piece and waking the pool's idle workers only
// to join them cost milliseconds the process's end does at once.
[[noreturn]] void runQuarn1Process(const std::filesystem::path& folder, const std::vector<std::string>& args);

// The file of that name in the folder, matched without regard to letter case
// when no exact match exists; the exact path (missing) otherwise.
std::filesystem::path findFileNoCase(const std::filesystem::path& folder, const std::string& name);

} // namespace quarn::engine
