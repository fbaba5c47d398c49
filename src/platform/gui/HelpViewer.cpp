#include "platform/gui/HelpViewer.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

// The pages are a resource of the (static) GUI library, so they are
// registered by hand before the first page is shown.
static void registerHelpPages()
{
    Q_INIT_RESOURCE(help);
}

namespace quarn {

HelpViewer::HelpViewer(QWidget *parent) : QDialog(parent), mBrowser(new QTextBrowser(this))
{
    registerHelpPages();
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("QUARN Help"));
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(mBrowser);
    mBrowser->setOpenLinks(true);
    mBrowser->setOpenExternalLinks(false);
    resize(openingSize());
}

void HelpViewer::showPage(const QString &address)
{
    mBrowser->setSource(QUrl(address));
    show();
    raise();
    activateWindow();
}

QString HelpViewer::currentPage() const { return mBrowser->source().toString(); }

} // namespace quarn
