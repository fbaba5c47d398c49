/*
 * Each call turns a request into a Qt dialog, waits until the user ends it and converts the result
 * back into the program's own types. Messages, input and file choices build their dialog here;
 * folder, colour and font use Qt's ready-made static calls. openFiles and saveFile set their modes
 * first and share prepareFileDialog for the rest. Cancelling gives an empty optional, list or
 * string, while a message yields its escape answer or, where the set has none, is asked again.
 */
#include "QtPrompter.h"

#include "platform/PromptMapping.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QHash>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace quarn {

namespace {

QMessageBox::Icon qtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

QString withSlash(const QString &folder)
{
    // An empty folder means the choice was cancelled; adding a slash would turn it into the root
    // folder "/".
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

void prepareFileDialog(QFileDialog &dialog, const FileDialogRequest &request)
{
    dialog.setWindowTitle(request.title);
    const QStringList filters = qtNameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // filterIndex counts from 1: with three filters, 2 selects filters[1], while 0 or 4 falls
        // back to the first.
        const int index = request.filterIndex - 1;
        dialog.selectNameFilter(filters.value(index >= 0 && index < filters.size() ? index : 0));
    }
    // A start folder that does not exist is passed over, which leaves the dialog in its own
    // default folder.
    if (!request.startFolder.isEmpty() && QFileInfo(request.startFolder).isDir())
        dialog.setDirectory(request.startFolder);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (!request.defaultExtension.isEmpty())
        dialog.setDefaultSuffix(request.defaultExtension);
}

} // namespace

MsgAnswer QtPrompter::message(const MessageRequest &request)
{
    QMessageBox box(mParent);
    box.setWindowTitle(messageTitleFor(request.title));
    box.setText(messageDisplayText(request.text));
    // Without this Qt guesses the format, and a text that looks like HTML would be shown as markup
    // instead of literally.
    box.setTextFormat(Qt::PlainText);
    box.setIcon(qtIcon(request.icon));

    // One role for every button keeps them in the classic left-to-right order
    // and stops Qt from guessing an escape button the set does not have.
    QHash<QAbstractButton *, MsgAnswer> answers;
    const MsgAnswer focused = defaultAnswerOf(request.buttons, request.defaultButton);
    const std::optional<MsgAnswer> escape = escapeAnswerOf(request.buttons);
    for (MsgAnswer answer : answersOf(request.buttons)) {
        QPushButton *button = box.addButton(answerCaption(answer), QMessageBox::ActionRole);
        answers.insert(button, answer);
        if (answer == focused)
            box.setDefaultButton(button);
        if (escape && answer == *escape)
            box.setEscapeButton(button);
    }
    // With no answer to stand for closing, the title bar must not offer it; the loop below catches
    // the other ways out.
    if (!escape)
        box.setWindowFlags(box.windowFlags() & ~Qt::WindowCloseButtonHint);

    for (;;) {
        box.exec();
        QAbstractButton *clicked = box.clickedButton();
        if (clicked && answers.contains(clicked))
            return answers.value(clicked);
        // The box ended without one of its buttons being clicked, which counts as the escape
        // answer.
        if (escape)
            return *escape;
        // Closed by other means where the set must be answered: ask again.
    }
}

std::optional<QString> QtPrompter::inputBox(const InputRequest &request)
{
    QInputDialog dialog(mParent);
    dialog.setWindowTitle(messageTitleFor(request.title));
    dialog.setLabelText(messageDisplayText(request.prompt));
    dialog.setTextValue(request.defaultText);
    // Cancel gives nullopt, so callers can tell it from OK on an emptied field, which gives an
    // empty string.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

QStringList QtPrompter::openFiles(const FileDialogRequest &request)
{
    QFileDialog dialog(mParent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // multiple wins over mustExist; with neither set, a name that does not exist yet is accepted
    // too.
    dialog.setFileMode(request.multiple ? QFileDialog::ExistingFiles
                       : request.mustExist ? QFileDialog::ExistingFile
                                           : QFileDialog::AnyFile);
    prepareFileDialog(dialog, request);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QString QtPrompter::saveFile(const FileDialogRequest &request)
{
    QFileDialog dialog(mParent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt asks before overwriting unless told not to, so only the opposite case needs an option.
    if (!request.overwritePrompt)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    prepareFileDialog(dialog, request);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

QString QtPrompter::chooseFolder(const QString &title, const QString &startFolder)
{
    const QString folder = QFileDialog::getExistingDirectory(mParent, title, startFolder);
    return withSlash(folder);
}

std::optional<std::uint32_t> QtPrompter::chooseColor(std::uint32_t initial)
{
    const QColor chosen = QColorDialog::getColor(colorFromColorRef(initial), mParent);
    // Qt reports a cancelled colour dialog as an invalid colour.
    if (!chosen.isValid())
        return std::nullopt;
    return colorRefFromColor(chosen);
}

std::optional<FontChoice> QtPrompter::chooseFont(const FontChoice &initial)
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, fontFromChoice(initial), mParent);
    // On cancel Qt hands back the initial font, so only the flag tells a cancel from accepting the
    // font unchanged.
    if (!ok)
        return std::nullopt;
    return choiceFromFont(chosen);
}

} // namespace quarn
