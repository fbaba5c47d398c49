#include "solver/Model.h"

#include <array>

namespace quarn::engine {

namespace {
constexpr std::size_t kMaxParameters = 4;
}

void Model::addElement(std::unique_ptr<Element> element)
{
    mElements.push_back(std::move(element));
}

double Model::potential(Complex point) const
{
    std::array<double, kMaxParameters> influence{};
    double sum = 0.0;
    for (const auto& element : mElements) {
        element->potentialInfluence(point, influence.data());
        const auto& s = element->strengths();
        for (std::size_t i = 0; i < s.size(); ++i)
            sum += s[i] * influence[i];
    }
    return sum;
}

Complex Model::omega(Complex point) const
{
    std::array<Complex, kMaxParameters> influence{};
    Complex sum = 0.0;
    for (const auto& element : mElements) {
        element->omegaInfluence(point, influence.data());
        const auto& s = element->strengths();
        for (std::size_t i = 0; i < s.size(); ++i)
            sum += s[i] * influence[i];
    }
    return sum;
}

Complex Model::discharge(Complex point) const
{
    std::array<Complex, kMaxParameters> influence{};
    Complex sum = 0.0;
    for (const auto& element : mElements) {
        element->dischargeInfluence(point, influence.data());
        const auto& s = element->strengths();
        for (std::size_t i = 0; i < s.size(); ++i)
            sum += s[i] * influence[i];
    }
    return sum;
}

double Model::flux(const std::vector<Complex>& line) const
{
    std::array<double, kMaxParameters> influence{};
    double sum = 0.0;
    for (std::size_t k = 1; k < line.size(); ++k) {
        for (const auto& element : mElements) {
            element->fluxInfluence(line[k - 1], line[k], influence.data());
            const auto& s = element->strengths();
            for (std::size_t i = 0; i < s.size(); ++i)
                sum += s[i] * influence[i];
        }
    }
    return sum;
}

} // namespace quarn::engine
