/*
 * Binds the line-sink dialog's controls to a form that decides what is shown, enabled and
 * selected. The constructor makes the value boxes first, then three builders place them on the
 * tabs and add the remaining controls. From then on a user's action goes through change() into the
 * form, and refresh() redraws the controls from it. showModal() supplies the form, the check
 * context and the tab to open, and the base class calls the hooks when the user presses OK or
 * Cancel.
 */
#include "dialogs/gui/LinesinkStringDialog.h"

#include "base/ScenarioTag.h"
#include "dialogs/gui/DialogControls.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quarn {

LinesinkStringDialog::LinesinkStringDialog(Prompter &prompter, QWidget *parent)
    : ElementPropertyDialog(prompter, linesinkDialogCaption(), QStringLiteral("LinesinkString.OK_Click"),
                            FailureForm::Short, parent)
{
    connect(labelBox(), &QLineEdit::textEdited, this,
            [this](const QString &text) { change([&](LinesinkDialogForm &f) { f.setLabel(text); }); });

    // The prompts, units and boxes must exist before the tabs are built, because the builders
    // place them by index. Prompts and units start empty; refresh() takes their text from the
    // form.
    for (int i = 0; i < kLinesinkBoxCount; ++i) {
        mPrompts[i] = new QLabel;
        mUnits[i] = new QLabel;
        mBoxes[i] = new QLineEdit;
        mBoxes[i]->setAlignment(i == LsOutletTable ? Qt::AlignLeft : Qt::AlignRight);
        mBoxes[i]->installEventFilter(this);
        connect(mBoxes[i], &QLineEdit::textEdited, this,
                [this, i](const QString &text) { change([&](LinesinkDialogForm &f) { f.setText(i, text); }); });
    }
    mBoxes[LsOutletTable]->setMaxLength(8);

    // The order of the tabs must agree with LinesinkTab, whose values refresh() uses as tab
    // indexes.
    tabs()->addTab(buildGeneralTab(), QStringLiteral("General"));
    tabs()->addTab(buildRoutingTab(), QStringLiteral("Routing"));
    tabs()->addTab(buildScenarioTab(), QStringLiteral("Scenarios"));
    // Prompts and units that no row places (the evapotranspiration box sits
    // under the end inflow's; the stage table has no unit) go: unplaced, they
    // would leak, and showing one would open it as a window of its own.
    for (int i = 0; i < kLinesinkBoxCount; ++i) {
        // Pointers to the members are used so that the member itself becomes null, which refresh()
        // tests for. The test for a parent works only after the three builders have run: a label
        // gets its parent when it is added to a page's grid.
        for (QLabel **label : {&mPrompts[i], &mUnits[i]}) {
            if (!(*label)->parentWidget()) {
                delete *label;
                *label = nullptr;
            }
        }
    }

    auto *note = new QGroupBox(QStringLiteral("* Note on Lake feature"));
    auto *noteText = new QLabel(QStringLiteral("Only check this option for lakes where the stage is to be calculated "
                                               "from water balance. Press F1 for details."));
    noteText->setWordWrap(true);
    (new QVBoxLayout(note))->addWidget(noteText);

    assemble(note);
}

// Puts one value's prompt, box and unit side by side in columns 0 to 2. The grid already belongs
// to a page, so the page takes ownership of the widgets.
void LinesinkStringDialog::addRow(QGridLayout *grid, int row, int box)
{
    grid->addWidget(mPrompts[box], row, 0);
    grid->addWidget(mBoxes[box], row, 1);
    grid->addWidget(mUnits[box], row, 2);
}

