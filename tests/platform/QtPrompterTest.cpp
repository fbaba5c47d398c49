/*
 * Drives the Qt dialogs that QtPrompter opens and checks both what they show and what the prompter
 * returns. A prompter call returns only once its dialog is closed, so each test first hands
 * onNextDialog a callback and then makes the call. The callback copies what it sees into the
 * test's local variables, then presses a button or accepts or rejects the dialog, which lets the
 * call return. The locals are compared after that, so a callback that does not run shows up as a
 * wrong value.
 */
#include "platform/gui/QtPrompter.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

#include "DialogDriver.h"

using namespace quarn;
using quarn::test::clickButton;
using quarn::test::onNextDialog;

namespace {

QStringList buttonTexts(QMessageBox *box)
{
    QStringList texts;
    for (QAbstractButton *button : box->buttons())
        texts << button->text();
    return texts;
}

// Compares the whole text with its mnemonic mark, so "No" would not find the button "&No". Gives
// null when no button matches.
QAbstractButton *buttonWithText(QMessageBox *box, const QString &text)
{
    for (QAbstractButton *button : box->buttons())
        if (button->text() == text)
            return button;
    return nullptr;
}

} // namespace

TEST(QtPrompter, MessageBoxShowsTitleTextButtonsIconAndDefault)
{
    QtPrompter prompter;
    QString title, text;
    QStringList buttons;
    QString defaultText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // ASSERT_NE needs a function that returns void, which this lambda is. A failure there leaves
    // only the callback, not the test around it.
    onNextDialog([&](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        buttons = buttonTexts(box);
        icon = box->icon();
        // A box without a default button records an empty text, so the comparison below fails
        // instead of the callback reading through a null pointer.
        defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
        buttonWithText(box, QStringLiteral("&No"))->click();
    });
    // The last argument counts the default button from one, so 2 in Yes, No, Cancel is "&No". The
    // "\r" in the text must reach the box as "\n".
    const MsgAnswer answer = prompter.message(QStringLiteral("Save changes?\rAll edits are kept."),
                                              MsgButtons::YesNoCancel, MsgIcon::Question,
                                              QStringLiteral("Model Changed!"), 2);
    EXPECT_EQ(answer, MsgAnswer::No);
    EXPECT_EQ(title, QStringLiteral("Model Changed!"));
    EXPECT_EQ(text, QStringLiteral("Save changes?\nAll edits are kept."));
    EXPECT_EQ(buttons, (QStringList{"&Yes", "&No", "Cancel"}));
    EXPECT_EQ(defaultText, QStringLiteral("&No"));
    EXPECT_EQ(icon, QMessageBox::Question);
}

TEST(QtPrompter, EscapeAnswersCancelAndEmptyTitleShowsTheProgramName)
{
    QtPrompter prompter;
    QString title;
    onNextDialog([&](QWidget *dialog) {
        title = dialog->windowTitle();
        auto *box = qobject_cast<QMessageBox *>(dialog);
        ASSERT_NE(box->escapeButton(), nullptr);
        // Clicks the button that Escape stands for, which tests the Escape answer without sending
        // a key press.
        box->escapeButton()->click();
    });
    EXPECT_EQ(prompter.message(QStringLiteral("Go on?"), MsgButtons::OkCancel, MsgIcon::Exclamation),
              MsgAnswer::Cancel);
    EXPECT_EQ(title, QStringLiteral("QUARN"));
}

TEST(QtPrompter, YesNoBoxHasNoEscape)
{
    QtPrompter prompter;
    // Starts as the opposite of the expected value, so the test also fails if the callback does
    // not run.
    bool hasEscape = true;
    onNextDialog([&](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        hasEscape = box->escapeButton() != nullptr;
        buttonWithText(box, QStringLiteral("&Yes"))->click();
    });
    EXPECT_EQ(prompter.message(QStringLiteral("Delete?"), MsgButtons::YesNo), MsgAnswer::Yes);
    EXPECT_FALSE(hasEscape);
}

