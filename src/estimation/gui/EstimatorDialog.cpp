/*
 * Builds the estimator window and keeps its widgets in step with the workbench, which holds the
 * state. User actions mostly go through act(), which calls the workbench and then refresh() to
 * copy lists, label, text and enabled states back; typing in the viewer is passed on directly. The
 * output feed's started and finished signals switch the output window between modal and non-modal
 * and turn its Stop button on and off. The mShowing flag separates text set by refresh() from text
 * the user types.
 */
#include "estimation/gui/EstimatorDialog.h"

#include "base/FailureReport.h"
#include "estimation/EstimatorWorkbench.h"
#include "estimation/PestWorkbench.h"
#include "platform/ProcessOutputFeed.h"
#include "platform/gui/ProcessOutputWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quarn {

namespace {

QLabel *boldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(9.75);
    label->setFont(font);
    return label;
}

// Matches the list to the names and selects the item whose text equals the selection; with no
// match nothing is selected. Signals are blocked meanwhile, so these changes do not look like user
// actions to connected slots.
void fillList(QListWidget *list, const QStringList &names, const QString &selected)
{
    list->blockSignals(true);
    // The items stay while the files do: a double-click's item must outlive
    // the refresh that its own handler ends with.
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->item(i)->text();
    // An unchanged list keeps its item objects and just has its selection updated.
    if (shown != names) {
        list->clear();
        list->addItems(names);
    }
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setSelected(list->item(i)->text() == selected);
    list->blockSignals(false);
}

} // namespace

