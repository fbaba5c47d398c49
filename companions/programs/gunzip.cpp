// gunzip <file.gz>
//
// Decompresses a gzip file into the same folder under its name without the
// ".gz" ending (any letter case), and removes the compressed file once the
// decompressed one is complete, as gzip's own gunzip does.

#include "CompanionMain.h"
#include "GzipFile.h"

using namespace quarn::companions;

int main(int argc, char **argv)
{
    return runCompanion("gunzip", argc, argv, 1, 1, "<file.gz>",
                        [](const std::vector<std::string> &args) { gunzipFile(args[0]); });
}
