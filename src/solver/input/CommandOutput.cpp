#include "solver/input/SolverWriteTypes.h"

#include <QIODevice>

namespace quarn {

namespace {
constexpr qsizetype kFlushSize = 64 * 1024;
}

CommandOutput::CommandOutput(QIODevice *device) : mDevice(device)
{
    mBuffer.reserve(kFlushSize + 1024);
}

// Unflushed bytes are dropped on purpose: a writer that did not reach its
// final flush did not finish its file.
CommandOutput::~CommandOutput() = default;

void CommandOutput::line(const QString &text)
{
    mBuffer += text.toUtf8();
    mBuffer += "\r\n";
    if (mBuffer.size() >= kFlushSize)
        flush();
}

void CommandOutput::flush()
{
    if (mBuffer.isEmpty())
        return;
    const qint64 written = mDevice->write(mBuffer);
    if (written != mBuffer.size()) {
        const QString reason = mDevice->errorString();
        mBuffer.clear();
        throw QuarnError(57, QStringLiteral("Device I/O error") +
                                 (reason.isEmpty() ? QString() : QStringLiteral(" (") + reason + QLatin1Char(')')));
    }
    mBuffer.clear();
}

} // namespace quarn
