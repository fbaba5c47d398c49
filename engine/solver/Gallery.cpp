/*
 * Poses a chain of line sinks sharing one unknown potential as n + 1 linear equations in n + 1
 * parameters. Slots 0 to n - 1 are the segment strengths and slot n is the shared potential;
 * stored strengths, influences and condition terms all keep that order. With a bed resistance,
 * conditions reads the transmissivities that updateState takes from the latest field, so solving
 * and updating repeat until they settle.
 */
#include "solver/Gallery.h"

#include "solver/Aquifer.h"

#include <cmath>

namespace quarn::engine {

Gallery::Gallery(double discharge, LineSink::Bed bed) : mDischarge(discharge), mBed(bed)
{
    mStrengths.assign(1, 0.0);
}

void Gallery::addSegment(Complex z1, Complex z2, std::string label)
{
    mSegments.emplace_back(LineSink::Kind::Head, z1, z2, 0.0, mBed, std::move(label));
    // Inserting before the last entry keeps the potential at the back, where galleryPotential
    // reads it.
    mStrengths.insert(mStrengths.end() - 1, 0.0);
    mTransmissivity.push_back(0.0);
}

void Gallery::omegaInfluence(Complex point, Complex* out) const
{
    for (std::size_t j = 0; j < mSegments.size(); ++j)
        mSegments[j].omegaInfluence(point, out + j);
    // The potential makes no field of its own, yet its slot must be written because callers get
    // parameterCount values.
    out[mSegments.size()] = 0.0;
}

void Gallery::dischargeInfluence(Complex point, Complex* out) const
{
    for (std::size_t j = 0; j < mSegments.size(); ++j)
        mSegments[j].dischargeInfluence(point, out + j);
    out[mSegments.size()] = 0.0;
}

void Gallery::potentialInfluence(Complex point, double* out) const
{
    for (std::size_t j = 0; j < mSegments.size(); ++j)
        mSegments[j].potentialInfluence(point, out + j);
    out[mSegments.size()] = 0.0;
}

void Gallery::fluxInfluence(Complex a, Complex b, double* out) const
{
    for (std::size_t j = 0; j < mSegments.size(); ++j)
        mSegments[j].fluxInfluence(a, b, out + j);
    out[mSegments.size()] = 0.0;
}

void Gallery::conditions(const Aquifer& aquifer, std::vector<Condition>& out) const
{
    const int n = static_cast<int>(mSegments.size());
    for (int j = 0; j < n; ++j) {
        Condition c;
        c.point = mSegments[static_cast<std::size_t>(j)].centre();
        c.target = 0.0;
        if (hasResistance()) {
            double t = mTransmissivity[static_cast<std::size_t>(j)];
            // Zero means no solution has set this segment yet, so the full aquifer thickness
            // stands in.
            if (t <= 0.0)
                t = aquifer.conductivity * aquifer.thickness;
            // With t = 50, resistance 10 and width 2 the coefficient is -250.
            c.terms.emplace_back(j, -t * mBed.resistance / mBed.width);
        }
        c.terms.emplace_back(n, -1.0);
        out.push_back(c);
    }
    Condition total;
    total.kind = Condition::Kind::Linear;
    total.target = mDischarge;
    // Strengths are per unit length: segments of 10 and 30 give 10 s0 + 30 s1 = discharge.
    for (int j = 0; j < n; ++j)
        total.terms.emplace_back(j, mSegments[static_cast<std::size_t>(j)].length());
    out.push_back(total);
}

Element::StateChange Gallery::updateState(const FieldView& field)
{
    if (!hasResistance())
        return StateChange::None;
    const Aquifer& aquifer = field.aquifer();
    const double hg = aquifer.headAtPotential(galleryPotential());
    bool adjusted = false;
    for (std::size_t j = 0; j < mSegments.size(); ++j) {
        const double h = aquifer.headAtPotential(field.potential(mSegments[j].centre()));
        const double t = aquifer.secantTransmissivity(h, hg);
        // The test is relative, so a first nonzero value replacing 0 always counts as a change.
        if (std::fabs(t - mTransmissivity[j]) > 1e-9 * std::fabs(t))
            adjusted = true;
        mTransmissivity[j] = t;
    }
    return adjusted ? StateChange::Adjusted : StateChange::None;
}

} // namespace quarn::engine
