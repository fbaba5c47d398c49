// Writes the scale project (ScaleProject.h) to a new file:
//   scale_project_build <file> [seed]
// The file must not exist yet.

#include "ScaleProject.h"

#include "base/QuarnError.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: scale_project_build <file> [seed]\n");
        return 2;
    }
    bool ok = true;
    const unsigned seed = args.size() == 3 ? args[2].toUInt(&ok) : 64u;
    if (!ok) {
        std::fprintf(stderr, "the seed must be a whole number\n");
        return 2;
    }
    try {
        quarn::bench::buildScaleProject(args[1], seed);
    } catch (const quarn::QuarnError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.description()));
        return 1;
    }
    return 0;
}
