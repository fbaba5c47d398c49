#pragma once
// The single aquifer of a model: base, thickness, conductivity, porosity, and
// the Dupuit-Forchheimer discharge potential that links head and potential.
// Heads are elevations; the potential is measured from the aquifer base:
//   confined   (h - b >= H):  Phi = k H (h - b) - k H^2 / 2
//   unconfined (h - b <  H):  Phi = k (h - b)^2 / 2
// so Phi is continuous and smooth at the top and zero where the aquifer is dry.

namespace quarn::engine {

struct Aquifer {
    double base = 0.0;
    double thickness = 1.0;
    double conductivity = 1.0;
    double porosity = 0.3;

    double top() const { return base + thickness; }
    double potentialAtHead(double head) const;
    // Head for a potential; a negative potential (dry aquifer) gives the base.
    double headAtPotential(double potential) const;
    // Saturated thickness at a head (0 when dry, H when confined).
    double saturatedThickness(double head) const;
    // (Phi(h1) - Phi(h2)) / (h1 - h2), the slope that turns a head difference
    // into a potential difference; dPhi/dh where the two heads meet.
    double secantTransmissivity(double h1, double h2) const;
};

} // namespace quarn::engine
