/*
 * Builds the five tabs and keeps their controls in step with a ModelSettingsForm. A control's
 * handler passes the change to the form and calls refresh(), which reloads the controls, unit
 * labels and enabling from the form, so one edit can change the state of controls on other tabs.
 * mRefreshing stops the signals raised by that reload from being taken for edits. Text boxes are
 * registered through addBox(), and the event filter uses that registration when the focus enters
 * or leaves them. OK, Cancel and Escape go through the commit functions, whose result decides
 * whether the dialog closes.
 */
#include "settings/gui/ModelSettingsDialog.h"

#include "base/FailureReport.h"
#include "settings/ModelSettingsForm.h"
#include "settings/SolverTableEditor.h"
#include "settings/gui/SolverTableDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace quarn {

// The run of 60 spaces pushes the help hint away from the title within the one caption string.
QString ModelSettingsDialog::caption()
{
    return QStringLiteral("Model Settings") + QString(60, QLatin1Char(' ')) + QStringLiteral("(F1 for Help)");
}

// The build functions create the controls that refresh() uses without null checks, so refresh()
// has to come after the last of them.
ModelSettingsDialog::ModelSettingsDialog(ModelSettingsForm &form, Prompter &prompter,
                                         std::function<SettingsSolutionState()> solution,
                                         ContinueSolveForm *continueForm, QWidget *parent)
    : QDialog(parent), mForm(form), mPrompter(prompter), mSolution(std::move(solution)), mContinueForm(continueForm)
{
    setWindowTitle(caption());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    mTabs = new QTabWidget(this);
    mTabs->setToolTip(QStringLiteral("Select a tab for model data input"));
    // The order of the tabs matters: showFirstTab() and onOk() turn a SettingsTab value directly
    // into a tab index, so a tab moved or inserted here needs the same change in that enum.
    mTabs->addTab(buildAquiferTab(), QStringLiteral("Aquifer"));
    mTabs->addTab(buildContourTab(), QStringLiteral("Contouring"));
    mTabs->addTab(buildTracingTab(), QStringLiteral("Tracing"));
    mTabs->addTab(buildSolverTab(), QStringLiteral("Solver"));
    mTabs->addTab(buildScenarioTab(), QStringLiteral("Scenarios"));

    mOk = new QPushButton(QStringLiteral("OK"), this);
    mOk->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(mOk, &QPushButton::clicked, this, &ModelSettingsDialog::onOk);
    connect(cancel, &QPushButton::clicked, this, &ModelSettingsDialog::onCancel);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(mOk);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(mTabs);
    layout->addLayout(buttons);
    refresh();
}

// Creates the text box for one form value and enters it in both maps: mBoxes leads from the value
// to the widget for refresh() and box(), mBoxKinds leads back for the event filter. Call it once
// per value; a second call would replace the entry in mBoxes, and refresh() would no longer fill
// the first box. The box has no parent yet, so the caller must put it into a layout or give it
// one.
QLineEdit *ModelSettingsDialog::addBox(SettingsBox which)
{
    auto *edit = new QLineEdit;
    mBoxes.insert(int(which), edit);
    mBoxKinds.insert(edit, which);
    edit->installEventFilter(this);
    // The form takes the text at each keystroke, not when the box is left. The refresh() that
    // follows brings controls that depend on the text up to date.
    connect(edit, &QLineEdit::textChanged, this, [this, which](const QString &text) {
        if (mRefreshing)
            return;
        mForm.setText(which, text);
        refresh();
    });
    return edit;
}

namespace {

QLabel *label(const QString &text) { return new QLabel(text); }

void addRow(QGridLayout *grid, QWidget *caption, QWidget *box, QWidget *unit = nullptr)
{
    // A new QGridLayout already reports one row while it is empty, so the first call on a fresh
    // grid fills row 1 and leaves row 0 empty. In the interface group row 0 holds the check box,
    // and the rows added here follow from row 1.
    const int row = grid->rowCount();
    grid->addWidget(caption, row, 0);
    grid->addWidget(box, row, 1);
    if (unit)
        grid->addWidget(unit, row, 2);
}

} // namespace

