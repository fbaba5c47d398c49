#pragma once

// Reprojecting one BBM file (MapBrowser.ReprojectBBM) and reading its
// projection (MapBrowser.GetBBMProjection).
//
// ReprojectBBM runs the companion program MAPREPROJ.EXE on a work copy of the
// map in a private temporary folder of its own, beside copies of the State
// Plane zone tables "NAD27SP" and "NAD83SP" of the program folder, with the
// command line
//     MAPREPROJ.EXE <work>/TEMP-IN.BBM <work>/TEMP-OUT.BBM <old code> <datum> <new code>
// and puts the result at ToFile: written beside it under a temporary name and
// renamed over it, so that ToFile keeps its old content until the new map is
// complete, and keeps it when the program fails.  A failure (a missing table,
// a map the program cannot reproject, a datum shift whose grid is not
// installed) is reported with the program's own words, never passed over.

#include <QString>

namespace quarn {

struct CompanionContext;
class ProcessRunner;
class Prompter;

// The 32-bit projection code in bytes 260 to 263 (little-endian); 0 for a
// file that ends before them or cannot be read.
qint32 GetBBMProjection(const QString &FileName);

// True when ToFile now holds FromFile reprojected.  FromFile is only read.
// A missing MAPREPROJ.EXE shows noexecutable's box; any other failure the box
// "Reprojection Failed" (critical): "<ToFile> was not reprojected." and the
// reason on the next line.
bool ReprojectBBM(Prompter &prompter, ProcessRunner &runner, const QString &FromFile, const QString &ToFile,
                  qint16 FromProjection, const QString &Datum, qint16 ToProjection);

// The box of a failed reprojection (also used for raster images).
void reportReprojectionFailure(Prompter &prompter, const QString &path, const QString &reason);

} // namespace quarn
