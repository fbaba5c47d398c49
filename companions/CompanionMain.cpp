/*
 * Runs a companion's work inside one error boundary and holds two independent helpers, a file
 * lookup that tolerates letter case and a strict integer parser whose exceptions end in that
 * boundary when body calls it.
 */
#include "CompanionMain.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <iostream>

namespace quarn::companions {

int runCompanion(const char *program, int argc, char **argv, std::size_t minArgs, std::size_t maxArgs,
                 const char *usage, const std::function<void(const std::vector<std::string> &)> &body)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < minArgs || args.size() > maxArgs) {
        std::cerr << "usage: " << program << ' ' << usage << '\n';
        return 1;
    }
    // Catches every std::exception, so a library failure such as std::bad_alloc ends the same way
    // as a CompanionError.
    try {
        body(args);
    } catch (const std::exception &error) {
        std::cerr << program << ": " << error.what() << '\n';
        return 1;
    }
    return 0;
}

std::string findFileNoCase(const std::string &folder, const std::string &name)
{
    namespace fs = std::filesystem;
    const fs::path base = folder.empty() ? fs::path(".") : fs::path(folder);
    const fs::path exact = base / name;
    std::error_code error;
    // This overload does not throw: a failed lookup counts as no exact match and the scan below
    // runs.
    if (fs::exists(exact, error))
        return exact.string();
    const auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return text;
    };
    const std::string wanted = lower(name);
    // For a folder that cannot be opened, error is set at once, the loop is skipped and the exact
    // path is returned.
    for (fs::directory_iterator it(base, error), end; !error && it != end; it.increment(error))
        if (lower(it->path().filename().string()) == wanted)
            return it->path().string();
    return exact.string();
}

int parseWholeNumber(const std::string &text, const char *what)
{
    int value = 0;
    const char *first = text.data();
    const char *last = text.data() + text.size();
    while (first < last && *first == ' ')
        ++first;
    // from_chars takes neither leading blanks nor a plus sign: " 17" gives 17, while "+5", "17 "
    // and "3000000000" throw.
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || first == last)
        throw CompanionError(std::string("not a whole number for the ") + what + ": \"" + text + "\"");
    return value;
}

} // namespace quarn::companions
