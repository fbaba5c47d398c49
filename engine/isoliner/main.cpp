#include "IsolinerProgram.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    return quarn::engine::runIsoliner(args, std::filesystem::current_path(), std::cerr);
}
