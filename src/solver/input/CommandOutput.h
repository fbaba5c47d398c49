#pragma once

#include "base/QuarnError.h"

#include <QByteArray>
#include <QString>

class QIODevice;

namespace quarn {

// Line output of a command file: each line is ended by CR LF.  Lines are
// buffered and handed to the device in blocks; a device that refuses bytes
// raises a QuarnError at once, so a short write is never mistaken for a
// complete file.
class CommandOutput
{
public:
    explicit CommandOutput(QIODevice *device);
    ~CommandOutput();
    CommandOutput(const CommandOutput &) = delete;
    CommandOutput &operator=(const CommandOutput &) = delete;

    void line(const QString &text);
    // Hands every buffered byte to the device; throws on a failed write.
    void flush();

private:
    QIODevice *mDevice;
    QByteArray mBuffer;
};

} // namespace quarn
