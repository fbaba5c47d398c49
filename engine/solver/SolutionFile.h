#pragma once
// <base>.SOL: the whole solved model in a versioned text format of quarn1's
// own, so that continue and regrid command files, which carry no elements,
// can go on from it.  Every double is written in its shortest exact form and
// reads back bit for bit; the nonlinear state of each line sink is kept so a
// continued solve resumes where the last one stopped.

#include <filesystem>
#include <memory>

namespace quarn::engine {

class Model;

class SolutionFile {
public:
    // Version 2 keeps the pieces of every doublet string's edges; version 1
    // files (one piece an edge) are still read.
    static constexpr int kVersion = 2;

    // Throws InputError when the file cannot be written.
    static void write(const Model& model, const std::filesystem::path& path);
    // Throws InputError when the file is missing, of another version or damaged.
    static std::unique_ptr<Model> read(const std::filesystem::path& path);
};

} // namespace quarn::engine