QWidget *ModelSettingsDialog::buildAquiferTab()
{
    auto *page = new QWidget;
    auto *aquifer = new QGroupBox(QStringLiteral("Aquifer Properties"));
    auto *grid = new QGridLayout(aquifer);
    struct Row
    {
        SettingsBox box;
        const char *caption;
        const char *tip;
        int unit; // 0 length, 1 velocity, 2 dimensionless
    };
    const Row rows[] = {
        {SettingsBox::Base, "Base Elevation", "Aquifer base elevation (horizontal)", 0},
        {SettingsBox::Thickness, "Thickness", "Aquifer thickness (set to a large value for unconfined flow)", 0},
        {SettingsBox::HydCond, "Hydraulic Conductivity", "Aquifer hydraulic conductivity (permeability)", 1},
        {SettingsBox::Porosity, "Porosity", "Aquifer effective porosity (0.0 < n < 1.0)", 2},
    };
    for (const Row &r : rows) {
        QLineEdit *edit = addBox(r.box);
        edit->setToolTip(QLatin1String(r.tip));
        // Length and velocity labels start empty and get their text in refresh(), because the unit
        // depends on the form. The dimensionless label is fixed and joins neither list.
        auto *unit = label(r.unit == 2 ? QStringLiteral("[dimensionless]") : QString());
        if (r.unit == 0)
            mLengthLabels << unit;
        else if (r.unit == 1)
            mVelocityLabels << unit;
        addRow(grid, label(QLatin1String(r.caption)), edit, unit);
    }
    // The recharge box is kept but never shown.
    QLineEdit *recharge = addBox(SettingsBox::Recharge);
    recharge->setToolTip(QStringLiteral("Regional aquifer recharge rate (from annual precipitation)"));
    // The box is in no layout, so it needs the page as its explicit parent to be deleted with the
    // dialog. It stays registered in mBoxes, so refresh() still loads its value like that of a
    // visible box.
    recharge->setParent(page);
    recharge->hide();

    auto *interfaceBox = new QGroupBox(QStringLiteral("Interface Flow"));
    auto *igrid = new QGridLayout(interfaceBox);
    mSaltwater = new QCheckBox(QStringLiteral("Add a Saltwater Interface"));
    igrid->addWidget(mSaltwater, 0, 0, 1, 3);
    connect(mSaltwater, &QCheckBox::toggled, this, [this](bool on) {
        if (!mRefreshing) {
            mForm.setSaltwaterInterface(on);
            refresh();
        }
    });
    auto *fresh = label(QStringLiteral("Fresh Water Specific Gravity"));
    auto *salt = label(QStringLiteral("Salt Water Specific Gravity"));
    auto *sea = label(QStringLiteral("Average Sea Level"));
    auto *seaUnit = label(QStringLiteral("units"));
    // The text "units" is a placeholder; being in this list, the label shows the form's length
    // unit after the first refresh().
    mLengthLabels << seaUnit;
    addRow(igrid, fresh, addBox(SettingsBox::FreshGravity));
    addRow(igrid, salt, addBox(SettingsBox::SaltGravity));
    addRow(igrid, sea, addBox(SettingsBox::AvgSeaLevel), seaUnit);
    // box() returns null for a value that has not been added, so this list must be filled after
    // the addBox() calls above. refresh() enables or disables the whole group together.
    mInterfaceWidgets << fresh << salt << sea << seaUnit << box(SettingsBox::FreshGravity)
                      << box(SettingsBox::SaltGravity) << box(SettingsBox::AvgSeaLevel);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(aquifer);
    layout->addWidget(interfaceBox);
    layout->addStretch();
    return page;
}