QWidget *LinesinkStringDialog::buildGeneralTab()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    const std::pair<LinesinkKind, const char *> kinds[] = {
        {LinesinkKind::HeadSpecified, "Head-Specified"}, {LinesinkKind::DischargeSpecified, "Discharge-Specified"},
        {LinesinkKind::Drain, "Drain"}, {LinesinkKind::Gallery, "Gallery"}, {LinesinkKind::Lake, "Lake *"}};
    auto *kindBox = new QVBoxLayout;
    for (const auto &[kind, caption] : kinds) {
        auto *button = new QRadioButton(QLatin1String(caption));
        // The form keeps the one selected option (or none).
        button->setAutoExclusive(false);
        // The buttons are stored by the number of their kind, not by their place in the list,
        // because refresh() compares that number with the form's kind.
        mKinds[int(kind)] = button;
        kindBox->addWidget(button);
        // With automatic exclusion off, a click on the selected button would clear it and a click
        // on another would leave two marked. The refresh inside change() sets the marks again from
        // the form.
        connect(button, &QRadioButton::clicked, this,
                [this, k = kind] { change([k](LinesinkDialogForm &f) { f.selectKind(k); }); });
    }
    mFarField = new QCheckBox(QStringLiteral("Treat as \"far-field\""));
    connect(mFarField, &QCheckBox::clicked, this,
            [this](bool on) { change([on](LinesinkDialogForm &f) { f.setFarField(on); }); });
    auto *location = new QGroupBox(QStringLiteral("Linesink Location"));
    auto *locationLayout = new QVBoxLayout(location);
    const char *locations[] = {"Unkown", "Along stream centerline", "Along surface water boundary"};
    // The button's index is the location number kept in the form, so the order of the captions
    // carries meaning.
    for (int i = 0; i < 3; ++i) {
        mLocations[i] = new QRadioButton(QLatin1String(locations[i]));
        mLocations[i]->setAutoExclusive(false);
        locationLayout->addWidget(mLocations[i]);
        connect(mLocations[i], &QRadioButton::clicked, this,
                [this, i] { change([i](LinesinkDialogForm &f) { f.setLocation(i); }); });
    }
    auto *right = new QVBoxLayout;
    right->addWidget(mFarField);
    right->addWidget(location);
    grid->addLayout(kindBox, 0, 0);
    grid->addLayout(right, 0, 1, 1, 2);
    // Row 0 holds the options above. The six values take rows 1 to 6, which leaves row at 7 for
    // the stretch that takes up the spare height.
    int row = 1;
    for (int box : {LsTotalDischarge, LsStartHead, LsEndHead, LsResistance, LsWidth, LsDepth})
        addRow(grid, row++, box);
    grid->setRowStretch(row, 1);
    return page;
}

QWidget *LinesinkStringDialog::buildRoutingTab()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    const char *captions[] = {"Use streamflow routing", "End Stream", "Inlet Stream *", "Outlet Stream"};
    // Counts the grid rows as they are used: the switches take 0 to 3, overland flow 4, end inflow
    // 5 and precipitation 6. The stage table's prompt is in row 7 with its box below in row 8,
    // beside the list that spans both; the line is in 9, the note in 10 and the stretch in 11.
    int row = 0;
    for (int i = 0; i < 4; ++i) {
        mRouting[i] = new QCheckBox(QLatin1String(captions[i]));
        grid->addWidget(mRouting[i], row++, 0, 1, 3);
        connect(mRouting[i], &QCheckBox::clicked, this,
                [this, i](bool on) { change([i, on](LinesinkDialogForm &f) { f.setRouting(i, on); }); });
    }
    addRow(grid, row++, LsOverlandFlow);
    // Evapotranspiration stands where the end inflow stands, under its prompt and unit.
    addRow(grid, row, LsEndInflow);
    // The same cell as the end inflow's box, so row moves on only after this one; the form's
    // boxShown flags decide which of the two is seen.
    grid->addWidget(mBoxes[LsEvapotranspiration], row++, 1);
    addRow(grid, row++, LsPrecipitation);
    mStageList = new QListWidget;
    mStageList->setMaximumHeight(80);
    // Choosing a file goes through the form, and the refresh that follows puts the outcome into
    // the stage table box.
    connect(mStageList, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        change([item](LinesinkDialogForm &f) { f.chooseStageFile(item->text()); });
    });
    grid->addWidget(mPrompts[LsOutletTable], row, 0);
    grid->addWidget(mStageList, row++, 1, 2, 2);
    grid->addWidget(mBoxes[LsOutletTable], row++, 0);
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    grid->addWidget(line, row++, 0, 1, 3);
    auto *note = new QLabel(QStringLiteral("* Use for high-conductivity lakes only. Do not check when used in "
                                           "conjunction with linesink lakes."));
    note->setWordWrap(true);
    grid->addWidget(note, row++, 0, 1, 3);
    grid->setRowStretch(row, 1);
    return page;
}

