/*
 * Passes the arguments after the program name and the current folder to runIsoliner, whose result
 * becomes the exit code; a folder that cannot be found gives IsolinerFailed.
 */
#include "IsolinerProgram.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

int main(int argc, char **argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    if (error) {
        std::cerr << "isoliner: cannot find the current folder: " << error.message() << '\n';
        return quarn::engine::IsolinerFailed;
    }
    return quarn::engine::runIsoliner(args, folder, std::cerr);
}
