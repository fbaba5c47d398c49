#pragma once

#include <stdexcept>
#include <string>

namespace quarn::engine {

// A failure of the contouring program that ends the run: a missing or
// malformed grid, bad call arguments, or an output file that cannot be
// written.  The text is shown on stderr as it stands, so it names the file
// and, where it helps, the line.
class IsolinerError : public std::runtime_error
{
public:
    explicit IsolinerError(const std::string &message)
        : std::runtime_error(message)
    {
    }
};

} // namespace quarn::engine
