/*
 * Lays out a lake's water balance as a grid of labels and fills it for one lake at a time. The
 * constructor makes each label through add(), which files it in mLabels under its name; showLake()
 * later writes the figures by those same names, so the two lists of names must agree. The window
 * is built once and refilled on each call of showLake(). A mouse press hides it by one of two
 * ways: eventFilter() for presses on a label, mousePressEvent() for those that reach the window
 * itself.
 */
#include "results/display/gui/LakeInfoWindow.h"

#include "base/FailureReport.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

namespace quarn {

// The title bar is asked for without a close button. Labels created here with an empty text are
// the ones showLake() fills in.
LakeInfoWindow::LakeInfoWindow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Lake Information"));
    // Design sizes divided by 15 units to the pixel: 7095 / 15 = 473 wide and 5415 / 15 = 361
    // high.
    resize(7095 / 15, 5415 / 15);
    // The grid has to be installed before the first add(), which fetches it back through layout().
    auto *grid = new QGridLayout(this);
    add(QStringLiteral("LakeLabel"), QStringLiteral("Lake Label:"), 0, 1, true);
    QLabel *name = add(QStringLiteral("DataLabel"), QString(), 0, 2, true);
    // Starting from the label's own font keeps the bold that add() has set, so the lake's name is
    // bold and italic.
    QFont italic = name->font();
    italic.setItalic(true);
    name->setFont(italic);

    add(QStringLiteral("LabelFirstQuarnLabel"), QStringLiteral("First Quarn Label"), 1, 0);
    add(QStringLiteral("DataFirstQuarnLabel"), QString(), 1, 1);
    add(QStringLiteral("LabelErrorPercent"), QStringLiteral("Error "), 1, 3);
    add(QStringLiteral("DataErrorPercent"), QString(), 1, 4);
    add(QStringLiteral("UnitsErrorPercent"), QStringLiteral("%"), 1, 5);
    add(QStringLiteral("LabelLastQuarnLabel"), QStringLiteral("Last Quarn Label"), 2, 0);
    add(QStringLiteral("DataLastQuarnLabel"), QString(), 2, 1);
    add(QStringLiteral("LabelError"), QStringLiteral("Error"), 2, 3);
    add(QStringLiteral("DataError"), QString(), 2, 4);
    add(QStringLiteral("UnitsError"), QString(), 2, 5);
    add(QStringLiteral("LakeStage"), QStringLiteral("Lake Stage"), 3, 0);
    add(QStringLiteral("DataLakeStage"), QString(), 3, 1);
    add(QStringLiteral("UnitsLakeStage"), QString(), 3, 2);
    add(QStringLiteral("LabelArea"), QStringLiteral("Area"), 3, 3);
    add(QStringLiteral("DataArea"), QString(), 3, 4);
    add(QStringLiteral("UnitsArea"), QString(), 3, 5);

    auto *rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    grid->addWidget(rule, 4, 0, 1, 6);
    QLabel *inflows = add(QStringLiteral("LabelInflows"), QStringLiteral("Inflows"), 5, 0, true);
    QLabel *outflows = add(QStringLiteral("LabelOutflows"), QStringLiteral("Outflows"), 5, 3, true);
    for (QLabel *heading : {inflows, outflows}) {
        QFont f = heading->font();
        f.setPointSizeF(12);
        heading->setFont(f);
    }
    add(QStringLiteral("UnitsInflows"), QString(), 5, 1);
    add(QStringLiteral("UnitsOutflows"), QString(), 5, 4);

