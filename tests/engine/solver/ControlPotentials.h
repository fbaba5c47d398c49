#pragma once
// After a solve the model answers the potential at each control point from
// values summed on the pool; they must be exactly what summing every element
// on one thread gives (files written now and from a saved solution agree).
#include "solver/Model.h"

#include <gtest/gtest.h>


namespace quarn::engine::checks {

inline void expectControlPotentialsMatchElements(Model& model)
{
    const auto cached = model.controlPotentials();
    EXPECT_FALSE(cached.empty());
    model.forgetControlPotentials();
    for (const auto& [point, value] : cached) {
        const double direct = model.potential(point);
        EXPECT_EQ(value, direct) << point;
    }
}

} // namespace quarn::engine::checks
