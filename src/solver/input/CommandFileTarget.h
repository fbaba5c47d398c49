#pragma once

#include <QString>

class QIODevice;

namespace quarn {

// Where the command file goes.  The default target is a SaveFile: the bytes
// go to a temporary file beside the final one, which replaces it on commit.
class CommandFileTarget
{
public:
    virtual ~CommandFileTarget() = default;
    // Opens the target for `path`; throws QuarnError when it cannot.
    virtual QIODevice *open(const QString &path) = 0;
    // Makes the complete file appear under its final name; throws on failure.
    virtual void commit() = 0;
    // Drops what was written; the final name is left as it was.
    virtual void discard() = 0;
};

} // namespace quarn
