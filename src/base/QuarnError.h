#pragma once

#include <QString>

#include <stdexcept>

namespace quarn {

// A failure that an operation reports to its caller.  Every failure carries a
// number (the classic run-time / database-engine numbering the messages are
// written against, e.g. 76 "Path not found", 3051 "cannot open for writing") and
// a description, which the standard failure box shows.
class QuarnError : public std::runtime_error
{
public:
    QuarnError(int number, const QString &description)
        : std::runtime_error(description.toStdString()), mNumber(number), mDescription(description)
    {
    }
    explicit QuarnError(const QString &description) : QuarnError(0, description) {}

    int number() const { return mNumber; }
    const QString &description() const { return mDescription; }

private:
    int mNumber;
    QString mDescription;
};

} // namespace quarn
