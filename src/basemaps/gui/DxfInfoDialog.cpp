/*
 * Collects the layer, colour and zone for a DXF import. The widgets hold the layer and zone while
 * mColor holds the colour; values() gathers them into a plain struct whose layer() and check()
 * work without any window. Both buttons pass through buttonClicked, which sets the result that the
 * caller reads after the dialog closes.
 */
#include "basemaps/gui/DxfInfoDialog.h"

#include "base/FailureReport.h"
#include "base/Prompter.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace quarn {

// Row 0 gives "*", and so does any row whose text is "<all layers>". With the rows "<all layers>",
// "ROADS", "WATER", row 2 gives "WATER". For row -1, value() returns an empty string instead of
// failing, so the result is empty too; check() tells that case apart.
QString DxfInfoValues::layer() const
{
    const QString chosen = layers.value(selectedRow);
    return selectedRow == 0 || chosen == QLatin1String("<all layers>") ? QStringLiteral("*") : chosen;
}

QString DxfInfoValues::check() const
{
    return selectedRow < 0 ? QStringLiteral("You must select a layer or <all layers>") : QString();
}

QString DxfInfoDialog::title()
{
    return QStringLiteral("DXF Options") + QString(18, QLatin1Char(' ')) + QStringLiteral("(F1 for Help)");
}

DxfInfoDialog::DxfInfoDialog(Prompter &prompter, QWidget *parent) : QDialog(parent), mPrompter(prompter)
{
    setWindowTitle(title());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    auto *grid = new QGridLayout(this);
    auto *instructions = new QLabel(
        QStringLiteral("Choose the layer, color and zone number for (ASCII) DXF import.  Some data files may not have "
                       "a geographic projection zone associated with them.  If this is the case, uses zero (0)."),
        this);
    instructions->setWordWrap(true);
    instructions->setMinimumWidth(220);
    grid->addWidget(instructions, 0, 0, 1, 2);
    mLayers = new QListWidget(this);
    mLayers->setMinimumSize(113, 82);
    grid->addWidget(mLayers, 1, 0, 3, 1);
    mSwatch = new QLabel(this);
    mSwatch->setFixedHeight(17);
    mSwatch->setAutoFillBackground(true);
    grid->addWidget(mSwatch, 1, 1);
    auto *colorButton = new QPushButton(QStringLiteral("Color..."), this);
    grid->addWidget(colorButton, 2, 1);
    auto *zoneRow = new QHBoxLayout;
    zoneRow->addWidget(new QLabel(QStringLiteral("UTM Zone"), this));
    mZone = new QLineEdit(QStringLiteral("0"), this);
    mZone->setMaximumWidth(48);
    // Sends the zone box's events through eventFilter, which selects its text on focus.
    mZone->installEventFilter(this);
    zoneRow->addWidget(mZone);
    grid->addLayout(zoneRow, 3, 1);
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    mOk = ok;
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 4, 0, 1, 2);

    // ClearList and paintSwatch use mLayers and mSwatch, so they can run only after both widgets
    // exist.
    ClearList();
    paintSwatch();
    connect(colorButton, &QPushButton::clicked, this, [this] {
        // An exception must not pass through Qt's event loop, so it is caught in the slot;
        // chooseColor itself lets it through to a direct caller.
        try {
            chooseColor();
        } catch (...) {
            ShowUnhandledError(mPrompter, QStringLiteral("DXFInfo.comColor_Click"), FailureForm::Short,
                               failureFrom(std::current_exception()));
        }
    });
    connect(ok, &QPushButton::clicked, this, [this] { buttonClicked(0); });
    connect(cancel, &QPushButton::clicked, this, [this] { buttonClicked(1); });
}

void DxfInfoDialog::AddLayer(const QString &name)
{
    mLayers->addItem(name);
}

// Puts "<all layers>" back as row 0, which layer() relies on, so call it before AddLayer. Nothing
// is left selected, which makes the user choose a row on purpose.
void DxfInfoDialog::ClearList()
{
    mLayers->clear();
    mLayers->addItem(QStringLiteral("<all layers>"));
    mLayers->setCurrentRow(-1);
    mLayers->clearSelection();
}

QString DxfInfoDialog::Layer() const
{
    return values().layer();
}

QString DxfInfoDialog::Zone() const
{
    return mZone->text();
}

DxfInfoValues DxfInfoDialog::values() const
{
    DxfInfoValues v;
    for (int i = 0; i < mLayers->count(); ++i)
        v.layers << mLayers->item(i)->text();
    // Asks for the selection and not the current row, since a list can have a current row that is
    // not selected.
    const QList<QListWidgetItem *> chosen = mLayers->selectedItems();
    v.selectedRow = chosen.isEmpty() ? -1 : mLayers->row(chosen.first());
    v.color = mColor;
    v.zone = mZone->text();
    return v;
}

void DxfInfoDialog::chooseColor()
{
    const std::optional<std::uint32_t> chosen = mPrompter.chooseColor(mColor);
    // No value means no colour was chosen; the old colour and swatch stay.
    if (!chosen)
        return;
    mColor = *chosen;
    paintSwatch();
}

// Index 0 is OK and gives result 1; any other index gives 2, the value mResult also starts with. A
// failed check returns before either is set, and the dialog stays open.
void DxfInfoDialog::buttonClicked(int index)
{
    const QString failing = values().check();
    if (!failing.isEmpty()) {
        mPrompter.message(failing, MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Error"));
        return;
    }
    mResult = index == 0 ? 1 : 2;
    hide();
    done(mResult == 1 ? QDialog::Accepted : QDialog::Rejected);
}

void DxfInfoDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The zero timer sets the focus once the show event has been dealt with, so it is not
    // overridden by the focus Qt gives while showing.
    QTimer::singleShot(0, mOk, [this] { mOk->setFocus(); });
}

bool DxfInfoDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A mouse click gives the focus before its press is handled, and that press would clear a
    // selection made now. The timer selects the text afterwards; the event itself still goes on to
    // the box.
    if (watched == mZone && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, mZone, [this] { mZone->selectAll(); });
    return QDialog::eventFilter(watched, event);
}

void DxfInfoDialog::paintSwatch()
{
    QPalette palette = mSwatch->palette();
    // The lowest byte is red, then green, then blue: 0xFF8000 gives red 0, green 128, blue 255.
    palette.setColor(QPalette::Window, QColor(int(mColor & 0xFF), int(mColor >> 8 & 0xFF), int(mColor >> 16 & 0xFF)));
    mSwatch->setPalette(palette);
}

} // namespace quarn
