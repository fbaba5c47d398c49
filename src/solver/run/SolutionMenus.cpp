/*
 * Keeps menu decisions in one growing list until the window takes them; lookups read that same
 * list, so after takeSwitches they find nothing until new switches arrive.
 */
#include "solver/run/SolutionMenus.h"

namespace quarn {

QList<MenuSwitch> SolutionMenus::takeSwitches()
{
    QList<MenuSwitch> taken;
    taken.swap(mSwitches);
    return taken;
}

std::optional<bool> SolutionMenus::enabled(const QString &key) const { return last(key, false); }

std::optional<bool> SolutionMenus::checked(const QString &key) const { return last(key, true); }

std::optional<bool> SolutionMenus::last(const QString &key, bool check) const
{
    // Searches from the end, so the latest of several switches wins.
    for (qsizetype i = mSwitches.size() - 1; i >= 0; --i) {
        const MenuSwitch &s = mSwitches.at(i);
        if (s.key == key && s.check == check)
            return s.on;
    }
    return std::nullopt;
}

} // namespace quarn