QWidget *LinesinkStringDialog::buildScenarioTab()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    mScenario = new QCheckBox(QStringLiteral("Include in scenarios"));
    connect(mScenario, &QCheckBox::clicked, this,
            [this](bool on) { change([on](LinesinkDialogForm &f) { f.setScenario(on); }); });
    mTagPrompt = new QLabel(QStringLiteral("Resistance"));
    mTag = new QLineEdit;
    mTag->setMaxLength(kScenarioTagLength);
    mTag->installEventFilter(this);
    connect(mTag, &QLineEdit::textEdited, this,
            [this](const QString &text) { change([&](LinesinkDialogForm &f) { f.setResistanceTag(text); }); });
    // The flux target's tag is kept but never offered.
    mFluxTag = new QLineEdit(page);
    // No layout places this box, so the page was given as its parent and deletes it.
    mFluxTag->setVisible(false);
    mFluxTag->setEnabled(false);
    grid->addWidget(mScenario, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Enter symbolic names for the following properties:")), 1, 0, 1, 2);
    grid->addWidget(mTagPrompt, 2, 0);
    grid->addWidget(mTag, 2, 1);
    grid->setRowStretch(3, 1);
    return page;
}

// Applies one edit to the form and redraws the controls. It does nothing without a form or during
// refresh(), when the controls are being changed by the program and not by the user.
void LinesinkStringDialog::change(const std::function<void(LinesinkDialogForm &)> &edit)
{
    if (mRefreshing || !mForm)
        return;
    edit(*mForm);
    refresh();
}

// Fills the stage table list from the form's folder. refresh() calls this after each edit, so the
// folder last listed is remembered and the files are looked up again only when it differs.
void LinesinkStringDialog::listStageTables()
{
    if (!mForm || mForm->basePath() == mListedFolder)
        return;
    mListedFolder = mForm->basePath();
    mStageList->clear();
    mStageList->addItems(stageTableFiles(mListedFolder));
}

void LinesinkStringDialog::refresh()
{
    if (!mForm)
        return;
    // Hiding or disabling the box that has the focus makes it send a FocusOut, and eventFilter()
    // would then edit the form while its values are being copied. The flag makes change() ignore
    // that.
    mRefreshing = true;
    const LinesinkDialogValues &v = mForm->values();
    const LinesinkControls &c = mForm->controls();
    setTextKeepingCursor(labelBox(), v.label);
    for (int i = 0; i < kLinesinkBoxCount; ++i) {
        // The user may be typing in this very box, since each keystroke leads to a refresh.
        setTextKeepingCursor(mBoxes[i], v.boxes[i]);
        mBoxes[i]->setEnabled(c.boxEnabled[i]);
        mBoxes[i]->setVisible(c.boxShown[i]);
    }
    for (int i = 0; i < kLinesinkBoxCount; ++i) {
        // The end-inflow row's prompt and unit serve the evapotranspiration box too.
        const bool shown = i == LsEndInflow ? c.boxShown[i] || c.boxShown[LsEvapotranspiration] : c.boxShown[i];
        const bool enabled =
            i == LsEndInflow ? c.boxEnabled[i] || c.boxEnabled[LsEvapotranspiration] : c.boxEnabled[i];
        // Null for the labels that the constructor deleted because no row uses them.
        if (mPrompts[i]) {
            mPrompts[i]->setText(c.prompt[i]);
            mPrompts[i]->setVisible(shown);
            // The stage table's prompt has an enabled flag of its own, apart from that of its box.
            mPrompts[i]->setEnabled(i == LsOutletTable ? c.stagePromptEnabled : enabled);
        }
        if (mUnits[i]) {
            mUnits[i]->setText(c.unit[i]);
            mUnits[i]->setVisible(shown);
            mUnits[i]->setEnabled(enabled);
        }
    }
    // When the form has no kind, the first test fails for all five buttons and none is marked.
    for (int k = 0; k < 5; ++k)
        mKinds[k]->setChecked(v.kind && int(*v.kind) == k);
    // A location outside 0 to 2 leaves the three buttons clear.
    for (int i = 0; i < 3; ++i)
        mLocations[i]->setChecked(v.location == i);
    mFarField->setChecked(v.farField);
    mFarField->setEnabled(c.farFieldEnabled);
    for (int i = 0; i < 4; ++i) {
        mRouting[i]->setChecked(v.routing[i]);
        mRouting[i]->setEnabled(c.routingEnabled[i]);
    }
    listStageTables();
    mStageList->setEnabled(c.stageListEnabled);
    mScenario->setChecked(v.scenario);
    setTextKeepingCursor(mTag, v.resistanceTag);
    setTextKeepingCursor(mFluxTag, v.fluxTag);
    mTag->setEnabled(c.tagEnabled);
    mTagPrompt->setEnabled(c.tagEnabled);
    // A closed tab cannot stay in front.
    QTabWidget *pages = tabs();
    // This comes before the tabs are disabled: Qt moves off a current tab that gets disabled by
    // picking another enabled one itself, which need not be General.
    if ((!c.routingTab && pages->currentIndex() == int(LinesinkTab::Routing))
        || (!c.scenariosTab && pages->currentIndex() == int(LinesinkTab::Scenarios)))
        pages->setCurrentIndex(int(LinesinkTab::General));
    pages->setTabEnabled(int(LinesinkTab::Routing), c.routingTab);
    pages->setTabEnabled(int(LinesinkTab::Scenarios), c.scenariosTab);
    mRefreshing = false;
}

