#include "AtomicFile.h"

#include "CompanionMain.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include <stdlib.h>
#include <unistd.h>

namespace quarn::companions {

AtomicFile::AtomicFile(std::string path) : mPath(std::move(path))
{
    std::string pattern = mPath + ".partXXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        throw CompanionError("cannot write " + mPath + ": " + std::strerror(errno));
    ::close(fd);
    mTemporary = pattern;
}

AtomicFile::~AtomicFile()
{
    if (!mCommitted)
        std::remove(mTemporary.c_str());
}

void AtomicFile::commit()
{
    if (std::rename(mTemporary.c_str(), mPath.c_str()) != 0)
        throw CompanionError("cannot write " + mPath + ": " + std::strerror(errno));
    mCommitted = true;
}

void writeFileAtomically(const std::string &path, const std::string &bytes)
{
    AtomicFile file(path);
    {
        std::ofstream out(file.temporaryPath(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        out.close();
        if (!out)
            throw CompanionError("cannot write " + path);
    }
    file.commit();
}

std::string readWholeFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw CompanionError("cannot open " + path);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad())
        throw CompanionError("cannot read " + path);
    return buffer.str();
}

} // namespace quarn::companions
