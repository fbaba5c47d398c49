#pragma once

// A file written under a temporary name in its own folder and renamed over
// the real name only when it is complete: a failed or interrupted run never
// leaves a half-written file, nor destroys the file it was to replace.
//
// The temporary name is fixed, "<path>.part": a run killed part-way leaves
// that one name, which the next write of the same file removes and reuses,
// never a name nobody can tell from the user's own files.  A file replaced
// keeps its permissions; a new one gets what the user's umask allows.

#include <string>
#include <string_view>

namespace quarn::companions {

class AtomicFile
{
public:
    // Creates the temporary file beside path (removing one a killed run
    // left); throws CompanionError when the folder cannot be written.
    explicit AtomicFile(std::string path);
    ~AtomicFile();
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    // The temporary name of path: "<path>.part".
    static std::string temporaryPathOf(const std::string &path);

    // Where to write meanwhile, for writers that open the file themselves.
    const std::string &temporaryPath() const { return mTemporary; }
    // Appends to the temporary file; throws CompanionError on failure.
    void write(std::string_view bytes);
    // Puts the complete file on the disk and renames it over the real name;
    // throws CompanionError on failure.
    void commit();

private:
    std::string mPath;
    std::string mTemporary;
    int mFd = -1;
    bool mKeepMode = false; // the file replaced: its permissions
    unsigned mMode = 0;
    bool mCommitted = false;
};

// Writes bytes to path through an AtomicFile.
void writeFileAtomically(const std::string &path, std::string_view bytes);
// The whole content of a file; throws CompanionError when it cannot be read.
std::string readWholeFile(const std::string &path);

} // namespace quarn::companions