QWidget *ModelSettingsDialog::buildContourTab()
{
    auto *page = new QWidget;
    auto *typeBox = new QGroupBox(QStringLiteral("Contour Type"));
    auto *tgrid = new QVBoxLayout(typeBox);
    mComputeContours = new QCheckBox(QStringLiteral("Compute Contours"));
    mComputeContours->setToolTip(QStringLiteral("Turns contour computation on/off"));
    tgrid->addWidget(mComputeContours);
    connect(mComputeContours, &QCheckBox::toggled, this, [this](bool on) {
        if (!mRefreshing) {
            mForm.setComputeContours(on);
            refresh();
        }
    });
    // The position of a caption is its ContourType: button i selects ContourType(i), and refresh()
    // checks mTypes[int(contourType)]. Captions and enum values must keep the same order;
    // "Discharge", for example, is index 2 and stores ContourType(2).
    const char *types[] = {"Heads", "Potentials", "Discharge", "Interface", "Stream Function", "Drawdowns"};
    auto *typeGroup = new QButtonGroup(this);
    for (int i = 0; i < 6; ++i) {
        mTypes[i] = new QRadioButton(QLatin1String(types[i]));
        typeGroup->addButton(mTypes[i], i);
        tgrid->addWidget(mTypes[i]);
        connect(mTypes[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // Changing the choice raises toggled twice, off for the old button and on for the new
            // one. Acting on the second alone stores the choice once.
            if (mRefreshing || !on)
                return;
            // The choice is stored in the project at once.
            trapFailures(mPrompter, QStringLiteral("ModelSettings.ContourProperties_Click"), FailureForm::Short,
                         [this, i] { mForm.chooseContourType(ContourType(i)); });
            // Runs whether or not the store succeeded, so the buttons end up showing the type the
            // form really holds.
            refresh();
        });
    }

    auto *levels = new QGroupBox(QStringLiteral("Contour Levels"));
    auto *lgrid = new QGridLayout(levels);
    auto *minLabel = label(QStringLiteral("Minimum Contour"));
    auto *maxLabel = label(QStringLiteral("Maximum Contour"));
    auto *minUnit = label(QString());
    auto *maxUnit = label(QString());
    // The interval label and its unit are members of their own, outside mRangeWidgets, because the
    // stream line layout treats them differently: the minimum and maximum rows vanish, while the
    // interval box and label stay, with a caption taken from the form and without the unit.
    mIntervalLabel = label(QStringLiteral("Contour Interval"));
    mIntervalUnit = label(QString());
    mLengthLabels << minUnit << maxUnit << mIntervalUnit;
    addRow(lgrid, minLabel, addBox(SettingsBox::ContourMin), minUnit);
    addRow(lgrid, maxLabel, addBox(SettingsBox::ContourMax), maxUnit);
    addRow(lgrid, mIntervalLabel, addBox(SettingsBox::ContourInt), mIntervalUnit);
    box(SettingsBox::ContourMin)->setToolTip(QStringLiteral("Minimum desired piezometric contour "));
    box(SettingsBox::ContourMax)->setToolTip(QStringLiteral("Maximum desired piezometric contour"));
    box(SettingsBox::ContourInt)->setToolTip(QStringLiteral("Elevation spacing between contours"));
    mRangeWidgets << minLabel << maxLabel << minUnit << maxUnit << box(SettingsBox::ContourMin)
                  << box(SettingsBox::ContourMax);

    auto *resolution = new QGroupBox(QStringLiteral("Grid Resolution"));
    auto *rgrid = new QGridLayout(resolution);
    // As with the contour types, the index is the enum value: button i selects GridResolution(i),
    // so the captions must follow the order of that enum.
    const char *resolutions[] = {"Coarse", "Detailed", "Custom"};
    auto *resolutionGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        mResolutions[i] = new QRadioButton(QLatin1String(resolutions[i]));
        resolutionGroup->addButton(mResolutions[i], i);
        rgrid->addWidget(mResolutions[i], i, 0);
        connect(mResolutions[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (mRefreshing || !on)
                return;
            mForm.setGridResolution(GridResolution(i));
            refresh();
        });
    }
    // The box and its hint go into row 2 because the "Custom" button, index 2 in the loop above,
    // sits there. The limit in the hint is plain text; this class checks no range and passes on
    // what is typed.
    QLineEdit *level = addBox(SettingsBox::ContourLevel);
    level->setAlignment(Qt::AlignRight);
    mLevelLabel = label(QStringLiteral("( <=200 )"));
    rgrid->addWidget(level, 2, 1);
    rgrid->addWidget(mLevelLabel, 2, 2);

    auto *elevation = new QGroupBox(QStringLiteral("Contour Elevation"));
    auto *egrid = new QHBoxLayout(elevation);
    mContourAtElevation = new QCheckBox(QStringLiteral("Contour at Specified Elevation"));
    connect(mContourAtElevation, &QCheckBox::toggled, this, [this](bool on) {
        if (!mRefreshing) {
            mForm.setContourAtElevation(on);
            refresh();
        }
    });
    QLineEdit *elevationBox = addBox(SettingsBox::ContourElevation);
    elevationBox->setAlignment(Qt::AlignRight);
    egrid->addWidget(mContourAtElevation);
    egrid->addWidget(elevationBox);
    mContourExplain = label(QString());
    mContourExplain->setWordWrap(true);

    auto *layout = new QGridLayout(page);
    // The contour types span two rows on the left, beside the levels and the resolution stacked on
    // the right.
    layout->addWidget(typeBox, 0, 0, 2, 1);
    layout->addWidget(levels, 0, 1);
    layout->addWidget(resolution, 1, 1);
    layout->addWidget(elevation, 2, 0, 1, 2);
    layout->addWidget(mContourExplain, 3, 0, 1, 2);
    return page;
}

