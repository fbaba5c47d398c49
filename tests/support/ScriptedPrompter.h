#pragma once

// A Prompter for tests: it plays a script of expected prompts with their
// answers, in order, and fails the running test on any prompt it did not
// expect, on a title or text that differs, and on expectations left unplayed
// when it is destroyed.  Every prompt is also recorded for later assertions.

#include "base/Prompter.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <deque>
#include <optional>

namespace quarn::test {

class ScriptedPrompter : public Prompter
{
public:
    enum class Kind { Message, Input, OpenFiles, SaveFile, Folder, Color, Font };

    struct Record
    {
        Kind kind;
        QString title;
        QString text;      // message text, input prompt, dialog title for file dialogs
        MsgButtons buttons = MsgButtons::Ok;
        MsgIcon icon = MsgIcon::None;
        int defaultButton = 1;
        FileDialogRequest file; // for file dialogs
    };

    ScriptedPrompter() = default;
    ~ScriptedPrompter() override;

    // Expect a message box with exactly this title and text; answer it.
    ScriptedPrompter &expectMessage(const QString &title, const QString &text,
                                    MsgAnswer answer = MsgAnswer::Ok);
    // Same, and check the buttons and icon too.
    ScriptedPrompter &expectMessage(const QString &title, const QString &text, MsgButtons buttons,
                                    MsgIcon icon, MsgAnswer answer);
    // Expect an input box with this prompt; nullopt answers Cancel.
    ScriptedPrompter &expectInput(const QString &prompt, std::optional<QString> answer);
    // Expect an open dialog (any title when title is null); empty list cancels.
    ScriptedPrompter &expectOpenFiles(const QString &title, const QStringList &answer);
    ScriptedPrompter &expectSaveFile(const QString &title, const QString &answer);
    ScriptedPrompter &expectFolder(const QString &title, const QString &answer);
    ScriptedPrompter &expectColor(std::optional<std::uint32_t> answer);
    ScriptedPrompter &expectFont(std::optional<FontChoice> answer);

    MsgAnswer message(const MessageRequest &request) override;
    std::optional<QString> inputBox(const InputRequest &request) override;
    QStringList openFiles(const FileDialogRequest &request) override;
    QString saveFile(const FileDialogRequest &request) override;
    QString chooseFolder(const QString &title, const QString &startFolder) override;
    std::optional<std::uint32_t> chooseColor(std::uint32_t initial) override;
    std::optional<FontChoice> chooseFont(const FontChoice &initial) override;

    const QList<Record> &records() const { return mRecords; }
    bool allPlayed() const { return mScript.empty(); }
    // Forget what is left of the script without failing (for tests that stop early).
    void clear() { mScript.clear(); }

private:
    struct Step
    {
        Step(Kind k, const QString &expectedTitle, const QString &expectedText)
            : kind(k), title(expectedTitle), text(expectedText)
        {
        }
        Kind kind;
        QString title;   // null: not checked
        QString text;
        bool checkButtons = false;
        MsgButtons buttons = MsgButtons::Ok;
        MsgIcon icon = MsgIcon::None;
        MsgAnswer answer = MsgAnswer::Ok;
        std::optional<QString> textAnswer;
        QStringList filesAnswer;
        std::optional<std::uint32_t> colorAnswer;
        std::optional<FontChoice> fontAnswer;
    };

    std::optional<Step> next(Kind kind, const QString &what);

    std::deque<Step> mScript;
    QList<Record> mRecords;
};

} // namespace quarn::test
