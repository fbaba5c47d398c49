#pragma once

// The run files that Model > View Model Run Files opens in the text viewer:
// item index to file, in the solution folder.  The solver and the program
// spell the files in several letter cases, so an existing file is found
// without regard to case; a missing file keeps the spelling below.

#include <QString>

namespace quarn {

// The file of RUN_FILES item index (1 input, 2 error log, 4 contours, 5 traces,
// 6 inquiry, 7 runtime messages, 8 command echo); empty for any other index.
QString runFilePath(int index, const QString &solutionFolder, const QString &solutionName);

} // namespace quarn