QWidget *ModelSettingsDialog::buildTracingTab()
{
    auto *page = new QWidget;
    auto *frame = new QGroupBox(QStringLiteral("Streamline Tracing Settings"));
    auto *grid = new QGridLayout(frame);
    QLineEdit *maxTime = addBox(SettingsBox::MaxTime);
    maxTime->setToolTip(QStringLiteral("Maximum travel time for streamline tracing"));
    addRow(grid, label(QStringLiteral("Maximum Travel Time")), maxTime, label(QStringLiteral("days")));
    mComputePaths = new QCheckBox(QStringLiteral("Compute Particle Paths"));
    mComputePaths->setToolTip(QStringLiteral("Turns streamline tracing on/off"));
    // rowCount() is the index of the first unused row, so the check box goes below the travel
    // time, and the addRow() calls further down continue after it.
    grid->addWidget(mComputePaths, grid->rowCount(), 0, 1, 3);
    connect(mComputePaths, &QCheckBox::toggled, this, [this](bool on) {
        if (!mRefreshing) {
            mForm.setComputePaths(on);
            refresh();
        }
    });
    mDefaultStep = new QCheckBox(QStringLiteral("Use Default Step Size of"));
    mDefaultStep->setToolTip(QStringLiteral("Turns default step size on/off"));
    connect(mDefaultStep, &QCheckBox::toggled, this, [this](bool on) {
        if (!mRefreshing) {
            mForm.setUseDefaultStep(on);
            refresh();
        }
    });
    QLineEdit *defaultStep = addBox(SettingsBox::DefaultStepSize);
    defaultStep->setToolTip(QStringLiteral("Default step size (a fraction of the current window)"));
    defaultStep->setEnabled(false); // shows the map's default step; takes no input
    auto *defaultUnit = label(QString());
    mLengthLabels << defaultUnit;
    // The check box takes the place of the caption, so the row reads as one phrase: use the
    // default step size of, the value, the unit.
    addRow(grid, mDefaultStep, defaultStep, defaultUnit);
    mStepLabel = label(QStringLiteral("Tracing Step Size"));
    mStepUnit = label(QString());
    mLengthLabels << mStepUnit;
    QLineEdit *step = addBox(SettingsBox::StepSize);
    step->setToolTip(QStringLiteral("Selected step size"));
    addRow(grid, mStepLabel, step, mStepUnit);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(frame);
    layout->addStretch();
    return page;
}

