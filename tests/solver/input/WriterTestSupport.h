#pragma once

// Helpers of the writer tests: run a writer into memory and split what it
// wrote into lines, checking that every line ends in CR LF.

#include "solver/input/SolverWriteTypes.h"

#include <QBuffer>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace quarn::test {

template <typename Write> QByteArray writtenBytes(Write write)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        CommandOutput out(&buffer);
        write(out);
        out.flush();
    }
    return buffer.data();
}

inline QStringList linesOf(const QByteArray &bytes)
{
    QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.last().isEmpty()) << "the last line is not ended by CR LF";
    lines.removeLast();
    for (const QString &line : lines)
        EXPECT_FALSE(line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r')))
            << qPrintable(line);
    return lines;
}

template <typename Write> QStringList writtenLines(Write write)
{
    return linesOf(writtenBytes(write));
}

inline VertexRecord vertex(qint64 seq, double x, double y)
{
    return VertexRecord { 0, seq, x, y };
}

} // namespace quarn::test
