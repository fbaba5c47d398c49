#include "solver/input/CommandOutput.h"

#include "base/CodePage1252.h"

#include <QIODevice>

namespace quarn {

namespace {
constexpr qsizetype kFlushSize = 64 * 1024;
}

CommandOutput::CommandOutput(QIODevice *device)
    : mDevice(device)
{
    mBuffer.reserve(kFlushSize + 1024);
}

// Unflushed bytes are dropped on purpose: a writer that did not reach its
// final flush did not finish its file.
CommandOutput::~CommandOutput() = default;

void CommandOutput::line(const QString &text)
{
    // A label or file name with a line break in it would put a command of its
    // own into the solver's script.
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
        throw QuarnError(5,
            QStringLiteral("A line break inside a value cannot be written to the solver's command "
                           "file: ")
                + QString(text)
                      .replace(QLatin1Char('\r'), QLatin1Char(' '))
                      .replace(QLatin1Char('\n'), QLatin1Char(' '))
                      .simplified());
    // The solver reads its scripts in the Windows code page; a character that
    // has no byte there would reach it as some other name.
    bool lossless = true;
    mBuffer += toCp1252(text, &lossless);
    if (!lossless)
        throw QuarnError(5,
            QStringLiteral("A character of this text cannot be written to the solver's command file: ")
                + text.simplified());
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
        throw QuarnError(57,
            QStringLiteral("Device I/O error")
                + (reason.isEmpty() ? QString() : QStringLiteral(" (") + reason + QLatin1Char(')')));
    }
    mBuffer.clear();
}

} // namespace quarn
