#pragma once

// The values of the "MODFLOW-96 Options" dialog: the output folder and base
// name, and per package (BAS, BCF3, WEL, RIV, DRN, RCH, PCG2, OC, in that
// order) whether it is written, its file name and its unit number.  The
// dialog is loaded on its first use and keeps these values while the program
// runs.

#include <QString>

#include <array>

namespace quarn {

class Prompter;

enum ModflowPackage : int { PkgBas = 0, PkgBcf, PkgWel, PkgRiv, PkgDrn, PkgRch, PkgPcg, PkgOc };
inline constexpr int kModflowPackageCount = 8;

struct ModflowOptions
{
    QString outputPath; // "Output Path": changed only by Browse
    QString baseName; // "Base Name": typing rebuilds the eight file names
    std::array<bool, kModflowPackageCount> packages { true, true, true, true, true, true, true, true };
    std::array<QString, kModflowPackageCount> fileNames;
    std::array<QString, kModflowPackageCount> units;
    int Result = 2; // 1 OK, 2 Cancel

    // "BAS (Basic Grid)", "BCF3 (Block-centered flow)", ...
    static QString packageCaption(int package);
    static QString extension(int package); // ".bas", ".bcf", ...

    // The first use: units 1, 7, 21, 14, 13, 18, 15, 22; the project's run
    // folder and base name; the file names from them; every package checked.
    void load(const QString &runFolder, const QString &runBaseName);
    // Base name followed by each extension; hand-edited names are replaced.
    void rebuildFileNames();
    void setOutputPath(const QString &folder);
    void setBaseName(const QString &name);
    // Browse's choice: the output folder becomes the chosen file's folder, the
    // base name its name with any extension.
    void browseChose(const QString &path);

    // The unit a package is written with: 0 when unchecked or its box holds no
    // number from 1 to 999 (the BAS file's unit list has three digits per
    // unit); the box's value rounded, halves to even.  BAS is always 1.
    int unit(int package) const;
    int BAS_LU() const { return unit(PkgBas); }
    int BCF_LU() const { return unit(PkgBcf); }
    int WEL_LU() const { return unit(PkgWel); }
    int RIV_LU() const { return unit(PkgRiv); }
    int DRN_LU() const { return unit(PkgDrn); }
    int RCH_LU() const { return unit(PkgRch); }
    int PCG_LU() const { return unit(PkgPcg); }
    int OC_LU() const { return unit(PkgOc); }
    // The file a package is written to: its name in the output folder (a name
    // holding a folder of its own is taken as it is).
    QString filePath(int package) const;
};

// A package's "Options" button (disabled: no package has options yet): the
// box "No package options are available at this time", exclamation icon,
// titled "Not yet implemented".
void packageOptionsClick(Prompter &prompter);

} // namespace quarn