QWidget *ModelSettingsDialog::buildSolverTab()
{
    auto *page = new QWidget;
    auto *frame = new QGroupBox(QStringLiteral("Solution Procedure Settings"));
    auto *grid = new QGridLayout(frame);
    // Makes a check box wired to one bool setter of the form, given as a pointer to member
    // function. The caller still has to put the box into the grid and keep the returned pointer
    // for refresh().
    const auto check = [this](const QString &text, auto setter) {
        auto *c = new QCheckBox(text);
        connect(c, &QCheckBox::toggled, this, [this, setter](bool on) {
            if (!mRefreshing) {
                (mForm.*setter)(on);
                refresh();
            }
        });
        return c;
    };
    mConverge = new QPushButton(QStringLiteral("Advanced..."));
    // The flag picks the table that openTable() edits: false for the converge table, true for the
    // relax table.
    connect(mConverge, &QPushButton::clicked, this, [this] { openTable(false); });
    addRow(grid, label(QStringLiteral("Number of Iterations (inner loop):")), addBox(SettingsBox::Iterations), mConverge);
    mOutsideLoop = check(QStringLiteral("*Apply outside loop iterations. Number of iterations:"),
                         &ModelSettingsForm::setOutsideLoop);
    addRow(grid, mOutsideLoop, addBox(SettingsBox::OuterIterations));
    mConjunctive = check(QStringLiteral("Conjunctive Surface Water - Groundwater Solution"),
                         &ModelSettingsForm::setConjunctive);
    mRelax = new QPushButton(QStringLiteral("Advanced..."));
    connect(mRelax, &QPushButton::clicked, this, [this] { openTable(true); });
    grid->addWidget(mConjunctive, grid->rowCount(), 0, 1, 2);
    // The check box just added has raised rowCount() by one, so the button needs rowCount() - 1 to
    // share its row. If the box went into row 3, rowCount() is now 4 and the button goes into row
    // 3 as well.
    grid->addWidget(mRelax, grid->rowCount() - 1, 2);
    mStoreMatrix = check(QStringLiteral("Store decomposed matrix on disk for faster solve"),
                         &ModelSettingsForm::setStoreMatrixOnDisk);
    mFastSolution = check(QStringLiteral("Suppress reporting for faster solve"), &ModelSettingsForm::setFastSolution);
    mViewError = check(QStringLiteral("View error log file after solve"), &ModelSettingsForm::setViewErrorLog);
    mViewMessage = check(QStringLiteral("View message log file after solve"), &ModelSettingsForm::setViewMessageLog);
    for (QCheckBox *c : {mStoreMatrix, mFastSolution, mViewError, mViewMessage})
        grid->addWidget(c, grid->rowCount(), 0, 1, 3);
    auto *warning = label(QStringLiteral("* WARNING: Use only when one or more line-sink lake features are defined. "
                                         "Each outer loop iteration updates the lake stages."));
    warning->setWordWrap(true);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(frame);
    layout->addWidget(warning);
    layout->addStretch();
    return page;
}

QWidget *ModelSettingsDialog::buildScenarioTab()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->addWidget(label(QStringLiteral("Enter symbolic names for the following properties:")), 0, 0, 1, 3);
    mHydCondScenarioLabel = label(QStringLiteral("Hydraulic Conductivity"));
    mBaseElevScenarioLabel = label(QStringLiteral("Base Elevation"));
    mScenarioHydCond = new QCheckBox(QStringLiteral("Include in scenarios"));
    mScenarioBaseElev = new QCheckBox(QStringLiteral("Include in scenarios"));
    connect(mScenarioHydCond, &QCheckBox::toggled, this, [this](bool on) {
        if (!mRefreshing) {
            mForm.setScenarioHydCond(on);
            refresh();
        }
    });
    connect(mScenarioBaseElev, &QCheckBox::toggled, this, [this](bool on) {
        if (!mRefreshing) {
            mForm.setScenarioBaseElev(on);
            refresh();
        }
    });
    QLineEdit *hc = addBox(SettingsBox::ScenarioHydCond);
    QLineEdit *be = addBox(SettingsBox::ScenarioBaseElev);
    // The length limit is enforced by the line edits themselves, so a longer tag cannot be typed
    // or pasted.
    hc->setMaxLength(kScenarioTagLength);
    be->setMaxLength(kScenarioTagLength);
    grid->addWidget(mScenarioHydCond, 1, 0);
    grid->addWidget(mHydCondScenarioLabel, 1, 1);
    grid->addWidget(hc, 1, 2);
    grid->addWidget(mScenarioBaseElev, 2, 0);
    grid->addWidget(mBaseElevScenarioLabel, 2, 1);
    grid->addWidget(be, 2, 2);
    grid->setRowStretch(3, 1);
    return page;
}

void ModelSettingsDialog::showFirstTab() { mTabs->setCurrentIndex(int(SettingsTab::Aquifer)); }