// The cast gives null for a workbench that is not a PestWorkbench, and mPest then selects the run
// buttons built here and the enabling done in refresh().
EstimatorDialog::EstimatorDialog(EstimatorWorkbench &workbench, Prompter &prompter, QWidget *parent)
    : QDialog(parent), mWorkbench(workbench), mPrompter(prompter), mPest(dynamic_cast<PestWorkbench *>(&workbench))
{
    setWindowTitle(mWorkbench.caption());
    // Leaves a title bar without a close button. Together with the empty reject(), which swallows
    // Escape, this makes the Done button the way to close the dialog.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    const QString name = mWorkbench.formName();

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    layout->addLayout(top);

    auto *left = new QVBoxLayout;
    QPushButton *weights = addButton(QStringLiteral("Assign Weights"));
    QPushButton *write = addButton(QStringLiteral("Write ") + name + QStringLiteral(" Input Files"));
    QPushButton *deleteAll = addButton(QStringLiteral("Delete All ") + name + QStringLiteral(" Related Files"));
    QPushButton *manual = addButton(QStringLiteral("View ") + name + QStringLiteral(" Manual..."));
    left->addWidget(weights);
    left->addWidget(write);
    left->addWidget(deleteAll);
    left->addStretch();
    left->addWidget(manual);
    top->addLayout(left);

    auto *inputs = new QVBoxLayout;
    inputs->addWidget(boldLabel(name + QStringLiteral(" Input Files:"), this));
    mInput = new QListWidget(this);
    mInput->setObjectName(QStringLiteral("InputFileList"));
    inputs->addWidget(mInput);
    top->addLayout(inputs, 1);

    auto *middle = new QVBoxLayout;
    middle->addSpacing(20);
    // The captions given here are also the keys by which refresh() finds these buttons, so a
    // caption must be changed in both places.
    if (mPest) {
        QPushButton *check = addButton(QStringLiteral("Run PESTCHEK"));
        QPushButton *run = addButton(QStringLiteral("Run PEST -->"), true);
        QPushButton *import = addButton(QStringLiteral("Import Optimized Parameters"));
        middle->addWidget(check);
        middle->addWidget(run);
        middle->addWidget(import);
        connect(check, &QPushButton::clicked, this,
                [this] { act(QStringLiteral("PEST_Pestcheck"), [this] { mPest->runChecker(); }); });
        connect(run, &QPushButton::clicked, this,
                [this] { act(QStringLiteral("PEST_RunPEST"), [this] { mWorkbench.runEstimator(); }); });
        connect(import, &QPushButton::clicked, this,
                [this] { act(QStringLiteral("PEST_ImportPEST"), [this] { mPest->importParameters(); }); });
    } else {
        QPushButton *run = addButton(QStringLiteral("Run UCODE -->"), true);
        middle->addWidget(run);
        connect(run, &QPushButton::clicked, this,
                [this] { act(QStringLiteral("UCODE_RunUCODE"), [this] { mWorkbench.runEstimator(); }); });
    }
    middle->addStretch();
    top->addLayout(middle);

    auto *outputs = new QVBoxLayout;
    outputs->addWidget(boldLabel(name + QStringLiteral(" Output Files:"), this));
    mOutput = new QListWidget(this);
    mOutput->setObjectName(QStringLiteral("OutputFileList"));
    outputs->addWidget(mOutput);
    top->addLayout(outputs, 1);

    mFile = new QLabel(QStringLiteral("File: "), this);
    mFile->setObjectName(QStringLiteral("lblFile"));
    layout->addWidget(mFile);
    mViewer = new QPlainTextEdit(this);
    mViewer->setObjectName(QStringLiteral("TextBox"));
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSizeF(8.25);
    mono.setBold(true);
    mViewer->setFont(mono);
    mViewer->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(mViewer, 1);

    auto *bottom = new QHBoxLayout;
    mSave = addButton(QStringLiteral("Save"));
    QPushButton *doneButton = addButton(QStringLiteral("Done"));
    bottom->addStretch(3);
    bottom->addWidget(mSave);
    bottom->addStretch(2);
    bottom->addWidget(doneButton);
    bottom->addStretch(3);
    layout->addLayout(bottom);

    // The name is captured by value because it is a local of this constructor, while the slots run
    // long after it has returned.
    connect(weights, &QPushButton::clicked, this,
            [this, name] { act(name + QStringLiteral("_AssignWeights"), [this] { mWorkbench.assignWeights(); }); });
    connect(write, &QPushButton::clicked, this,
            [this, name] { act(name + QStringLiteral("_Write") + name, [this] { mWorkbench.writeInputFiles(); }); });
    connect(deleteAll, &QPushButton::clicked, this,
            [this, name] { act(name + QStringLiteral("_DeleteAll"), [this] { mWorkbench.deleteAll(); }); });
    connect(manual, &QPushButton::clicked, this,
            [this, name] { act(name + QStringLiteral("_ViewManual"), [this] { mWorkbench.viewManual(); }); });
    connect(mSave, &QPushButton::clicked, this,
            [this, name] { act(name + QStringLiteral("_Save"), [this] { mWorkbench.save(); }); });
    connect(doneButton, &QPushButton::clicked, this, [this, name] {
        // act() catches whatever the workbench throws, so the dialog closes on the next line even
        // after a reported failure.
        act(name + QStringLiteral("_Done"), [this] { mWorkbench.done(); });
        done(QDialog::Accepted);
    });
    connect(mInput, &QListWidget::itemDoubleClicked, this, [this, name](QListWidgetItem *item) {
        // The text is copied before the action, because the refresh after it may rebuild the list
        // and delete the item.
        const QString file = item->text();
        act(name + QStringLiteral("_InputFileList"), [this, file] { mWorkbench.inputDoubleClicked(file); });
    });
    connect(mOutput, &QListWidget::itemDoubleClicked, this, [this, name](QListWidgetItem *item) {
        const QString file = item->text();
        act(name + QStringLiteral("_OutputFileList"), [this, file] { mWorkbench.outputDoubleClicked(file); });
    });
    connect(mViewer, &QPlainTextEdit::textChanged, this, [this] {
        // Text placed by refresh() also emits textChanged; without this test it would be handed
        // back to the workbench as a user's edit.
        if (!mShowing)
            mWorkbench.textEdited(mViewer->toPlainText());
    });

    // A child window of the modal dialog, so that it can be read and
    // scrolled while the dialog is open; it shows itself when a run starts.
    mOutputWindow = new ProcessOutputWindow(mWorkbench.estimatorOutput(), this);
    // While the estimator runs, its window stays (closing it would leave the
    // run going with nothing to show or stop it) and its Stop button is the
    // one control that takes input; the wait lets it through (the run's
    // request asks the feed whether to stop).
    mStop = new QPushButton(QStringLiteral("Stop"), mOutputWindow);
    mStop->setObjectName(QStringLiteral("StopButton"));
    mStop->setAutoDefault(false);
    mStop->setEnabled(false);
    // The window may have no layout; the button is then still its child, but is not placed by one.
    if (QLayout *outputLayout = mOutputWindow->layout())
        outputLayout->addWidget(mStop);
    // Lets eventFilter() see the window's close events.
    mOutputWindow->installEventFilter(this);
    ProcessOutputFeed &feed = mWorkbench.estimatorOutput();
    // After the window's own slot, which shows it.
    connect(&feed, &ProcessOutputFeed::started, this, [this] {
        // Qt calls slots in the order they were connected, so the window is already visible here
        // and setOutputModal() hides and shows it once more.
        setOutputModal(true);
        mStop->setEnabled(true);
    });
    connect(&feed, &ProcessOutputFeed::finished, this, [this] {
        // Stop is turned off before the window gives up its modality, so no stop can be requested
        // for a finished run.
        mStop->setEnabled(false);
        setOutputModal(false);
    });
    connect(mStop, &QPushButton::clicked, this, [this] {
        // Passes on the request without waiting for the process to end. The button is then
        // disabled, so a run gets one request from it; the next started signal enables it again.
        mWorkbench.estimatorOutput().requestStop();
        mStop->setEnabled(false);
    });

    // Fills the widgets before the first show. The viewer's slot is already connected, so this
    // relies on the mShowing guard as well.
    refresh();
    resize(820, 660);
}

