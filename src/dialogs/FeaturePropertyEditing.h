#pragma once

// The property editor's branches for barriers, inhomogeneities, lakes,
// flux-inspection lines, protection areas, domains and their boundaries,
// test points, particles, text labels and the uniform flow.  Each loads the
// element's rows into its dialog's form, shows the dialog through
// FeatureDialogs and, after OK, writes the form back in one transaction,
// redraws, and keeps the solution state as its kind needs: barriers,
// inhomogeneities, lakes and the uniform flow may invalidate the solution,
// a particle marks the pathlines out of date, a test point keeps the
// solution and says that its results need a new run, the named features
// never touch it.  install() plugs them into the ElementPropertyEditor.

#include "dialogs/BarrierDialogValues.h"
#include "dialogs/InhomogeneityDialogValues.h"
#include "dialogs/LakeDialogValues.h"
#include "dialogs/NamedFeatureDialogValues.h"
#include "dialogs/ParticleDialogValues.h"
#include "dialogs/PropertyEditing.h"
#include "dialogs/TestPointDialogValues.h"
#include "dialogs/TextLabelDialogValues.h"
#include "dialogs/UniformFlowDialogValues.h"
#include "elements/Barriers.h"
#include "elements/Inhomogeneities.h"
#include "elements/ParticleGrid.h"
#include "elements/Particles.h"
#include "elements/TestPoints.h"
#include "elements/TextLabels.h"
#include "elements/UniformFlow.h"

namespace quarn {

// Shows the dialogs modally (the widgets in gui/, a script in tests).
class FeatureDialogs
{
public:
    virtual ~FeatureDialogs() = default;
    virtual ElementDialogResult showBarrier(BarrierDialogForm &form, const BarrierCheckContext &context) = 0;
    virtual ElementDialogResult showInhomogeneity(InhomogeneityDialogForm &form,
                                                  const InhomogeneityCheckContext &context) = 0;
    virtual ElementDialogResult showLake(LakeDialogValues &values, bool computeMeters) = 0;
    virtual ElementDialogResult showNamedFeature(NamedFeatureValues &values, const NamedFeatureCheckContext &context) = 0;
    virtual ElementDialogResult showTestPoint(TestPointDialogForm &form, const TestPointCheckContext &context) = 0;
    virtual ElementDialogResult showParticle(ParticleDialogForm &form) = 0;
    virtual ElementDialogResult showTextLabel(TextLabelRow &values) = 0;
    // The check reads the aquifer base stored when OK is pressed.
    virtual ElementDialogResult showUniformFlow(UniformFlowDialogValues &values,
                                                const std::function<double()> &aquiferBase) = 0;
};

// Rows of each kind; a missing row throws QuarnError 3021.
BarrierRow loadBarrierRow(Database &db, std::int32_t pid);
void writeBarrierRow(Database &db, std::int32_t pid, const BarrierRow &row);
InhomogeneityRow loadInhomogeneityRow(Database &db, std::int32_t pid);
void writeInhomogeneityRow(Database &db, std::int32_t pid, const InhomogeneityRow &row);
LakeRow loadLakeRow(Database &db, std::int32_t pid);
void writeLakeRow(Database &db, std::int32_t pid, const LakeRow &row);
TestPointRow loadTestPointRow(Database &db, std::int32_t vid);
// The point's row and its vertex together.
void writeTestPointRow(Database &db, std::int32_t vid, const TestPointRow &row);
ParticleRow loadParticleRow(Database &db, std::int32_t vid);
void writeParticleRow(Database &db, std::int32_t vid, const ParticleRow &row);
// A text label is named by its rowid.
TextLabelRow loadTextLabelRow(Database &db, std::int64_t id);
void writeTextLabelRow(Database &db, std::int64_t id, const TextLabelRow &row);

// The label of a flux-inspection line or protection area.
enum class NamedTable { FluxInspect, Capzones, Domains };
QString loadNamedLabel(Database &db, NamedTable table, std::int32_t pid);
void writeNamedLabel(Database &db, NamedTable table, std::int32_t pid, const QString &label);

struct DomainRow
{
    QString Label;
    DialogColor Color = 0;
};
DomainRow loadDomainRow(Database &db, std::int32_t pid);
// The domain's new label and colour, and its far-field and model boundaries
// ("Far_Field_" and "Model_" before the old label) relabelled, all in one
// transaction: a failure leaves every row as it was.
void relabelDomain(Database &db, std::int32_t pid, const QString &oldLabel, const DomainRow &row);

class FeaturePropertyEditor
{
public:
    // conductivityText: the model settings' conductivity box, for the
    // inhomogeneity's model-wide value.
    FeaturePropertyEditor(PropertyEditHost &host, FeatureDialogs &dialogs,
                          std::function<QString()> conductivityText);
    ~FeaturePropertyEditor();

