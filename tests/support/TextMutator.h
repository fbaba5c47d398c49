#pragma once

// Mutations of a text file for the fuzz tests of the engine's readers.  A
// fixed seed gives the same cases on every run, so a failure repeats.  The
// mutations aim at what breaks readers: numbers swapped for extreme or
// malformed ones, lines dropped, repeated or swapped, bytes changed, the text
// cut short.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace quarn::test {

class TextMutator
{
public:
    explicit TextMutator(std::uint32_t seed);

    // The text with one to three mutations.
    std::string mutate(const std::string &text);

private:
    std::size_t below(std::size_t count);
    void mutateOnce(std::vector<std::string> &lines);

    std::mt19937 mRandom;
};

} // namespace quarn::test
