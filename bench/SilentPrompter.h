#pragma once

// A Prompter that answers every prompt with its first choice and shows
// nothing, for benchmarks that drive operations which may ask.

#include "base/Prompter.h"

namespace quarn::bench {

class SilentPrompter : public Prompter
{
public:
    MsgAnswer message(const MessageRequest &) override { return MsgAnswer::Ok; }
    std::optional<QString> inputBox(const InputRequest &) override { return std::nullopt; }
    QStringList openFiles(const FileDialogRequest &) override { return {}; }
    QString saveFile(const FileDialogRequest &) override { return {}; }
    QString chooseFolder(const QString &, const QString &) override { return {}; }
    std::optional<std::uint32_t> chooseColor(std::uint32_t) override { return std::nullopt; }
    std::optional<FontChoice> chooseFont(const FontChoice &) override { return std::nullopt; }
};

} // namespace quarn::bench