    // Registers the branches with the property editor.
    void install(ElementPropertyEditor &editor);
    void edit(Database &db, const SelectedElement &selected);
    // Closing the project leaves these dialogs as they are: they stay loaded
    // while the program runs.
    void closeAll();

    // The dialogs that start a new barrier and place a new text label: the
    // presets in, the values on OK (nullopt on Cancel).
    std::optional<NoFlowProperties> newBarrierDialog(Database &db, const NoFlowProperties &preset);
    std::optional<TextLabelProperties> newTextLabelDialog(const TextLabelProperties &preset);
    // New particles: the count box is off and shows countText; the start
    // options given come in.
    std::optional<ParticleProperties> newParticleDialog(const ParticleProperties &last, const QString &countText);
    // The entry of a new inhomogeneity, uniform flow and particle grid shows
    // the same dialogs, with the same checks, as their property editing.
    std::optional<InhomogeneityProperties> newInhomogeneityDialog(Database &db, const InhomogeneityProperties &preset);
    std::optional<UniformFlowValues> newUniformFlowDialog(Database &db, const UniformFlowValues &stored);
    // The count box enabled, holding the preset's text.
    std::optional<ParticleGridEntry> newParticleGridDialog(const ParticleGridEntry &preset);
    // A new test point: the dialog opens on the preset (the clicked point);
    // its label must not be one a test point already has.
    std::optional<TestPointProperties> newTestPointDialog(Database &db, const TestPointProperties &preset);

    void editBarrier(Database &db, std::int32_t pid);
    void editInhomogeneity(Database &db, std::int32_t pid);
    void editLake(Database &db, std::int32_t pid);
    void editNamed(Database &db, SelectedKind kind, std::int32_t pid);
    void editDomain(Database &db, std::int32_t pid);
    void editTestPoint(Database &db, std::int32_t vid);
    void editParticle(Database &db, std::int32_t vid);
    void editTextLabel(Database &db, std::int64_t id);
    void editUniformFlow(Database &db);

    BarrierDialogForm &barrierForm(Database &db);
    InhomogeneityDialogForm &inhomogeneityForm(Database &db);
    TestPointDialogForm &testPointForm(Database &db);
    ParticleDialogForm &particleForm();

private:
    InhomogeneityDefaults inhomogeneityDefaults() const;
    // The text-label dialog keeps the font and type it last showed.
    void keepTextLabelDialog(const TextLabelRow &shown);

    PropertyEditHost &mHost;
    FeatureDialogs &mDialogs;
    std::function<QString()> mConductivityText;
    std::unique_ptr<BarrierDialogForm> mBarrier;
    std::unique_ptr<InhomogeneityDialogForm> mInhomogeneity;
    std::unique_ptr<TestPointDialogForm> mTestPoint;
    std::unique_ptr<ParticleDialogForm> mParticle;
    // The font and type of a new label: Arial 10, a permanent label, until
    // the dialog is used.
    TextLabelRow mTextLabel;
};

} // namespace quarn
