/*
 * Starts one headless Qt application per process, answers prompts without a user, and turns
 * pictures and scratch files into what the targets report or read.
 */
#include "QtFuzzSupport.h"

#include "FuzzInput.h"

#include <QGuiApplication>

#include <clocale>

namespace quarn::fuzz {

void ensureQt()
{
    static QGuiApplication *app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // QGuiApplication keeps references to argc and argv, so they are static and outlive this
        // lambda.
        static int argc = 1;
        static char name[] = "quarn-fuzz";
        static char *argv[] = {name, nullptr};
        auto *created = new QGuiApplication(argc, argv);
        // Qt sets the C locale from the environment; file formats must not follow it.
        std::setlocale(LC_NUMERIC, "C");
        return created;
    }();
    (void)app;
}

MsgAnswer SilentPrompter::message(const MessageRequest &request)
{
    ++boxes;
    switch (request.buttons) {
    case MsgButtons::Ok:
    case MsgButtons::OkCancel: return MsgAnswer::Ok;
    case MsgButtons::AbortRetryIgnore: return MsgAnswer::Abort;
    case MsgButtons::YesNoCancel:
    case MsgButtons::YesNo: return MsgAnswer::Yes;
    // Cancel, not Retry: a caller that loops on Retry would meet the same bytes again and might
    // never end.
    case MsgButtons::RetryCancel: return MsgAnswer::Cancel;
    }
    return MsgAnswer::Ok;
}

std::string drawnOrNot(const QImage &before, const QImage &after)
{
    return before == after ? "nothing drawn" : "drawn";
}

QString writeScratch(const char *name, std::string_view bytes)
{
    return QString::fromStdString(writeScratchFile(name, bytes).string());
}

} // namespace quarn::fuzz
