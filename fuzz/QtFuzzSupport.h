#pragma once

// What the fuzz targets of the program's own readers (results, base maps)
// need of Qt: an application object for fonts, images and painters, started
// once and headless, and a prompter that answers every box, since a reader
// refuses a bad file with a box.

#include "base/Prompter.h"

#include <QImage>
#include <QString>

#include <string>
#include <string_view>

namespace quarn::fuzz {

// Starts the offscreen QGuiApplication and the C number locale once.
void ensureQt();

// Answers every box with its first button and counts the boxes.
class SilentPrompter : public Prompter
{
public:
    MsgAnswer message(const MessageRequest &request) override;
    std::optional<QString> inputBox(const InputRequest &) override { return std::nullopt; }
    QStringList openFiles(const FileDialogRequest &) override { return {}; }
    QString saveFile(const FileDialogRequest &) override { return {}; }
    QString chooseFolder(const QString &, const QString &) override { return {}; }
    std::optional<std::uint32_t> chooseColor(std::uint32_t) override { return std::nullopt; }
    std::optional<FontChoice> chooseFont(const FontChoice &) override { return std::nullopt; }

    int boxes = 0;
};

// "drawn" when a drawing changed the picture, else "nothing drawn": the
// outcome (FuzzInput.h) of a reader that draws.
std::string drawnOrNot(const QImage &before, const QImage &after);

// writeScratchFile (FuzzInput.h) with the path as the program keeps paths.
QString writeScratch(const char *name, std::string_view bytes);

} // namespace quarn::fuzz
