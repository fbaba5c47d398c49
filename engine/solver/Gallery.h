#pragma once
// A gallery: a string of line-sink segments that together pump a given total
// discharge Q at one common, unknown head hg (a collector drain or a line of
// connected wells).  Its parameters are the segment strengths and the
// potential Phi_g of that head, which has no influence on the field:
//   at each segment centre   Phi(centre) - T c sigma_j / w - Phi_g = 0
//   and                      sum sigma_j L_j = Q.
// With a bed resistance the transmissivity T of each segment is the secant
// of the aquifer potential between the centre's head and hg, settled by the
// iterations as for other line sinks.

#include "solver/LineSink.h"

namespace quarn::engine {

class Gallery : public Element {
public:
    Gallery(double discharge, LineSink::Bed bed);

    void addSegment(Complex z1, Complex z2, std::string label);

    int parameterCount() const override { return static_cast<int>(mSegments.size()) + 1; }
    bool unknown() const override { return true; }
    std::string kindName() const override { return "gallery"; }
    std::string label() const override { return mSegments.empty() ? std::string() : mSegments.front().label(); }

    void omegaInfluence(Complex point, Complex* out) const override;
    void dischargeInfluence(Complex point, Complex* out) const override;
    void potentialInfluence(Complex point, double* out) const override;
    void fluxInfluence(Complex a, Complex b, double* out) const override;
    void conditions(const Aquifer& aquifer, std::vector<Condition>& out) const override;
    StateChange updateState(const FieldView& field) override;

    double discharge() const { return mDischarge; }
    const LineSink::Bed& bed() const { return mBed; }
    const std::vector<LineSink>& segments() const { return mSegments; }
    double segmentStrength(std::size_t j) const { return mStrengths[j]; }
    double galleryPotential() const { return mStrengths.back(); }
    // Transmissivity per segment (0: not yet set from a solution).
    const std::vector<double>& transmissivities() const { return mTransmissivity; }
    void setTransmissivities(std::vector<double> values) { mTransmissivity = std::move(values); }

private:
    bool hasResistance() const { return mBed.resistance > 0.0 && mBed.width > 0.0; }

    double mDischarge;
    LineSink::Bed mBed;
    std::vector<LineSink> mSegments;
    std::vector<double> mTransmissivity;
};

} // namespace quarn::engine
