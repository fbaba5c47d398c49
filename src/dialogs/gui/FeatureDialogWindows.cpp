/*
 * Creates the feature dialogs on demand and passes the property editor's requests on to them. A
 * show method fetches its dialog through an accessor, which makes it on first use, and then blocks
 * in that dialog's showModal() until the user closes it. The QPointer slots keep the dialogs
 * between uses and turn null by themselves if Qt deletes a dialog first, for instance with its
 * parent. The information pop-up takes its own path, because it is filled from the database and
 * can be shown modal or modeless.
 */
#include "dialogs/gui/FeatureDialogWindows.h"

#include "base/FailureReport.h"
#include "dialogs/gui/BarrierPropertiesDialog.h"
#include "dialogs/gui/InhomogeneityPropertiesDialog.h"
#include "dialogs/gui/InhomogeneityInfoWindow.h"
#include "dialogs/gui/LakePropertiesDialog.h"
#include "dialogs/gui/NamedFeaturePropertiesDialog.h"
#include "dialogs/gui/ParticlePropertiesDialog.h"
#include "dialogs/gui/TestPointPropertiesDialog.h"
#include "dialogs/gui/TextLabelPropertiesDialog.h"
#include "dialogs/gui/UniformFlowPropertiesDialog.h"

namespace quarn {

namespace {

// Returns the dialog in the slot, building it first when the slot is null. The slot is taken by
// reference so that the new dialog is stored in the member, and a dialog that Qt has deleted
// meanwhile is simply built again at the next call.
template <typename Dialog>
Dialog *made(QPointer<Dialog> &slot, Prompter &prompter, QWidget *parent)
{
    if (!slot)
        slot = new Dialog(prompter, parent);
    return slot;
}

} // namespace

FeatureDialogWindows::FeatureDialogWindows(Prompter &prompter, QWidget *parent) : mPrompter(prompter), mParent(parent)
{
}

// The dialogs may also have a parent widget that deletes its children. If the parent went first,
// the slots are null by now and deleting null does nothing; if not, deleting a dialog here takes
// it off the parent's child list, so neither order deletes twice.
FeatureDialogWindows::~FeatureDialogWindows()
{
    delete mBarrier.data();
    delete mInhomogeneity.data();
    delete mLake.data();
    delete mNamed.data();
    delete mTestPoint.data();
    delete mParticle.data();
    delete mTextLabel.data();
    delete mUniformFlow.data();
    delete mInfo.data();
}

BarrierPropertiesDialog *FeatureDialogWindows::barrierDialog() { return made(mBarrier, mPrompter, mParent); }
InhomogeneityPropertiesDialog *FeatureDialogWindows::inhomogeneityDialog() { return made(mInhomogeneity, mPrompter, mParent); }
LakePropertiesDialog *FeatureDialogWindows::lakeDialog() { return made(mLake, mPrompter, mParent); }
NamedFeaturePropertiesDialog *FeatureDialogWindows::namedFeatureDialog() { return made(mNamed, mPrompter, mParent); }
TestPointPropertiesDialog *FeatureDialogWindows::testPointDialog() { return made(mTestPoint, mPrompter, mParent); }
ParticlePropertiesDialog *FeatureDialogWindows::particleDialog() { return made(mParticle, mPrompter, mParent); }
TextLabelPropertiesDialog *FeatureDialogWindows::textLabelDialog() { return made(mTextLabel, mPrompter, mParent); }
UniformFlowPropertiesDialog *FeatureDialogWindows::uniformFlowDialog() { return made(mUniformFlow, mPrompter, mParent); }

// Works as made() does, but stands apart because this window's constructor takes no prompter.
InhomogeneityInfoWindow *FeatureDialogWindows::infoWindow()
{
    if (!mInfo)
        mInfo = new InhomogeneityInfoWindow(mParent);
    return mInfo;
}

ElementDialogResult FeatureDialogWindows::showBarrier(BarrierDialogForm &form, const BarrierCheckContext &context)
{
    return barrierDialog()->showModal(form, context);
}

ElementDialogResult FeatureDialogWindows::showInhomogeneity(InhomogeneityDialogForm &form,
                                                            const InhomogeneityCheckContext &context)
{
    return inhomogeneityDialog()->showModal(form, context);
}

ElementDialogResult FeatureDialogWindows::showLake(LakeDialogValues &values, bool computeMeters)
{
    return lakeDialog()->showModal(values, computeMeters);
}

ElementDialogResult FeatureDialogWindows::showNamedFeature(NamedFeatureValues &values,
                                                           const NamedFeatureCheckContext &context)
{
    return namedFeatureDialog()->showModal(values, context);
}

ElementDialogResult FeatureDialogWindows::showTestPoint(TestPointDialogForm &form, const TestPointCheckContext &context)
{
    return testPointDialog()->showModal(form, context);
}

ElementDialogResult FeatureDialogWindows::showParticle(ParticleDialogForm &form)
{
    return particleDialog()->showModal(form);
}

ElementDialogResult FeatureDialogWindows::showTextLabel(TextLabelRow &values)
{
    return textLabelDialog()->showModal(values);
}

ElementDialogResult FeatureDialogWindows::showUniformFlow(UniformFlowDialogValues &values,
                                                          const std::function<double()> &aquiferBase)
{
    return uniformFlowDialog()->showModal(values, aquiferBase);
}

// The info is computed into a local first and reaches the window only if that succeeded, so a
// failure halfway cannot leave the labels partly updated.
void FeatureDialogWindows::showInhomogeneityInfo(Database &db, std::int32_t vid, bool validSolution)
{
    InhomogeneityInfoWindow *window = infoWindow();
    InhomogeneityInfo info;
    if (validSolution) {
        // Leaving here keeps the window as it was: a pop-up still open from an earlier call stays
        // open with its old contents.
        if (!trapFailures(mPrompter, QStringLiteral("INInfoInit"), FailureForm::Long,
                          [&] { info = inhomogeneityInfoSolved(db, vid); }))
            return;
        window->fill(info);
        // Blocks until the window is hidden; a click on it is enough, since hiding a dialog ends
        // its exec() loop.
        window->exec();
        return;
    }
    // Without a solution the window is shown even after a failed fill.
    if (trapFailures(mPrompter, QStringLiteral("INNoSolutionInit"), FailureForm::Long,
                     [&] { info = inhomogeneityInfoNoSolution(db, vid); }))
        window->fill(info);
    // show() returns at once and does nothing to a window already on screen, so raise() is needed
    // to bring that one to the front.
    window->show();
    window->raise();
}

// These dialogs stay loaded while the program runs (only the well and
// line-sink dialogs go with the project); the pop-up of the closed project's
// inhomogeneity is put away.
void FeatureDialogWindows::closeAll()
{
    // The slot is tested directly, not through infoWindow(), which would create a window just to
    // hide it.
    if (mInfo)
        mInfo->hide();
}

} // namespace quarn
