#pragma once

namespace quarn {

// The sections of an extract file, numbered as the solver input and the
// parameter-estimation files number them.  None until a recognised header.
enum class ExtractSectionKind : int {
    None = 0,
    HeadWells = 1,               // "head specified wells"
    DischargeWells = 2,          // "discharge specified wells"
    HeadLineSinks = 3,           // "head specified line sinks"
    DischargeLineSinks = 4,      // "discharge specified line sinks"
    Inhomogeneities = 5,         // "trans"
    Barriers = 6,                // "slurry"
    Drains = 7,                  // "drain"
    FluxLines = 8,               // "flux"
    DischargePartialWells = 9,   // "discharge specified partially penetrating wells"
    HeadPartialWells = 10,       // "head specified partially penetrating wells"
    TheisWells = 11,             // "Theis wells"
    Galleries = 12,              // "galleries"
    StreamLinkages = 13,         // "stream linkages"
};

} // namespace quarn
