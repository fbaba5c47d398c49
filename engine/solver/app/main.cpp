// quarn1 <model size> <base | command file>: solves the model of the command
// file in the current folder.  Everything happens in Quarn1Run.
#include "solver/Quarn1Run.h"

#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    quarn::engine::runQuarn1Process(std::filesystem::current_path(), args);
}