// Reloads the controls from the form in one pass. The flag stays up to the end because setText()
// and setChecked() raise the same signals as the user does; without it a handler would write to
// the form and start another refresh() inside this one.
void ModelSettingsDialog::refresh()
{
    mRefreshing = true;
    const ModelSettingsValues &v = mForm.values();
    for (auto it = mBoxes.cbegin(); it != mBoxes.cend(); ++it) {
        const QString &text = v.text(SettingsBox(it.key()));
        // Setting the text again would move the cursor to the end and drop the selection. The box
        // being typed in normally matches the form already and is skipped.
        if (it.value()->text() != text)
            it.value()->setText(text);
    }
    for (QLabel *l : mLengthLabels)
        l->setText(mForm.lengthUnit());
    for (QLabel *l : mVelocityLabels)
        l->setText(mForm.velocityUnit());
    mSaltwater->setChecked(v.saltwaterInterface);
    mComputeContours->setChecked(v.computeContours);
    // Checking one button is enough, since its group is exclusive and clears the former one. The
    // enum value is used as an array index unchecked, so it must lie between 0 and 5 here and
    // between 0 and 2 for the resolution.
    mTypes[int(v.contourType)]->setChecked(true);
    mResolutions[int(v.gridResolution)]->setChecked(true);
    mContourAtElevation->setChecked(v.contourAtElevation);
    mComputePaths->setChecked(v.computePaths);
    mDefaultStep->setChecked(v.useDefaultStep);
    mOutsideLoop->setChecked(v.outsideLoop);
    mConjunctive->setChecked(v.conjunctive);
    mStoreMatrix->setChecked(v.storeMatrixOnDisk);
    mFastSolution->setChecked(v.fastSolution);
    mViewError->setChecked(v.viewErrorLog);
    mViewMessage->setChecked(v.viewMessageLog);
    mScenarioHydCond->setChecked(v.scenarioHydCond);
    mScenarioBaseElev->setChecked(v.scenarioBaseElev);

    const ModelSettingsEnabling e = mForm.enabling();
    for (QWidget *w : mInterfaceWidgets)
        w->setEnabled(e.interfaceBoxes);
    // Two separate conditions apply: contours being unavailable greys these widgets out, while the
    // stream line layout hides them altogether.
    for (QWidget *w : mRangeWidgets) {
        w->setEnabled(e.contourControls);
        w->setVisible(!mForm.streamLineLayout());
    }
    mIntervalUnit->setVisible(!mForm.streamLineLayout());
    mIntervalLabel->setText(mForm.contourIntervalCaption());
    mIntervalLabel->setEnabled(e.contourControls);
    mIntervalUnit->setEnabled(e.contourControls);
    box(SettingsBox::ContourInt)->setEnabled(e.contourControls);
    // The interface type has an enabling flag of its own; the other five follow the contour
    // controls.
    for (int i = 0; i < 6; ++i)
        mTypes[i]->setEnabled(i == int(ContourType::Interface) ? e.interfaceType : e.contourControls);
    for (QRadioButton *r : mResolutions)
        r->setEnabled(e.contourControls);
    box(SettingsBox::ContourLevel)->setEnabled(e.contourLevel);
    mLevelLabel->setEnabled(e.contourLevel);
    box(SettingsBox::ContourElevation)->setEnabled(e.contourElevation);
    mContourExplain->setText(mForm.contourExplanation());
    mStoreMatrix->setEnabled(e.storeMatrixOnDisk);
    box(SettingsBox::OuterIterations)->setEnabled(e.outerIterations);
    mRelax->setEnabled(e.relaxButton);
    // Follows the form being loaded and not one of the enabling flags, unlike the other
    // "Advanced..." button.
    mConverge->setEnabled(mForm.isLoaded());
    box(SettingsBox::ScenarioHydCond)->setEnabled(e.scenarioHydCondTag);
    mHydCondScenarioLabel->setEnabled(e.scenarioHydCondTag);
    box(SettingsBox::ScenarioBaseElev)->setEnabled(e.scenarioBaseElevTag);
    mBaseElevScenarioLabel->setEnabled(e.scenarioBaseElevTag);
    box(SettingsBox::StepSize)->setEnabled(e.stepSize);
    mStepLabel->setEnabled(e.stepSize);
    mStepUnit->setEnabled(e.stepSize);
    mRefreshing = false;
}

