#include "TextViewer.h"

#include "WindowPlacement.h"
#include "ReadingFont.h"

#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace quarn {

// A viewer of a window is kept in front of it by the window manager (a
// window of its own: some managers put a new plain window behind the active
// one, where the logs an import opens would pile up unseen).
TextViewer::TextViewer(QWidget *parent)
    : QWidget(parent, parent ? Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                   | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint
                             : Qt::Window),
      mView(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("TextViewer"));
    setAttribute(Qt::WA_DeleteOnClose);
    mView->setReadOnly(true);
    mView->setLineWrapMode(QPlainTextEdit::NoWrap);
    mView->setFont(readingFont());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mView);
    resize(720, 520);
}

bool TextViewer::openFile(const QString &path)
{
    mPath = path;
    setWindowTitle(QFileInfo(path).fileName());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        mView->clear();
        return false;
    }
    // Run files and logs are plain 8-bit text; Latin-1 shows every byte.
    const QByteArray bytes = file.readAll();
    QString text = QString::fromUtf8(bytes);
    if (text.contains(QChar::ReplacementCharacter))
        text = QString::fromLatin1(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    mView->setPlainText(text);
    return true;
}

QString TextViewer::text() const
{
    return mView->toPlainText();
}

TextViewer *TextViewer::showFile(const QString &path, QWidget *parent)
{
    auto *viewer = new TextViewer(parent);
    if (!viewer->openFile(path))
        viewer->mView->setPlainText(QStringLiteral("The file cannot be read:\n%1").arg(path));
    // Wide enough for the longest line (run files have fixed columns) and
    // whole on the screen, over the window that opened it.
    const QFontMetrics metrics(viewer->mView->font());
    int longest = 0;
    for (const QString &line : viewer->text().split(QLatin1Char('\n')))
        longest = std::max(longest, metrics.horizontalAdvance(line));
    const int chrome = 2 * viewer->mView->frameWidth() + viewer->mView->verticalScrollBar()->sizeHint().width()
        + 2 * int(viewer->mView->document()->documentMargin()) + 4;
    const QSize wanted(std::max(720, longest + chrome), 520);
    sizeAndCentreOn(*viewer, wanted, parent ? parent->window()->frameGeometry() : QRect());
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return viewer;
}

} // namespace quarn