// Swallows a close of the output window while the feed reports a run in progress. Other events,
// and a close after the run, take their normal course.
bool EstimatorDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mOutputWindow && event->type() == QEvent::Close && mWorkbench.estimatorOutput().running()) {
        event->ignore();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Being application-modal, the output window blocks even the modal dialog that owns it. When the
// run ends, a visible window is shown again as non-modal, so the output stays readable beside the
// dialog.
void EstimatorDialog::setOutputModal(bool modal)
{
    const Qt::WindowModality modality = modal ? Qt::ApplicationModal : Qt::NonModal;
    if (mOutputWindow->windowModality() == modality)
        return;
    // Qt takes a new modality at the next show.
    const bool shown = mOutputWindow->isVisible();
    // Hiding sends no close event, so the filter does not stand in the way during a run.
    if (shown)
        mOutputWindow->hide();
    mOutputWindow->setWindowModality(modality);
    // Going modal shows the window even if it was hidden, since the run's Stop button is on it;
    // going non-modal leaves a hidden window hidden.
    if (shown || modal)
        mOutputWindow->show();
}

QPushButton *EstimatorDialog::addButton(const QString &text, bool bold)
{
    auto *button = new QPushButton(text, this);
    // Otherwise Qt makes push buttons in a dialog auto-default, and Enter could press one of them.
    button->setAutoDefault(false);
    if (bold) {
        QFont font = button->font();
        font.setBold(true);
        button->setFont(font);
    }
    mButtons.append(button);
    return button;
}

// Needs the exact caption, including any arrow as in "Run PEST -->". Returns null when there is no
// such button, which callers must check.
QPushButton *EstimatorDialog::button(const QString &text) const
{
    for (QPushButton *b : mButtons)
        if (b->text() == text)
            return b;
    return nullptr;
}

// Common path of the button and double-click actions; the handler name identifies the action in
// the failure report.
void EstimatorDialog::act(const QString &handler, const std::function<void()> &action)
{
    try {
        action();
        // Inside the try, so a failure while reading the lists is reported too. If the action
        // itself throws, this is skipped and the widgets keep their previous state until the next
        // refresh.
        refresh();
    } catch (...) {
        // The workbench reports its own failures; this catches what is left
        // (a list that cannot be read, a widget that fails).
        ShowUnhandledError(mPrompter, handler, FailureForm::Long, failureFrom(std::current_exception()));
    }
}

void EstimatorDialog::refresh()
{
    fillList(mInput, mWorkbench.inputList(), mWorkbench.inputSelection());
    fillList(mOutput, mWorkbench.outputList(), mWorkbench.outputSelection());
    mFile->setText(mWorkbench.fileLabel());
    // Setting the text resets the cursor and the undo history, so equal text is left alone.
    if (mViewer->toPlainText() != mWorkbench.viewerText()) {
        mShowing = true;
        mViewer->setPlainText(mWorkbench.viewerText());
        mShowing = false;
    }
    const bool editable = mWorkbench.viewerEditable();
    mViewer->setReadOnly(!editable);
    QPalette palette = mViewer->palette();
    // A read-only viewer takes the button colour as its background, so the user can tell it from
    // an editable one.
    palette.setColor(QPalette::Base, editable ? QColor(Qt::white) : QApplication::palette().color(QPalette::Button));
    mViewer->setPalette(palette);
    mSave->setEnabled(mWorkbench.saveEnabled());
    if (mPest) {
        // Checking and running share one condition, while importing has its own.
        if (QPushButton *b = button(QStringLiteral("Run PESTCHEK")))
            b->setEnabled(mPest->runEnabled());
        if (QPushButton *b = button(QStringLiteral("Run PEST -->")))
            b->setEnabled(mPest->runEnabled());
        if (QPushButton *b = button(QStringLiteral("Import Optimized Parameters")))
            b->setEnabled(mPest->importEnabled());
    }
}

} // namespace quarn