// Watches the boxes made by addBox(). On entry the text is selected so that typing replaces it,
// except in the contour elevation box. On leaving, the form handles the finished entry and
// refresh() shows the result. The event is passed on, so the line edit still handles it itself.
bool ModelSettingsDialog::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    // The lookup has to come before value(), which would return a default SettingsBox for an
    // unknown widget.
    if (edit && mBoxKinds.contains(edit)) {
        const SettingsBox which = mBoxKinds.value(edit);
        if (event->type() == QEvent::FocusIn && which != SettingsBox::ContourElevation) {
            // After the click that gave the focus has placed the cursor.
            QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
        } else if (event->type() == QEvent::FocusOut) {
            mForm.leaveBox(which);
            refresh();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The dialog's own activations are its showing and the return from the table
// editors.  Window activation in general is not used: a message box of the
// commit ("Bad Entry") would otherwise clear the contour and path flags of the
// edits that are still to be committed.
void ModelSettingsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    activated();
}

void ModelSettingsDialog::activated()
{
    mForm.activate();
    // With the focus on OK, Enter or Space commits at once and no box starts out with its text
    // selected.
    mOk->setFocus();
}

// Commits the form and keeps the result for the caller. A stored result closes the dialog; a
// failed check leads the user to the tab and box concerned; with any other outcome the dialog just
// stays open.
void ModelSettingsDialog::onOk()
{
    // The solution state is fetched at the moment of the commit, not when the dialog was built.
    // Without a callback a default state is used.
    mLastResult = commitModelSettings(mForm, mSolution ? mSolution() : SettingsSolutionState{}, mPrompter,
                                      mContinueForm);
    // Has to precede the focus handling below, which relies on isEnabled() matching the form's
    // present state.
    refresh();
    if (mLastResult.outcome == ModelSettingsCommitResult::Outcome::CheckFailed && mLastResult.check) {
        // The tab comes to the front first, since a box on a hidden page cannot show the focus.
        mTabs->setCurrentIndex(int(mLastResult.check->tab));
        // A box that is disabled (a contour check while contours are off)
        // cannot take the focus; the tab and the message tell the user where.
        if (QLineEdit *edit = box(mLastResult.check->box); edit && edit->isEnabled()) {
            edit->setFocus();
            // Selected here explicitly because the event filter leaves out the contour elevation
            // box.
            edit->selectAll();
        }
        return;
    }
    if (mLastResult.stored())
        accept();
}

void ModelSettingsDialog::onCancel()
{
    // Clears the result of an earlier OK that did not close the dialog, so that the caller does
    // not act on it after a cancel.
    mLastResult = ModelSettingsCommitResult{};
    if (cancelModelSettings(mForm, mPrompter)) {
        refresh();
        // The base class is named on purpose: a plain reject() would call onCancel() again without
        // end.
        QDialog::reject();
    }
}

// QDialog calls this for the Escape key, which thereby takes the same path as the Cancel button
// and can be refused in the same way.
void ModelSettingsDialog::reject() { onCancel(); }

// Edits one of the two solver tables in a nested modal dialog. The editor is loaded first, and if
// that fails the failure is reported and no dialog opens.
void ModelSettingsDialog::openTable(bool relax)
{
    // Asked for anew at each opening, so a changed solution folder is picked up. Without a
    // callback the folder is empty.
    const QString folder = mSolution ? mSolution().solutionFolder : QString();
    SolverTableEditor editor(relax ? SolverTable::Relax : SolverTable::Converge);
    const QString operation = relax ? QStringLiteral("ModelSettings.cmdRelax_Click")
                                    : QStringLiteral("ModelSettings.cmdConverge_Click");
    if (!trapFailures(mPrompter, operation, FailureForm::Long, [&] { editor.init(folder); }))
        return;
    // The dialog works on the local editor by reference; declared after it, the dialog is
    // destroyed first.
    SolverTableDialog dialog(editor, mPrompter, this);
    dialog.exec();
    // Runs however the table dialog was closed, since its return counts as an activation of this
    // dialog.
    activated();
}

} // namespace quarn
