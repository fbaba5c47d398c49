#pragma once

// The barrier dialog: the label, the closed-domain switches with their
// stored code, the wall's four values, the change flag, and OK's checks.

#include "dialogs/ElementDialogCheck.h"

#include <array>

namespace quarn {

enum BarrierBox : int { BarrierHydCond = 0, BarrierThickness, BarrierPorosity, BarrierBottom };
inline constexpr int kBarrierBoxCount = 4;

struct BarrierDialogValues
{
    QString label = QStringLiteral("Barrier Label");
    std::array<QString, kBarrierBoxCount> boxes{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                                QStringLiteral("0")};
    bool closedDomain = false;
    bool ignoreInside = false;
    bool ignoreOutside = false;
};

// The barrier's stored values (`NoFlowStrings`) that the dialog shows.
struct BarrierRow
{
    double HydCond = 0, Thickness = 0, Porosity = 0, BottomElevation = 0;
    std::int32_t Closed = 0;
    QString Label;
};

class BarrierDialogForm
{
public:
    explicit BarrierDialogForm(bool computeMeters = true) : mComputeMeters(computeMeters) {}
    // The units of the open project (the dialog outlives a project).
    void setComputeMeters(bool computeMeters) { mComputeMeters = computeMeters; }

    const BarrierDialogValues &values() const { return mValues; }
    bool invalidate() const { return mInvalidate; }
    QString units(int box) const;
    // The ignore switches are enabled only while the barrier bounds a closed domain.
    bool ignoreEnabled() const { return mValues.closedDomain; }

    // The defaults of every use: 0, 1, 0.2 and 0.
    void init();
    void setLabel(const QString &label) { mValues.label = label; }
    // The label box got the focus.
    void labelFocused() { mInvalidate = true; }
    void setText(int box, const QString &text);
    void fillEmptyBoxes();
    void setClosedDomain(bool on);
    void setIgnoreInside(bool on);
    void setIgnoreOutside(bool on);
    // The dialog is shown: the change flag starts anew.
    void activate() { mInvalidate = false; }

    // The stored code to and from the three switches; a code outside 0..3
    // leaves the switches as they are.
    void setClosedCode(std::int32_t closed);
    std::int32_t closedCode() const;

    // The editor's lets (after init) and gets.
    void load(const BarrierRow &row);
    BarrierRow gets() const;

private:
    BarrierDialogValues mValues;
    KeptNumbers<4> mKept;
    bool mComputeMeters;
    bool mInvalidate = false;
};

struct BarrierCheckContext
{
    QString openingLabel;
    LabelLookup lookup;
};

// OK's checks in their order; the first that fails, or nullopt.
std::optional<DialogCheckFailure> checkBarrierDialog(const BarrierDialogValues &values,
                                                     const BarrierCheckContext &context);

QString barrierDialogCaption();

} // namespace quarn
