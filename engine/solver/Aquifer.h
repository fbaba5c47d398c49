#pragma once
// The single aquifer of a model: base, thickness, conductivity, porosity, and
// the Dupuit-Forchheimer discharge potential that links head and potential.
// Heads are elevations; the potential is measured from the aquifer base:
//   confined   (h - b >= H):  Phi = k H (h - b) - k H^2 / 2
//   unconfined (h - b <  H):  Phi = k (h - b)^2 / 2
// so Phi is continuous and smooth at the top and zero where the aquifer is dry.
//
// With a saltwater interface (Ghyben-Herzberg: fresh water of head h floats
// on sea water, the interface alpha (h - hs) below the sea level hs, alpha =
// rho_f / (rho_s - rho_f)) the fresh water's thickness is, with phi = h - hs,
// u = top - hs and d = hs - base,
//   B(phi) = min(phi, u) + min(alpha phi, d),
// and Strack's single potential Phi = k * integral_0^phi B is zero at the
// sea level; at the toe (alpha phi = d) it is k (1 + alpha) d^2 / (2 alpha^2),
// and beyond it the ordinary potential less k d^2 (1 + alpha) / (2 alpha).
// A head at or below the sea level has Phi = 0 (the sea, or water too salty
// to count).
namespace quarn::engine {

struct Aquifer {
    double base = 0.0;
    double thickness = 1.0;
    double conductivity = 1.0;
    double porosity = 0.3;
    // The saltwater interface: alpha 0 means none.
    double interfaceAlpha = 0.0;
    double seaLevel = 0.0;

    bool hasInterface() const { return interfaceAlpha > 0.0 && seaLevel > base; }
    // Where the fresh water ends below: the interface, else the base.
    double interfaceElevation(double head) const;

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
