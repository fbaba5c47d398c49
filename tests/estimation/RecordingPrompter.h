#pragma once

// A Prompter that records every box ("title|text") and gives each the
// answer next in its list (OK when the list is empty): for boxes whose text
// holds a description of the system's own (a file error, a process that
// could not start), which a test checks by its beginning.

#include "base/Prompter.h"

#include <QList>
#include <QStringList>

namespace quarn::test {

class RecordingPrompter : public Prompter
{
public:
    MsgAnswer message(const MessageRequest &request) override
    {
        texts << request.title + QLatin1Char('|') + request.text;
        return answers.isEmpty() ? MsgAnswer::Ok : answers.takeFirst();
    }
    std::optional<QString> inputBox(const InputRequest &) override { return std::nullopt; }
    QStringList openFiles(const FileDialogRequest &) override { return {}; }
    QString saveFile(const FileDialogRequest &) override { return {}; }
    QString chooseFolder(const QString &, const QString &) override { return {}; }
    std::optional<std::uint32_t> chooseColor(std::uint32_t) override { return std::nullopt; }
    std::optional<FontChoice> chooseFont(const FontChoice &) override { return std::nullopt; }

    QStringList texts;
    QList<MsgAnswer> answers;
};

} // namespace quarn::test