    // One entry per balance row, inflow on the left and outflow on the right. The names are lookup
    // keys and their case counts: dataGroundwaterIn begins with a small letter here and in
    // showLake() alike.
    const struct
    {
        const char *inCaption, *inName, *outCaption, *outName, *outLabel;
    } rows[] = {
        {"Groundwater", "dataGroundwaterIn", "Groundwater", "DataGroundwaterOut", "LabelGroundwaterOut"},
        {"Precipitation", "DataPrecipitation", "Evapotranspiration", "DataEvapotranspiration",
         "LabelEvapotranspiration"},
        {"Overland Flow", "DataOverlandFlowIn", "Overland Flow", "DataOverlandFlowOut", "LabelOverlandFlowOut"},
        {"Stream Flow", "DataStreamFlowIn", "Stream Flow", "DataStreamFlowOut", "LabelStreamFlow"},
    };
    // Runs parallel to rows and is read with the same index, so a new balance row needs an entry
    // in both.
    const char *inLabels[] = {"LabelGroundwaterIn", "LabelPrecipitation", "LabelOverlandFlowIn",
                              "LabelStreamFlowIn"};
    // Rows 0 to 5 are taken by the heading block, the rule and the Inflows and Outflows headings.
    // Four balance rows fill 6 to 9 and leave row at 10.
    int row = 6;
    for (std::size_t i = 0; i < std::size(rows); ++i, ++row) {
        add(QString::fromLatin1(inLabels[i]), QString::fromLatin1(rows[i].inCaption), row, 0);
        add(QString::fromLatin1(rows[i].inName), QString(), row, 1);
        add(QString::fromLatin1(rows[i].outLabel), QString::fromLatin1(rows[i].outCaption), row, 3);
        add(QString::fromLatin1(rows[i].outName), QString(), row, 4);
    }
    auto *rule2 = new QFrame(this);
    rule2->setFrameShape(QFrame::HLine);
    // The rule takes row 10 and the increment moves the totals to row 11.
    grid->addWidget(rule2, row++, 0, 1, 6);
    add(QStringLiteral("LabelTotalIn"), QStringLiteral("Total"), row, 0, true);
    add(QStringLiteral("DataTotalIn"), QString(), row, 1);
    add(QStringLiteral("LabelTotalOut"), QStringLiteral("Total"), row, 3, true);
    add(QStringLiteral("DataTotalOut"), QString(), row, 4);
    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    // Starts at the headings in row 5 and ends with the totals: row is 11 here, so the span is 7
    // and covers rows 5 to 11.
    grid->addWidget(divider, 5, 2, row - 4, 1, Qt::AlignRight);
}

// The name serves both as Qt object name and as key in mLabels. A name used twice would leave the
// first label on the window but out of reach of setText().
QLabel *LakeInfoWindow::add(const QString &name, const QString &text, int row, int column, bool bold)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    label->installEventFilter(this);
    // The cast is unchecked and relies on the constructor having installed a QGridLayout.
    static_cast<QGridLayout *>(layout())->addWidget(label, row, column);
    mLabels.insert(name, label);
    return label;
}

// The name must be one given to add(): value() yields a null pointer for an unknown key, and it is
// dereferenced here.
void LakeInfoWindow::setText(const char *name, const QString &text)
{
    mLabels.value(QString::fromLatin1(name))->setText(text);
}

// The units are written before the result is tested, so they follow the current model even when no
// lake data was found.
void LakeInfoWindow::showLake(Database &db, qint32 vid, const QString &solutionFolder, Prompter &prompter)
{
    const bool filled = trapFailures(prompter, QStringLiteral("Lakeinfo.init"), FailureForm::Long, [&] {
        LakeInfo info;
        const bool found = LakeInfoInit(db, vid, solutionFolder, info, prompter);
        setText("UnitsLakeStage", info.stageUnits);
        setText("UnitsArea", info.areaUnits);
        // The error in row 2 is an amount of flow and shares the unit of both columns; the error
        // in row 1 is a percentage.
        for (const char *units : {"UnitsInflows", "UnitsOutflows", "UnitsError"})
            setText(units, info.flowUnits);
        // Leaves the lambda only; show() below still runs.
        if (!found)
            return;
        setText("DataLabel", info.label);
        setText("DataFirstQuarnLabel", info.firstQuarnLabel);
        setText("DataLastQuarnLabel", info.lastQuarnLabel);
        setText("DataLakeStage", info.stage);
        setText("DataArea", info.area);
        setText("dataGroundwaterIn", info.groundwaterIn);
        setText("DataGroundwaterOut", info.groundwaterOut);
        setText("DataStreamFlowIn", info.streamIn);
        setText("DataStreamFlowOut", info.streamOut);
        setText("DataOverlandFlowIn", info.overlandIn);
        setText("DataOverlandFlowOut", info.overlandOut);
        setText("DataError", info.error);
        setText("DataErrorPercent", info.errorPercent);
        setText("DataPrecipitation", info.precipitation);
        setText("DataEvapotranspiration", info.evapotranspiration);
        setText("DataTotalIn", info.totalIn);
        setText("DataTotalOut", info.totalOut);
    });
    (void)filled;
    // The outcome of the fill is not consulted, and the call returns at once because the window is
    // modeless.
    show();
}

void LakeInfoWindow::keyPressEvent(QKeyEvent *event)
{
    // QDialog would reject the dialog on Escape, so the key is dropped before it gets there.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void LakeInfoWindow::mousePressEvent(QMouseEvent *event)
{
    (void)event;
    hide();
}

bool LakeInfoWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only presses on labels are taken. Returning true ends the event here, so the label does not
    // see it.
    if (event->type() == QEvent::MouseButtonPress && qobject_cast<QLabel *>(watched)) {
        hide();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace quarn
