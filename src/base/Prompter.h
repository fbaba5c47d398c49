#pragma once

// The one way the program asks its user anything.  Core operations receive a
// Prompter and never touch a widget; the GUI implements it with Qt dialogs and
// tests implement it with a script of expected prompts and answers, so every
// title and text the user would read is part of what the tests assert.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace quarn {

// Button sets and answers keep the classic message-box numbering, since stored
// flags and several operations compare answers by number.
enum class MsgButtons { Ok = 0, OkCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
enum class MsgIcon { None = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
enum class MsgAnswer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageRequest
{
    QString title;        // empty: the program's default title, "QUARN"
    QString text;         // lines separated by "\r" unless a caller says otherwise
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    int defaultButton = 1; // 1, 2 or 3: which button of the set has the focus
};

struct InputRequest
{
    QString prompt;
    QString title;
    QString defaultText;
};

// One file dialog.  The filter uses the "Description|*.a;*.b|Other|*.c" form that
// the program's callers are written with; implementations translate it.
struct FileDialogRequest
{
    QString title;
    QString startFolder;   // ends in "/" or is empty
    QString fileName;      // proposed name
    QString filter;
    int filterIndex = 1;   // 1-based, like the filter's pairs
    QString defaultExtension; // without the dot
    bool multiple = false;
    bool overwritePrompt = true; // save dialogs only
    // Open dialogs: the dialog refuses a typed name of no file itself; false
    // hands such a name on, for the caller's own box.
    bool mustExist = true;
};

struct FontChoice
{
    QString name;
    double size = 8.25;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
};

class Prompter
{
public:
    virtual ~Prompter() = default;

    virtual MsgAnswer message(const MessageRequest &request) = 0;
    // nullopt: the user cancelled.
    virtual std::optional<QString> inputBox(const InputRequest &request) = 0;
    // Full paths of the chosen files; empty: the user cancelled.
    virtual QStringList openFiles(const FileDialogRequest &request) = 0;
    // Full path of the chosen file; empty: the user cancelled.
    virtual QString saveFile(const FileDialogRequest &request) = 0;
    // Chosen folder ending in "/"; empty: the user cancelled.
    virtual QString chooseFolder(const QString &title, const QString &startFolder) = 0;
    // Colours are COLORREF values (0x00BBGGRR) as the project database stores them.
    virtual std::optional<std::uint32_t> chooseColor(std::uint32_t initial) = 0;
    virtual std::optional<FontChoice> chooseFont(const FontChoice &initial) = 0;

    // Shorthand for the common case.
    MsgAnswer message(const QString &text, MsgButtons buttons = MsgButtons::Ok,
                      MsgIcon icon = MsgIcon::None, const QString &title = QString(),
                      int defaultButton = 1)
    {
        return message(MessageRequest{title, text, buttons, icon, defaultButton});
    }
    QString openFile(const FileDialogRequest &request)
    {
        const QStringList files = openFiles(request);
        return files.isEmpty() ? QString() : files.first();
    }
};

// The title a message box shows when its caller gives none.
inline QString defaultMessageTitle() { return QStringLiteral("QUARN"); }

} // namespace quarn
