/*
 * Replaces a file in steps: the constructor notes the old file's mode and creates the temporary
 * file, write() appends to it, commit() syncs, closes and renames it, and the destructor deletes
 * it unless the rename succeeded. System call failures are reported through cannotWrite, which
 * reads errno, so nothing may change errno between the failed call and that report.
 */
#include "AtomicFile.h"

#include "CompanionMain.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quarn::companions {

namespace {

[[noreturn]] void cannotWrite(const std::string &path)
{
    throw CompanionError("cannot write " + path + ": " + std::strerror(errno));
}

} // namespace

std::string AtomicFile::temporaryPathOf(const std::string &path)
{
    return path + ".part";
}

AtomicFile::AtomicFile(std::string path) : mPath(std::move(path)), mTemporary(temporaryPathOf(mPath))
{
    struct stat old {};
    if (::stat(mPath.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        mKeepMode = true;
        mMode = unsigned(old.st_mode & 07777);
    }
    // A leftover of a killed run for this very file; a link of that name is
    // removed, never followed.
    if (::unlink(mTemporary.c_str()) != 0 && errno != ENOENT)
        cannotWrite(mPath);
    mFd = ::open(mTemporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (mFd < 0)
        cannotWrite(mPath);
    if (mKeepMode && ::fchmod(mFd, mMode) != 0) {
        // Closing and unlinking can overwrite errno. Both are done by hand because a constructor
        // that throws gets no destructor call.
        const int error = errno;
        ::close(mFd);
        ::unlink(mTemporary.c_str());
        errno = error;
        cannotWrite(mPath);
    }
}

AtomicFile::~AtomicFile()
{
    if (mFd >= 0)
        ::close(mFd);
    if (!mCommitted)
        ::unlink(mTemporary.c_str());
}

void AtomicFile::write(std::string_view bytes)
{
    // A write may take fewer bytes than it was given, so the loop goes on with the rest.
    while (!bytes.empty()) {
        const ssize_t n = ::write(mFd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            cannotWrite(mPath);
        }
        bytes.remove_prefix(std::size_t(n));
    }
}

void AtomicFile::commit()
{
    // A writer that opened the temporary name itself may have made it anew.
    if (mKeepMode && ::chmod(mTemporary.c_str(), mMode) != 0)
        cannotWrite(mPath);
    // The data must reach the disk before the rename, or a crash could leave the real name on
    // incomplete content.
    if (::fsync(mFd) != 0 || ::close(mFd) != 0) {
        mFd = -1;
        cannotWrite(mPath);
    }
    mFd = -1;
    if (std::rename(mTemporary.c_str(), mPath.c_str()) != 0)
        cannotWrite(mPath);
    mCommitted = true;
}

void writeFileAtomically(const std::string &path, std::string_view bytes)
{
    AtomicFile file(path);
    file.write(bytes);
    file.commit();
}

std::string readWholeFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw CompanionError("cannot open " + path);
    // An empty file sets the fail bit of buffer, not of in, and so reads as an empty string.
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad())
        throw CompanionError("cannot read " + path);
    return buffer.str();
}

} // namespace quarn::companions