TEST(QtPrompter, InputBoxReturnsTextOrNothingOnCancel)
{
    QtPrompter prompter;
    QString title, label;
    onNextDialog([&](QWidget *dialog) {
        auto *input = qobject_cast<QInputDialog *>(dialog);
        ASSERT_NE(input, nullptr);
        title = input->windowTitle();
        label = input->labelText();
        // Read before the text is replaced, this proves that the third field of the request is the
        // starting value.
        EXPECT_EQ(input->textValue(), QStringLiteral("Window1"));
        input->setTextValue(QStringLiteral("North end"));
        input->accept();
    });
    // The middle field is the title. It is null here, so the dialog must show "QUARN".
    EXPECT_EQ(prompter.inputBox({QStringLiteral("Name of the window:"), QString(), QStringLiteral("Window1")}),
              std::optional<QString>(QStringLiteral("North end")));
    EXPECT_EQ(title, QStringLiteral("QUARN"));
    EXPECT_EQ(label, QStringLiteral("Name of the window:"));

    onNextDialog([](QWidget *dialog) { qobject_cast<QDialog *>(dialog)->reject(); });
    // Cancel gives no value at all rather than an empty string, so a caller can tell it from a
    // text.
    EXPECT_EQ(prompter.inputBox({QStringLiteral("Name:"), QStringLiteral("Save"), QString()}), std::nullopt);
}

TEST(QtPrompter, SaveDialogUsesFilterStartFolderAndDefaultExtension)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QtPrompter prompter;
    QStringList filters;
    QString selectedFilter, title;
    onNextDialog([&](QWidget *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        ASSERT_NE(files, nullptr);
        title = files->windowTitle();
        filters = files->nameFilters();
        selectedFilter = files->selectedNameFilter();
        // The name is given without an extension. The result below ends in ".mdb" from
        // defaultExtension, although the filter in force is "All Files".
        files->selectFile(QStringLiteral("model"));
        // accept() is protected in QFileDialog but public in QDialog. As it is virtual, the call
        // through the base class still runs the file dialog's own version.
        static_cast<QDialog *>(files)->accept();
    });
    FileDialogRequest request;
    request.title = QStringLiteral("Save Project As");
    request.startFolder = dir.path() + QLatin1Char('/');
    request.filter = QStringLiteral("Project Files (*.mdb)|*.mdb|All Files (*.*)|*.*");
    // Counts from one, so 2 selects the second filter, which Qt shows as "All Files (*)".
    request.filterIndex = 2;
    request.defaultExtension = QStringLiteral("mdb");
    EXPECT_EQ(prompter.saveFile(request), dir.filePath(QStringLiteral("model.mdb")));
    EXPECT_EQ(title, QStringLiteral("Save Project As"));
    EXPECT_EQ(filters, (QStringList{"Project Files (*.mdb)", "All Files (*)"}));
    EXPECT_EQ(selectedFilter, QStringLiteral("All Files (*)"));
}

// An open dialog that leaves the check to its caller hands on a typed name of
// no file (the caller's own box then says so).
TEST(QtPrompter, OpenDialogCanHandOnANameOfNoFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QtPrompter prompter;
    QFileDialog::FileMode mode = QFileDialog::Directory;
    onNextDialog([&](QWidget *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        ASSERT_NE(files, nullptr);
        mode = files->fileMode();
        files->selectFile(QStringLiteral("typo"));
        static_cast<QDialog *>(files)->accept();
    });
    FileDialogRequest request;
    request.title = QStringLiteral("Open Project Database");
    request.startFolder = dir.path() + QLatin1Char('/');
    request.filter = QStringLiteral("Project Database Files (*.qrn)|*.qrn");
    request.defaultExtension = QStringLiteral("qrn");
    // Puts the dialog in AnyFile mode. In ExistingFile mode QFileDialog would not accept "typo",
    // as the new folder holds no such file.
    request.mustExist = false;
    EXPECT_EQ(prompter.openFile(request), dir.filePath(QStringLiteral("typo.qrn")));
    EXPECT_EQ(mode, QFileDialog::AnyFile);
}

TEST(QtPrompter, ColourComesBackAsColorRef)
{
    QtPrompter prompter;
    QColor initial;
    onNextDialog([&](QWidget *dialog) {
        auto *colors = qobject_cast<QColorDialog *>(dialog);
        ASSERT_NE(colors, nullptr);
        initial = colors->currentColor();
        colors->setCurrentColor(QColor(0x11, 0x22, 0x33));
        colors->accept();
    });
    // Red sits in the low byte, so 0x000000FF opens the dialog on pure red, and the chosen 0x11,
    // 0x22, 0x33 come back in reverse as 0x00332211.
    EXPECT_EQ(prompter.chooseColor(0x000000FFu), std::optional<std::uint32_t>(0x00332211u));
    EXPECT_EQ(initial, QColor(255, 0, 0));

    onNextDialog([](QWidget *dialog) { qobject_cast<QDialog *>(dialog)->reject(); });
    // 0 is a real colour, black, so Cancel has to be told apart by the missing value.
    EXPECT_EQ(prompter.chooseColor(0), std::nullopt);
}
