/*
 * Queues the prompts a test expects at the back of mScript and takes them from the front as the
 * code under test asks for them. Each prompt method first appends to mRecords, then calls next()
 * for its step, compares what that step holds and returns the prepared answer. Where next() yields
 * no step, the method returns a cancelling or empty result, so the caller carries on while the
 * test is already marked failed. Expectations must therefore be queued before the prompt they
 * answer, in the order the prompts will come.
 */
#include "ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace quarn::test {

namespace {

const char *kindName(ScriptedPrompter::Kind kind)
{
    switch (kind) {
    case ScriptedPrompter::Kind::Message: return "message box";
    case ScriptedPrompter::Kind::Input: return "input box";
    case ScriptedPrompter::Kind::OpenFiles: return "open dialog";
    case ScriptedPrompter::Kind::SaveFile: return "save dialog";
    case ScriptedPrompter::Kind::Folder: return "folder dialog";
    case ScriptedPrompter::Kind::Color: return "colour dialog";
    case ScriptedPrompter::Kind::Font: return "font dialog";
    }
    // Reached only for a value outside the enumerators, since the switch has no default.
    return "prompt";
}

// Carriage returns are shown escaped so that a failing assertion is readable.
std::string visible(const QString &text)
{
    QString shown = text;
    // A text of "a", CR, LF, "b" comes out on one line as a\r\nb, with the backslashes spelled
    // out.
    shown.replace(QLatin1Char('\r'), QLatin1String("\\r")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return shown.toStdString();
}

} // namespace

ScriptedPrompter::~ScriptedPrompter()
{
    // One failure is reported per leftover step, so a test that stops early has to call clear()
    // first.
    for (const Step &step : mScript)
        ADD_FAILURE() << "expected " << kindName(step.kind) << " never came: title \""
                      << visible(step.title) << "\", text \"" << visible(step.text) << "\"";
}

ScriptedPrompter &ScriptedPrompter::expectMessage(const QString &title, const QString &text,
                                                  MsgAnswer answer)
{
    // checkButtons stays false here, so message() compares only the title and text.
    Step step{Kind::Message, title, text};
    step.answer = answer;
    mScript.push_back(step);
    return *this;
}

ScriptedPrompter &ScriptedPrompter::expectMessage(const QString &title, const QString &text,
                                                  MsgButtons buttons, MsgIcon icon,
                                                  MsgAnswer answer)
{
    Step step{Kind::Message, title, text};
    step.checkButtons = true;
    step.buttons = buttons;
    step.icon = icon;
    step.answer = answer;
    mScript.push_back(step);
    return *this;
}

ScriptedPrompter &ScriptedPrompter::expectInput(const QString &prompt, std::optional<QString> answer)
{
    // The prompt goes in the text field and the title stays null; inputBox() compares the text
    // alone.
    Step step{Kind::Input, QString(), prompt};
    step.textAnswer = std::move(answer);
    mScript.push_back(step);
    return *this;
}

ScriptedPrompter &ScriptedPrompter::expectOpenFiles(const QString &title, const QStringList &answer)
{
    Step step{Kind::OpenFiles, title, QString()};
    step.filesAnswer = answer;
    mScript.push_back(step);
    return *this;
}

ScriptedPrompter &ScriptedPrompter::expectSaveFile(const QString &title, const QString &answer)
{
    Step step{Kind::SaveFile, title, QString()};
    step.textAnswer = answer;
    mScript.push_back(step);
    return *this;
}

ScriptedPrompter &ScriptedPrompter::expectFolder(const QString &title, const QString &answer)
{
    Step step{Kind::Folder, title, QString()};
    step.textAnswer = answer;
    mScript.push_back(step);
    return *this;
}

ScriptedPrompter &ScriptedPrompter::expectColor(std::optional<std::uint32_t> answer)
{
    Step step{Kind::Color, QString(), QString()};
    step.colorAnswer = answer;
    mScript.push_back(step);
    return *this;
}

ScriptedPrompter &ScriptedPrompter::expectFont(std::optional<FontChoice> answer)
{
    Step step{Kind::Font, QString(), QString()};
    step.fontAnswer = std::move(answer);
    mScript.push_back(step);
    return *this;
}

// Takes the front step if it is of the wanted kind; otherwise it fails the test and returns
// nullopt. The argument what only describes the actual prompt in the failure message and is not
// compared here.
std::optional<ScriptedPrompter::Step> ScriptedPrompter::next(Kind kind, const QString &what)
{
    if (mScript.empty()) {
        ADD_FAILURE() << "unexpected " << kindName(kind) << ": \"" << visible(what) << "\"";
        return std::nullopt;
    }
    // Copied before the pop, which destroys the element in the deque.
    Step step = mScript.front();
    mScript.pop_front();
    // The step is already removed at this point, so a prompt of the wrong kind uses up an
    // expectation. With Input then Message queued, a message box arriving first consumes the Input
    // step, and the next prompt is matched against Message.
    if (step.kind != kind) {
        ADD_FAILURE() << "expected " << kindName(step.kind) << " \"" << visible(step.text)
                      << "\" but got " << kindName(kind) << " \"" << visible(what) << "\"";
        return std::nullopt;
    }
    return step;
}

MsgAnswer ScriptedPrompter::message(const MessageRequest &request)
{
    // Recorded before the script is consulted, so records() also holds prompts that nobody
    // expected.
    mRecords.append(Record{Kind::Message, request.title, request.text, request.buttons, request.icon,
                           request.defaultButton, {}});
    const auto step = next(Kind::Message, request.text);
    if (!step)
        return MsgAnswer::Cancel;
    // EXPECT rather than ASSERT: a mismatch is noted but the method goes on to return the scripted
    // answer. Unlike the file dialogs, a null title is compared too, as an empty one.
    EXPECT_EQ(visible(step->title), visible(request.title)) << "title of \"" << visible(request.text) << "\"";
    EXPECT_EQ(visible(step->text), visible(request.text));
    if (step->checkButtons) {
        // The casts let the values be compared and printed as plain integers.
        EXPECT_EQ(int(step->buttons), int(request.buttons)) << "buttons of \"" << visible(request.text) << "\"";
        EXPECT_EQ(int(step->icon), int(request.icon)) << "icon of \"" << visible(request.text) << "\"";
    }
    return step->answer;
}

std::optional<QString> ScriptedPrompter::inputBox(const InputRequest &request)
{
    mRecords.append(Record{Kind::Input, request.title, request.prompt, MsgButtons::OkCancel,
                           MsgIcon::None, 1, {}});
    const auto step = next(Kind::Input, request.prompt);
    if (!step)
        return std::nullopt;
    EXPECT_EQ(visible(step->text), visible(request.prompt));
    return step->textAnswer;
}

QStringList ScriptedPrompter::openFiles(const FileDialogRequest &request)
{
    mRecords.append(Record{Kind::OpenFiles, request.title, request.title, MsgButtons::OkCancel,
                           MsgIcon::None, 1, request});
    const auto step = next(Kind::OpenFiles, request.title);
    if (!step)
        return {};
    // isNull, not isEmpty: a null title skips the check, while an empty but non-null one demands
    // an empty title.
    if (!step->title.isNull()) {
        EXPECT_EQ(visible(step->title), visible(request.title));
    }
    return step->filesAnswer;
}

QString ScriptedPrompter::saveFile(const FileDialogRequest &request)
{
    mRecords.append(Record{Kind::SaveFile, request.title, request.title, MsgButtons::OkCancel,
                           MsgIcon::None, 1, request});
    const auto step = next(Kind::SaveFile, request.title);
    if (!step)
        return {};
    if (!step->title.isNull()) {
        EXPECT_EQ(visible(step->title), visible(request.title));
    }
    // An empty answer and a missing one both reach the caller as an empty string.
    return step->textAnswer.value_or(QString());
}

QString ScriptedPrompter::chooseFolder(const QString &title, const QString &startFolder)
{
    // The folder prompt has no request of its own, so one is built to keep the start folder in the
    // record.
    FileDialogRequest request;
    request.title = title;
    request.startFolder = startFolder;
    mRecords.append(Record{Kind::Folder, title, title, MsgButtons::OkCancel, MsgIcon::None, 1, request});
    const auto step = next(Kind::Folder, title);
    if (!step)
        return {};
    if (!step->title.isNull()) {
        EXPECT_EQ(visible(step->title), visible(title));
    }
    return step->textAnswer.value_or(QString());
}

std::optional<std::uint32_t> ScriptedPrompter::chooseColor(std::uint32_t initial)
{
    // The initial colour is recorded as decimal text, so 255 becomes "255"; it is never checked
    // against the step.
    mRecords.append(Record{Kind::Color, QString(), QString::number(initial), MsgButtons::OkCancel,
                           MsgIcon::None, 1, {}});
    const auto step = next(Kind::Color, QString::number(initial));
    // nullopt comes back both for a scripted cancel and for a failed match; only the latter fails
    // the test.
    return step ? step->colorAnswer : std::nullopt;
}

std::optional<FontChoice> ScriptedPrompter::chooseFont(const FontChoice &initial)
{
    // Only the name of the initial font is kept in the record.
    mRecords.append(Record{Kind::Font, QString(), initial.name, MsgButtons::OkCancel, MsgIcon::None,
                           1, {}});
    const auto step = next(Kind::Font, initial.name);
    return step ? step->fontAnswer : std::nullopt;
}

} // namespace quarn::test
