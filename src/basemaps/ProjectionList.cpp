/*
 * Builds the table of projection codes and captions once and answers look-ups between codes, list
 * positions and captions from it. A ProjectionChoice stores positions, not codes, and reads the
 * code back through the list at each request. Its setters therefore let only positions inside the
 * list through: a bad index is ignored, while an unknown code throws. The order in which entries
 * are appended decides every position, so it is part of what callers depend on.
 */
#include "basemaps/ProjectionList.h"

#include "base/QuarnError.h"

#include <QHash>

namespace quarn {

namespace {

struct Zone
{
    int code;
    const char *zone; // nullptr: the state has a single zone ("---")
};

struct State
{
    const char *name;
    QList<Zone> zones;
};

// Five characters of code, three of separator and 32 of description give 40. The `true` cuts a
// longer description, so a long name cannot widen the caption; a code of more than five digits
// would.
QString entryCaption(int code, const QString &description)
{
    return QStringLiteral("%1 - ").arg(code, 5).append(description.leftJustified(32, QLatin1Char(' '), true));
}

// Positions follow from the order of the appends: 0 is UNKNOWN, 1 to 36 are the UTM zones, so
// ALABAMA EAST (101) stands at 37 and ALASKA's first zone (5001) at 39, ahead of ARIZONA's 201.
// Codes do not rise along the list, so it cannot be searched by halving.
QList<ProjectionEntry> buildList()
{
    // The State Plane zones by state, in the list's order.
    const QList<State> states = {
        {"ALABAMA", {{101, "EAST"}, {102, "WEST"}}},
        {"ALASKA",
         {{5001, "ZONE NO. 1"}, {5002, "ZONE NO. 2"}, {5003, "ZONE NO. 3"}, {5004, "ZONE NO. 4"}, {5005, "ZONE NO. 5"},
          {5006, "ZONE NO. 6"}, {5007, "ZONE NO. 7"}, {5008, "ZONE NO. 8"}, {5009, "ZONE NO. 9"},
          {5010, "ZONE NO. 10"}}},
        {"ARIZONA", {{201, "EAST"}, {202, "CENTRAL"}, {203, "WEST"}}},
        {"ARKANSAS", {{301, "NORTH"}, {302, "SOUTH"}}},
        {"CALIFORNIA", {{401, "I"}, {402, "II"}, {403, "III"}, {404, "IV"}, {405, "V"}, {406, "VI"}, {407, "VII"}}},
        {"COLORADO", {{501, "NORTH"}, {502, "CENTRAL"}, {503, "SOUTH"}}},
        {"CONNECTICUT", {{600, nullptr}}},
        {"DELAWARE", {{700, nullptr}}},
        {"FLORIDA", {{901, "EAST"}, {902, "WEST"}, {903, "NORTH"}}},
        {"GEORGIA", {{1001, "EAST"}, {1002, "WEST"}}},
        {"HAWAII", {{5101, "1"}, {5102, "2"}, {5103, "3"}, {5104, "4"}, {5105, "5"}}},
        {"IDAHO", {{1101, "EAST"}, {1102, "CENTRAL"}, {1103, "WEST"}}},
        {"ILLINOIS", {{1201, "EAST"}, {1202, "WEST"}}},
        {"INDIANA", {{1301, "EAST"}, {1302, "WEST"}}},
        {"IOWA", {{1401, "NORTH"}, {1402, "SOUTH"}}},
        {"KANSAS", {{1501, "NORTH"}, {1502, "SOUTH"}}},
        {"KENTUCKY", {{1601, "NORTH"}, {1602, "SOUTH"}}},
        {"LOUISIANA", {{1701, "NORTH"}, {1702, "SOUTH"}, {1703, "OFFSHORE"}}},
        {"MAINE", {{1801, "EAST"}, {1802, "WEST"}}},
        {"MARYLAND", {{1900, nullptr}}},
        {"MASSACHUSETTS", {{2001, "MAINLAND"}, {2002, "ISLAND"}}},
        {"MICHIGAN",
         {{2101, "EAST"}, {2102, "CENTRAL/M"}, {2103, "WEST"}, {2111, "NORTH"}, {2112, "CENTRAL/L"}, {2113, "SOUTH"}}},
        {"MINNESOTA", {{2201, "NORTH"}, {2202, "CENTRAL"}, {2203, "SOUTH"}}},
        {"MISSISSIPPI", {{2301, "EAST"}, {2302, "WEST"}}},
        {"MISSOURI", {{2401, "EAST"}, {2402, "CENTRAL"}, {2403, "WEST"}}},
        {"MONTANA", {{2501, "NORTH"}, {2502, "CENTRAL"}, {2503, "SOUTH"}}},
        {"NEBRASKA", {{2601, "NORTH"}, {2602, "SOUTH"}}},
        {"NEVADA", {{2701, "EAST"}, {2702, "CENTRAL"}, {2703, "WEST"}}},
        {"NEW HAMPSHIRE", {{2800, nullptr}}},
        {"NEW JERSEY", {{2900, nullptr}}},
        {"NEW MEXICO", {{3001, "EAST"}, {3002, "CENTRAL"}, {3003, "WEST"}}},
        {"NEW YORK", {{3101, "EAST"}, {3102, "CENTRAL"}, {3103, "WEST"}, {3104, "LONG ISLAND"}}},
        {"NORTH CAROLINA", {{3200, nullptr}}},
        {"NORTH DAKOTA", {{3301, "NORTH"}, {3302, "SOUTH"}}},
        {"OHIO", {{3401, "NORTH"}, {3402, "SOUTH"}}},
        {"OKLAHOMA", {{3501, "NORTH"}, {3502, "SOUTH"}}},
        {"OREGON", {{3601, "NORTH"}, {3602, "SOUTH"}}},
        {"PENNSYLVANIA", {{3701, "NORTH"}, {3702, "SOUTH"}}},
        {"RHODE ISLAND", {{3800, nullptr}}},
        {"SOUTH CAROLINA", {{3901, "NORTH"}, {3902, "SOUTH"}}},
        {"SOUTH DAKOTA", {{4001, "NORTH"}, {4002, "SOUTH"}}},
        {"TENNESSEE", {{4100, nullptr}}},
        {"TEXAS",
         {{4201, "NORTH"}, {4202, "NORTH CENTRAL"}, {4203, "CENTRAL"}, {4204, "SOUTH CENTRAL"}, {4205, "SOUTH"}}},
        {"UTAH", {{4301, "NORTH"}, {4302, "CENTRAL"}, {4303, "SOUTH"}}},
        {"VERMONT", {{4400, nullptr}}},
        {"VIRGINIA", {{4501, "NORTH"}, {4502, "SOUTH"}}},
        {"WASHINGTON", {{4601, "NORTH"}, {4602, "SOUTH"}}},
        {"WEST VIRGINIA", {{4701, "NORTH"}, {4702, "SOUTH"}}},
        {"WISCONSIN", {{4801, "NORTH"}, {4802, "CENTRAL"}, {4803, "SOUTH"}}},
        {"WYOMING", {{4901, "EAST"}, {4902, "EAST CENTRAL"}, {4903, "WEST CENTRAL"}, {4904, "WEST"}}},
    };

    QList<ProjectionEntry> list;
    // This entry has to stay first: a new ProjectionChoice starts at position 0 for both lists and
    // is expected to give code 0.
    list.append({0, entryCaption(0, QStringLiteral("UNKNOWN"))});
    for (int zone = 1; zone <= 36; ++zone)
        list.append({zone, entryCaption(zone, QStringLiteral("UTM ZONE %1").arg(zone, 2))});
    for (const State &state : states)
        for (const Zone &zone : state.zones) {
            const QString zoneName = zone.zone ? QString::fromLatin1(zone.zone) : QStringLiteral("---");
            // The state name is padded to 16 but not cut, so the zone column lines up only while
            // names stay within 16 characters; the longest here, such as NORTH CAROLINA, have 14.
            list.append({zone.code, entryCaption(zone.code, QString::fromLatin1(state.name).leftJustified(16) + zoneName)});
        }
    // The territories: a name longer than 16 runs on into the zone column,
    // and the last two have no zone column at all.
    list.append({5201, entryCaption(5201, QStringLiteral("PUERTO RICO AND VIRGIN ISLANDS"))});
    list.append({5202, entryCaption(5202, QStringLiteral("VIRGIN ISLANDS").leftJustified(16) + QStringLiteral("ST. CROIX"))});
    list.append({5300, entryCaption(5300, QStringLiteral("AMERICAN SAMOA"))});
    list.append({5400, entryCaption(5400, QStringLiteral("GUAM ISLAND"))});
    return list;
}

} // namespace

const QList<ProjectionEntry> &projectionList()
{
    // Built at the first call and kept until the program ends, so callers may hold the reference.
    static const QList<ProjectionEntry> list = buildList();
    return list;
}

int projectionIndexOf(int code)
{
    // Filled once from the finished list, which does not change afterwards, so the two cannot
    // drift apart. Each code must occur once in the list: a repeated one would map to its last
    // position.
    static const QHash<int, int> index = [] {
        QHash<int, int> map;
        const QList<ProjectionEntry> &list = projectionList();
        for (int i = 0; i < list.size(); ++i)
            map.insert(list.at(i).code, i);
        return map;
    }();
    return index.value(code, -1);
}

int projectionCodeOfCaption(const QString &caption)
{
    // Text that is no number gives 0, the same answer as the UNKNOWN entry, so a caller cannot
    // tell a malformed caption from that choice.
    return caption.left(5).trimmed().toInt();
}

void ProjectionChoice::setSourceIndex(int index)
{
    // An index outside the list, such as the -1 of an empty selection, leaves the choice as it
    // was, which keeps the at() in sourceProjection() within range.
    if (index >= 0 && index < projectionList().size())
        mSource = index;
}

void ProjectionChoice::setTargetIndex(int index)
{
    if (index >= 0 && index < projectionList().size())
        mTarget = index;
}

int ProjectionChoice::indexOrThrow(int code)
{
    // The -1 of an unknown code becomes an exception here, before the calling setter assigns
    // anything, so it never reaches mSource or mTarget.
    const int index = projectionIndexOf(code);
    if (index < 0)
        throw QuarnError(5, QStringLiteral("Invalid procedure call or argument"));
    return index;
}

} // namespace quarn
