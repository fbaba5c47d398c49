#pragma once

// What every companion program shares: its failures are exceptions carrying
// the message for the user, printed as "<program>: <message>" on standard
// error, and the program then ends with exit code 1; success is exit code 0.
// The calling program reads the exit code and shows the message.

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quarn::companions {

class CompanionError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Runs body with the program's arguments (without the program name) and turns
// what it throws into the message and exit code above.  usage is shown when
// the number of arguments is outside [minArgs, maxArgs].
int runCompanion(const char *program, int argc, char **argv, std::size_t minArgs, std::size_t maxArgs,
                 const char *usage, const std::function<void(const std::vector<std::string> &)> &body);

// The path of name in folder, found without regard to letter case; the plain
// join when no entry matches.
std::string findFileNoCase(const std::string &folder, const std::string &name);

// Whole-number arguments ("17", "-3"); throws CompanionError naming what.
int parseWholeNumber(const std::string &text, const char *what);

} // namespace quarn::companions
