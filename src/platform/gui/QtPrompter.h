#pragma once

// The Prompter of the running program: Qt's message box, input dialog and the
// file, colour and font dialogs, each modal over the parent window.  The
// translations (button sets, filters, colours, fonts) live in
// platform/PromptMapping.h so they can be checked without a screen.

#include "base/Prompter.h"

class QWidget;

namespace quarn {

class QtPrompter : public Prompter
{
public:
    explicit QtPrompter(QWidget *parent = nullptr) : mParent(parent) {}
    void setParent(QWidget *parent) { mParent = parent; }

    using Prompter::message;
    MsgAnswer message(const MessageRequest &request) override;
    std::optional<QString> inputBox(const InputRequest &request) override;
    QStringList openFiles(const FileDialogRequest &request) override;
    QString saveFile(const FileDialogRequest &request) override;
    QString chooseFolder(const QString &title, const QString &startFolder) override;
    std::optional<std::uint32_t> chooseColor(std::uint32_t initial) override;
    std::optional<FontChoice> chooseFont(const FontChoice &initial) override;

private:
    QWidget *mParent;
};

} // namespace quarn
