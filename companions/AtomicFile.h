#pragma once

// A file written under a temporary name in its own folder and renamed over
// the real name only when it is complete: a failed or interrupted run never
// leaves a half-written file, nor destroys the file it was to replace.

#include <string>

namespace quarn::companions {

class AtomicFile
{
public:
    // Creates the temporary file beside path; throws CompanionError when the
    // folder cannot be written.
    explicit AtomicFile(std::string path);
    ~AtomicFile();
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    // Where to write meanwhile.
    const std::string &temporaryPath() const { return mTemporary; }
    // Renames the temporary file over the real name; throws on failure.
    void commit();

private:
    std::string mPath;
    std::string mTemporary;
    bool mCommitted = false;
};

// Writes bytes to path through an AtomicFile.
void writeFileAtomically(const std::string &path, const std::string &bytes);
// The whole content of a file; throws CompanionError when it cannot be read.
std::string readWholeFile(const std::string &path);

} // namespace quarn::companions
