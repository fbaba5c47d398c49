// The seven well sections: discharge- and head-specified wells, partially
// penetrating wells of both kinds, transient (Theis) wells and the two kinds
// of sink disc, each selected by the exact values of its four kind flags.

#include "solver/input/ElementWriter.h"

#include "base/NumberFormat.h"

namespace quarn::sections {

namespace {

enum class WellKind { Discharge, Head, PPDischarge, PPHead, Transient, DiscDischarge, DiscHead };

struct WellSection
{
    WellKind kind;
    // A well belongs to a section when all four of its flags equal these; as no two rows repeat a
    // combination, it is written under one section at most.
    qint64 h, p, d, t; // HeadSpecified, PPWell, Pond, Transient
    const char *kindLine;
    const char *valueLine;
};

constexpr WellSection kSections[] = {
    { WellKind::Discharge, 0, 0, 0, 0, " well ", " discharge " },
    { WellKind::Head, 1, 0, 0, 0, " well ", " head " },
    { WellKind::PPDischarge, 0, 1, 0, 0, " ppwell ", " discharge " },
    { WellKind::PPHead, 1, 1, 0, 0, " ppwell ", " head " },
    { WellKind::Transient, 0, 0, 0, 1, " twell ", " discharge " },
    { WellKind::DiscDischarge, 0, 0, 1, 0, " sinkdisk ", " discharge " },
    { WellKind::DiscHead, 1, 0, 1, 0, " sinkdisk ", " head " },
};

// Ends with its own blank, so columns are joined without separators; zero comes out as
// ".000000E+00 ".
QString e6b(double v)
{
    return formatNumber(v, QStringLiteral("#.000000E+00")) + QLatin1Char(' ');
}

// The solver counts the lines of a cyclic well in 16 bits.
constexpr qint64 kMaxCycles = 16383;

} // namespace

// One pass over the wells per section keeps the wells of a kind together in the file. Coordinates
// are converted for the file, while the rows added to seeded, when it is given, keep the stored
// ones.
void writeWells(
    CommandOutput &out, const ElementWriteInput &in, const ElementWriteOptions &, SeededResults *seeded)
{
    const ModelFrame &c = in.coords;
    for (const WellSection &section : kSections) {
        bool opened = false;
        for (const WellRecord &w : in.elements->wells) {
            // The match is exact: a well with a flag other than 0 or 1, or with a combination such
            // as PPWell and Pond, gets neither a line nor a result row.
            if (w.HeadSpecified != section.h || w.PPWell != section.p || w.Pond != section.d
                || w.Transient != section.t)
                continue;
            // The headings wait for the first match, so a kind without wells leaves nothing in the
            // file, not even the quit.
            if (!opened) {
                out.line(QLatin1String(section.kindLine));
                out.line(QLatin1String(section.valueLine));
                opened = true;
            }
            // VID 42 gives WL_000042, the name shared by the solver's line and the result row.
            const QString label
                = QStringLiteral("WL_") + formatNumber(double(w.VID), QStringLiteral("000000"));
            const double x = WToM_X(c, w.X);
            const double y = WToM_Y(c, w.Y);
            switch (section.kind) {
            // This kind has five decimals for its last two numbers and a digit before the point
            // even for zero, unlike e6b.
            case WellKind::Discharge:
                out.line(QStringLiteral("  ") + formatNumber(x, QStringLiteral("#0.000000E+00"))
                    + QLatin1Char(' ') + formatNumber(y, QStringLiteral("0.000000E+00")) + QLatin1Char(' ')
                    + formatNumber(w.Head, QStringLiteral("0.00000E+00")) + QLatin1Char(' ')
                    + formatNumber(w.Radius, QStringLiteral("0.00000E+00")) + QLatin1Char(' ') + label);
                break;
            case WellKind::Head:
                out.line(QStringLiteral("  ") + e6b(x) + e6b(y) + e6b(w.Head) + e6b(w.Radius) + label);
                break;
            case WellKind::PPDischarge:
            case WellKind::PPHead:
                out.line(QStringLiteral("  ") + e6b(x) + e6b(y) + e6b(w.TopElev) + e6b(w.BottomElev)
                    + e6b(w.Head) + e6b(w.Radius) + label);
                break;
            case WellKind::Transient:
                // For a cyclic well, Time is the length of a pumping spell and of the pause after
                // it: discharge 100, Time 30 and 2 cycles give 100 at 0, -100 at 30, 100 at 60 and
                // -100 at 90. Otherwise Time goes into that same column as it stands.
                if (w.Cyclic != 0) {
                    // Each cycle takes two lines, so 16383 cycles make 32766, which still fits a
                    // signed 16-bit count; 16384 would make 32768.
                    if (w.Cycles > kMaxCycles)
                        throw QuarnError(6,
                            QStringLiteral("Overflow: well ") + w.Label + QStringLiteral(" has ")
                                + QString::number(w.Cycles)
                                + QStringLiteral(" pumping cycles; at most 16383 are allowed."));
                    // Each pause is a superposed well of opposite discharge.
                    for (qint64 k = 1; k <= 2 * w.Cycles; ++k)
                        out.line(QStringLiteral("  ") + e6b(x) + e6b(y) + e6b(k % 2 == 1 ? w.Head : -w.Head)
                            + e6b(double(k - 1) * w.Time) + e6b(w.StartHead) + e6b(w.SS) + e6b(w.Radius)
                            + label);
                } else {
                    out.line(QStringLiteral("  ") + e6b(x) + e6b(y) + e6b(w.Head) + e6b(w.Time)
                        + e6b(w.StartHead) + e6b(w.SS) + e6b(w.Radius) + label);
                }
                break;
            // A zero column follows the discharge here, which the head form does not have.
            case WellKind::DiscDischarge:
                // The disc is its centre and the rim point due east of it; the
                // radius is already in computation units.
                out.line(QStringLiteral("  ") + e6b(x) + e6b(y) + e6b(x + w.Radius) + QLatin1Char(' ')
                    + e6b(y) + e6b(w.Head) + QStringLiteral(".000000E+00 ") + label);
                break;
            case WellKind::DiscHead:
                out.line(QStringLiteral("  ") + e6b(x) + e6b(y) + e6b(x + w.Radius) + QLatin1Char(' ')
                    + e6b(y) + e6b(w.Head) + label);
                break;
            }
            const bool headRow = section.kind == WellKind::Head || section.kind == WellKind::PPHead;
            // Discs get no row. A discharge well gets one with head 0, since its Head field holds
            // the discharge.
            const bool hasRow = section.kind != WellKind::DiscDischarge && section.kind != WellKind::DiscHead;
            if (seeded && hasRow)
                seeded->wells.append(WellResultRow { w.Label, label, w.X, w.Y, headRow ? w.Head : 0.0 });
        }
        if (opened)
            out.line(QStringLiteral(" quit "));
    }
}

} // namespace quarn::sections
