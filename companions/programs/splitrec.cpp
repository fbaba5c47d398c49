// splitrec <record length> <input> <output>
//
// Cuts a file without line ends into records of the given length, each
// written as a line ended by CR LF (the last one may be shorter).

#include "AtomicFile.h"
#include "CompanionMain.h"

using namespace quarn::companions;

int main(int argc, char **argv)
{
    return runCompanion("splitrec", argc, argv, 3, 3, "<record length> <input> <output>",
                        [](const std::vector<std::string> &args) {
                            const int length = parseWholeNumber(args[0], "record length");
                            if (length <= 0)
                                throw CompanionError("the record length must be positive");
                            const std::string bytes = readWholeFile(args[1]);
                            std::string out;
                            out.reserve(bytes.size() + bytes.size() / std::size_t(length) * 2 + 2);
                            for (std::size_t i = 0; i < bytes.size(); i += std::size_t(length))
                                out += bytes.substr(i, std::size_t(length)) + "\r\n";
                            writeFileAtomically(args[2], out);
                        });
}
