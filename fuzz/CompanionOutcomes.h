#pragma once

// The outcomes (FuzzInput.h) of the companion programs' readers: the records
// of the map or line graph they read.

#include "BbmFile.h"
#include "DlgFile.h"

#include <string>

namespace quarn::fuzz {

inline std::string bbmCounts(const companions::BbmMap &map)
{
    if (map.isStream())
        return "stream of " + std::to_string(map.stream.size()) + " operations";
    return "points " + std::to_string(map.points.size()) + ", lines " + std::to_string(map.lines.size()) +
           ", areas " + std::to_string(map.areas.size());
}

inline std::string dlgCounts(const companions::DlgFile &dlg)
{
    return "nodes " + std::to_string(dlg.nodes.size()) + ", areas " + std::to_string(dlg.areas.size()) +
           ", lines " + std::to_string(dlg.lines.size());
}

} // namespace quarn::fuzz