// Loads the form into the controls and runs the dialog with the given tab in front. The form is
// kept by address and edited in place, so it must stay alive while the dialog is in use.
ElementDialogResult LinesinkStringDialog::showModal(LinesinkDialogForm &form, const LinesinkCheckContext &context,
                                                    int tab)
{
    // Forgetting the folder makes a different form's files be read afresh, even if its folder is
    // the same as the last one's.
    if (mForm != &form)
        mListedFolder.clear();
    mForm = &form;
    mContext = context;
    // Must come before runModal(), which opens the requested tab only if it is enabled, and
    // refresh() is what sets that from the form.
    refresh();
    return runModal(tab);
}

// Turns focus moves into edits of the form before the base class gets the event and selects the
// text of the box entered.
bool LinesinkStringDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Focus that reaches the label box while the dialog is not visible is not reported to the
    // form.
    if (watched == labelBox() && event->type() == QEvent::FocusIn && isVisible()) {
        // Entering the label box counts as a change, as it always did.
        change([](LinesinkDialogForm &f) { f.labelFocused(); });
    } else if (event->type() == QEvent::FocusOut && watched != labelBox() && watched != mTag) {
        // Leaving a value box fills the empty ones.
        change([](LinesinkDialogForm &f) { f.fillEmptyBoxes(); });
    }
    // The event is passed on, not swallowed, so the box still handles its own focus change.
    return ElementPropertyDialog::eventFilter(watched, event);
}

// The base class calls this at OK and at Cancel. At OK it comes before the checks, which therefore
// read the filled values.
void LinesinkStringDialog::fillEmptyBoxes()
{
    change([](LinesinkDialogForm &f) { f.fillEmptyBoxes(); });
}

// The form's controls are passed along with its values, so the checks can take into account which
// boxes are in use. Without a form the result is empty, which lets OK close the dialog.
std::optional<DialogCheckFailure> LinesinkStringDialog::runChecks()
{
    return mForm ? checkLinesinkDialog(mForm->values(), mForm->controls(), mContext) : std::nullopt;
}

// Finds the control for a failed check. The tag has a number of its own and is tested first; 0 up
// to kLinesinkBoxCount - 1 index the value boxes, and other numbers, such as -1, give null.
QLineEdit *LinesinkStringDialog::controlOf(int box) const
{
    if (box == kLinesinkTagBox)
        return mTag;
    return box >= 0 && box < kLinesinkBoxCount ? mBoxes[box] : nullptr;
}

} // namespace quarn
