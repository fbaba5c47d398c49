/*
 * Builds a modeless box with two ways to get base maps, each ending in a member that hides the box
 * first. The CD path sets up a browser on the stack, lends it the shared target dialog with the
 * remembered folders, runs it modally and then stores the folders again. The web path hands one
 * address to a replaceable opener. Button clicks go through a wrapper that reports exceptions;
 * direct calls to useCd or useWeb do not.
 */
#include "basemaps/gui/BaseMapBrowserOptionsDialog.h"

#include "base/FailureReport.h"
#include "base/Prompter.h"
#include "basemaps/CompanionRun.h"
#include "basemaps/gui/MapTargetDialog.h"

#include <QBoxLayout>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace quarn {

QString BaseMapBrowserOptionsDialog::title()
{
    return QStringLiteral("QUARN BaseMap Browser") + QString(10, QLatin1Char(' ')) + QStringLiteral("(F1 for Help)");
}

QString BaseMapBrowserOptionsDialog::defaultWebAddress()
{
    return QStringLiteral("https://apps.nationalmap.gov/downloader/");
}

BaseMapBrowserOptionsDialog::BaseMapBrowserOptionsDialog(MapBrowserServices services,
                                                         std::function<QString()> runFilesFolder, QWidget *parent)
    : QDialog(parent), mServices(std::move(services)), mRunFilesFolder(std::move(runFilesFolder))
{
    setWindowTitle(title());
    // With only the title hint added there is no close button, so the box is left through its own
    // buttons or the Escape key.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(false);
    openAddress = [](const QString &address) { return QDesktopServices::openUrl(QUrl(address)); };
    webAddress = defaultWebAddress();

    auto *layout = new QVBoxLayout(this);
    const auto text = [this, layout](const QString &caption, bool bold) {
        auto *label = new QLabel(caption, this);
        label->setWordWrap(true);
        if (bold) {
            QFont font = label->font();
            font.setBold(true);
            label->setFont(font);
        }
        layout->addWidget(label);
    };
    text(QStringLiteral("To copy the BBM map files for your model area to your working directory"), false);
    text(QStringLiteral("Using CDROM"), true);
    text(QStringLiteral("Insert your CDROM with BBM map files organized by state. Click on \"Use CD\" you will be "
                        "prompted for the filename.bmi file for the relevant state. Press  F1 for Help."),
         false);
    text(QStringLiteral("Using the Web"), true);
    text(QStringLiteral("Click \"Use Web\". Wait for Web Site to be opened and follow the directions on the QVA Site. "
                        "Press F1 for Help."),
         false);
    auto *buttons = new QHBoxLayout;
    auto *cd = new QPushButton(QStringLiteral("Use CD"), this);
    auto *web = new QPushButton(QStringLiteral("Use Web"), this);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addWidget(cd);
    buttons->addWidget(web);
    buttons->addStretch();
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    setMinimumWidth(460);

    // An exception must not escape into Qt's event loop, so it is caught here and reported. The
    // wrapper is a local object, which is why the connections below capture it by value.
    const auto guarded = [this](auto work) {
        try {
            work();
        } catch (...) {
            ShowUnhandledError(mServices.prompter, QStringLiteral("BaseMapBrowserOptions"), FailureForm::Long,
                               failureFrom(std::current_exception()));
        }
    };
    connect(cd, &QPushButton::clicked, this, [this, guarded] { guarded([this] { useCd(); }); });
    connect(web, &QPushButton::clicked, this, [this, guarded] { guarded([this] { useWeb(); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
}

void BaseMapBrowserOptionsDialog::useCd()
{
    // Hiding keeps the object and its position, so pos() further down still gives the place where
    // the browser is to appear.
    hide();
    MapBrowserDialog browser(mServices, parentWidget());
    MapTargetDialog &target = mServices.target();
    // The shared target dialog gets its folders before the browser starts, and they are read
    // afresh on each use. Without a run folder callback, init receives an empty string.
    target.setSourcePath(mServices.folders.read(reprojectSourceEntry()));
    target.setTargetPath(mServices.folders.read(reprojectTargetEntry()));
    browser.init(mRunFilesFolder ? mRunFilesFolder() : QString());
    browser.setImageFile(QStringLiteral("<dialog>"));
    // Result is read after both init and setImageFile. 1 goes on to the browser, 0 returns
    // silently, and another value, say 2, shows the message first. These early returns leave the
    // remembered folders unchanged.
    if (browser.Result() != 1) {
        if (browser.Result() != 0)
            mServices.prompter.message(QStringLiteral("Could not start the map browser"), MsgButtons::Ok,
                                       MsgIcon::Exclamation, QStringLiteral("No Base Map Index"));
        return;
    }
    browser.move(pos());
    if (onBrowser)
        onBrowser(browser);
    browser.exec();
    // exec blocks until the browser closes, so these are the folders as the user left them; they
    // are stored however the browser was closed.
    mServices.folders.record(reprojectSourceEntry(), target.SourcePath());
    mServices.folders.record(reprojectTargetEntry(), target.TargetPath());
}

void BaseMapBrowserOptionsDialog::useWeb()
{
    hide();
    // An empty opener counts as a failure just like one that returns false; the test order keeps
    // an empty function from being called.
    if (!openAddress || !openAddress(webAddress))
        ShowUnhandledError(mServices.prompter, QStringLiteral("BaseMapBrowserOptions"), FailureForm::Long, QString());
}

} // namespace quarn
