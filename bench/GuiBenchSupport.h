/*
 * Lets drawing benchmarks run unattended: every prompt gets an immediate fixed reply, and the
 * runner sets up Qt before it starts Google Benchmark.
 */
#pragma once

// What the drawing benchmarks share: a Prompter that answers nothing and a
// main that runs them under an offscreen QGuiApplication.

#include "base/Prompter.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace quarn::bench {

class SilentPrompter : public Prompter
{
public:
    // Ok comes back whatever the request holds; the other prompts return an empty value.
    MsgAnswer message(const MessageRequest &) override { return MsgAnswer::Ok; }
    std::optional<QString> inputBox(const InputRequest &) override { return std::nullopt; }
    QStringList openFiles(const FileDialogRequest &) override { return {}; }
    QString saveFile(const FileDialogRequest &) override { return {}; }
    QString chooseFolder(const QString &, const QString &) override { return {}; }
    std::optional<std::uint32_t> chooseColor(std::uint32_t) override { return std::nullopt; }
    std::optional<FontChoice> chooseFont(const FontChoice &) override { return std::nullopt; }
};

inline int runGuiBenchmarks(int argc, char **argv)
{
    // QGuiApplication picks its platform while it is constructed, so the variable must be set
    // before that. A value the caller has set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace quarn::bench
