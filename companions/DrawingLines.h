#pragma once

// The lines of a text drawing, one at a time, as both passes over it read
// them: the check of its entities and the count of what its inserts lay out.
// A line ends at "\n"; a "\r" before it stays, for the reader to trim.

#include <cstddef>
#include <string>

namespace quarn {

class DrawingLines
{
public:
    explicit DrawingLines(const std::string &bytes) : mBytes(bytes) {}

    // The next line into `line`; false at the end of the text.
    bool next(std::string &line)
    {
        if (mPos >= mBytes.size())
            return false;
        std::size_t end = mBytes.find('\n', mPos);
        if (end == std::string::npos)
            end = mBytes.size();
        line = mBytes.substr(mPos, end - mPos);
        mPos = end + 1;
        ++mNumber;
        return true;
    }

    // The number of the line last read, from 1.
    long long number() const { return mNumber; }
    // Whether every line has been read.
    bool atEnd() const { return mPos >= mBytes.size(); }

private:
    const std::string &mBytes;
    std::size_t mPos = 0;
    long long mNumber = 0;
};

} // namespace quarn
