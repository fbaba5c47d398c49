#pragma once
// After a solve the model answers the potential at each control point from
// the system's rows; those values must be what summing every element gives.
#include "solver/Model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace quarn::engine::checks {

inline void expectControlPotentialsMatchElements(Model& model, double relative = 1e-9)
{
    const auto cached = model.controlPotentials();
    EXPECT_FALSE(cached.empty());
    model.forgetControlPotentials();
    for (const auto& [point, value] : cached) {
        const double direct = model.potential(point);
        EXPECT_NEAR(value, direct, relative * std::max(1.0, std::fabs(direct))) << point;
    }
}

} // namespace quarn::engine::checks
