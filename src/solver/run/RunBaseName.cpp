/*
 * Builds a run base name of at most eight characters from a date and time.
 */
#include "solver/run/RunBaseName.h"

namespace quarn {

namespace {

// Covers 0 to 35: 9 gives "9", 10 gives "a", and day 31, the largest value passed, gives "v".
QChar digit(int n)
{
    return n < 10 ? QChar(u'0' + n) : QChar(u'a' + (n - 10));
}

} // namespace

QString generateRunBaseName(const QDateTime &when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    QString name;
    name += digit(d.month());
    name += digit(d.day());
    name += QString::number(d.year() % 100);
    name += digit(t.hour());
    name += QString::number(t.minute());
    name += digit(t.second() / 2);
    return name;
}

QString badBaseNameTitle()
{
    return QStringLiteral("Bad file name");
}

QString badBaseNameText()
{
    return QStringLiteral("Base file name must be less than 8 characters, with no spaces");
}

} // namespace quarn
