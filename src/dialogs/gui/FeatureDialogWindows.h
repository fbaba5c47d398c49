#pragma once

// The barrier, inhomogeneity, lake, named-feature, test-point, particle,
// text-label and uniform-flow dialogs as the property editor shows them:
// each created at its first use and then only hidden between uses, for the
// whole program run (closing a project does not discard them: closeAll()
// only puts the inhomogeneity information pop-up away).

#include "dialogs/FeaturePropertyEditing.h"

#include <QPointer>

class QWidget;

namespace quarn {

class BarrierPropertiesDialog;
class InhomogeneityPropertiesDialog;
class InhomogeneityInfoWindow;
class LakePropertiesDialog;
class NamedFeaturePropertiesDialog;
class ParticlePropertiesDialog;
class TestPointPropertiesDialog;
class TextLabelPropertiesDialog;
class UniformFlowPropertiesDialog;

class FeatureDialogWindows : public FeatureDialogs
{
public:
    FeatureDialogWindows(Prompter &prompter, QWidget *parent);
    ~FeatureDialogWindows() override;

    ElementDialogResult showBarrier(BarrierDialogForm &form, const BarrierCheckContext &context) override;
    ElementDialogResult showInhomogeneity(InhomogeneityDialogForm &form,
                                          const InhomogeneityCheckContext &context) override;
    ElementDialogResult showLake(LakeDialogValues &values, bool computeMeters) override;
    ElementDialogResult showNamedFeature(NamedFeatureValues &values, const NamedFeatureCheckContext &context) override;
    ElementDialogResult showTestPoint(TestPointDialogForm &form, const TestPointCheckContext &context) override;
    ElementDialogResult showParticle(ParticleDialogForm &form) override;
    ElementDialogResult showTextLabel(TextLabelRow &values) override;
    ElementDialogResult showUniformFlow(UniformFlowDialogValues &values, const std::function<double()> &aquiferBase) override;

    // The pop-up of an inhomogeneity's vertex: with a solution its results,
    // shown modally; without one its input, shown modeless.  A failed fill
    // shows its failure box (and, with a solution, no window).
    void showInhomogeneityInfo(Database &db, std::int32_t vid, bool validSolution);

    BarrierPropertiesDialog *barrierDialog();
    InhomogeneityPropertiesDialog *inhomogeneityDialog();
    LakePropertiesDialog *lakeDialog();
    NamedFeaturePropertiesDialog *namedFeatureDialog();
    TestPointPropertiesDialog *testPointDialog();
    ParticlePropertiesDialog *particleDialog();
    TextLabelPropertiesDialog *textLabelDialog();
    UniformFlowPropertiesDialog *uniformFlowDialog();
    InhomogeneityInfoWindow *infoWindow();
    void closeAll();

private:
    Prompter &mPrompter;
    QWidget *mParent;
    QPointer<BarrierPropertiesDialog> mBarrier;
    QPointer<InhomogeneityPropertiesDialog> mInhomogeneity;
    QPointer<LakePropertiesDialog> mLake;
    QPointer<NamedFeaturePropertiesDialog> mNamed;
    QPointer<TestPointPropertiesDialog> mTestPoint;
    QPointer<ParticlePropertiesDialog> mParticle;
    QPointer<TextLabelPropertiesDialog> mTextLabel;
    QPointer<UniformFlowPropertiesDialog> mUniformFlow;
    QPointer<InhomogeneityInfoWindow> mInfo;
};

} // namespace quarn
