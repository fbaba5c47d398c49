/*
 * Holds the rules of the export dialog as plain values that a window can copy to and from its
 * controls. An option index from 0 to 3, or -1 for no choice, drives the kind, the layer name and
 * whether OK is accepted.
 */
#include "export/cad/VectorExport.h"

namespace quarn {

QString VectorExportState::kindText(int option)
{
    switch (option) {
    case 0: return QStringLiteral("CONTOURS");
    case 1: return QStringLiteral("PATHLINES");
    case 2: return QStringLiteral("CAPZONES");
    default: return QStringLiteral("ELEMENTS");
    }
}

QString VectorExportState::optionCaption(int option)
{
    switch (option) {
    case 0: return QStringLiteral("Contour Lines");
    case 1: return QStringLiteral("Particle Paths");
    case 2: return QStringLiteral("Wellhead Protection Areas");
    default: return QStringLiteral("Elements");
    }
}

// Both 3 and -1 give 3 here. Since ok() refuses -1, a 3 read after an accepted dialog means that
// Elements was chosen.
int VectorExportState::mode() const { return selected >= 0 && selected <= 2 ? selected : 3; }

void VectorExportState::setFileMode(const QString &fileMode)
{
    if (fileMode == QLatin1String("BLN")) {
        caption = QString::fromUtf8("Export SURFER\u00AE BLN File");
        layerNameEnabled = false;
        layerName.clear();
    } else {
        caption = QStringLiteral("Export DXF File");
        layerNameEnabled = true;
        layerName = kindText(selected);
    }
}

void VectorExportState::activate(bool validSolution)
{
    // Options 2 and 3 stay selected without a valid solution. A cleared choice makes ok() refuse
    // until another option is picked.
    if (!validSolution && (selected == 0 || selected == 1))
        selected = -1;
}

void VectorExportState::choose(int option)
{
    selected = option;
    layerName = kindText(option);
}

std::optional<VectorExportState::Refusal> VectorExportState::ok()
{
    // A refusal returns before result is touched.
    if (selected < 0)
        return Refusal{QStringLiteral("Choose Type"), QStringLiteral("Please choose a type to export.")};
    result = 1;
    return std::nullopt;
}

} // namespace quarn
