#include "platform/HelpTopics.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace quarn {

namespace {

// The topics of the windows' help pages.  The manual, the tutorial and the
// named lines and polygons keep their established numbers (10, 10300, 10500,
// 10583, 11003, 120015); the dialogs' own pages follow from 20001.
const QHash<QString, int> &topics()
{
    static const QHash<QString, int> table = {
        {QStringLiteral("Project Settings"), 20001},
        {QStringLiteral("New Database Wizard"), 20002},
        {QStringLiteral("Change Units"), 20003},
        {QStringLiteral("PDF Help Files"), 20004},
        {QStringLiteral("Model Settings"), 20010},
        {QStringLiteral("Continue to Solve"), 20011},
        {QStringLiteral("Surface Water relaxation"), 20012},
        {QStringLiteral("Solver Convergence"), 20013},
        {QStringLiteral("Recommended # Iterations"), 20014},
        {QStringLiteral("Valid Solution Present... Resolve?"), 20015},
        {QStringLiteral("Instant Inspector Settings"), 20016},
        {QStringLiteral("Solver Integrity Check"), 20017},
        {QStringLiteral("GUI Options"), 20020},
        {QStringLiteral("Page Setup"), 20021},
        {QStringLiteral("Saved Windows"), 20022},
        {QStringLiteral("Select Area"), 20023},
        {QStringLiteral("Selected Window"), 20024},
        {QStringLiteral("Well Properties"), 20030},
        {QStringLiteral("Linesink String Properties"), 20031},
        {QStringLiteral("Barrier Properties"), 20032},
        {QStringLiteral("Inhomogeneity Properties"), 20033},
        {QStringLiteral("Lake Properties"), 20034},
        {QStringLiteral("Test Point Properties"), 20035},
        {QStringLiteral("Particle Properties"), 20036},
        {QStringLiteral("Text Label Properties"), 20037},
        {QStringLiteral("Uniform Flow Properties"), 20038},
        {QStringLiteral("QUARN Computational Results Viewer"), 20040},
        {QStringLiteral("Results Overlay Selections"), 20041},
        {QStringLiteral("Head Calibration Statistics"), 20042},
        {QStringLiteral("Line-sink Information"), 20043},
        {QStringLiteral("Search"), 20044},
        {QStringLiteral("Graphics Menu"), 20050},
        {QStringLiteral("Group of BBM Maps"), 20051},
        {QStringLiteral("Shapefile Properties"), 20052},
        {QStringLiteral("QUARN Database Viewer"), 20060},
    };
    return table;
}

} // namespace

QString captionName(const QString &caption)
{
    static const QRegularExpression end(QStringLiteral("( {2,}|\\(\\s*F1)"));
    const QRegularExpressionMatch m = end.match(caption);
    QString name = m.hasMatch() ? caption.left(m.capturedStart()) : caption;
    name = name.trimmed();
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name.trimmed();
}

std::optional<int> helpTopicOfCaption(const QString &caption)
{
    const auto it = topics().constFind(captionName(caption));
    if (it == topics().constEnd())
        return std::nullopt;
    return *it;
}

QString helpPageForTopic(int topic)
{
    switch (topic) {
    case 10500: return QStringLiteral("qrc:/help/modeling.html");
    case 10300: return QStringLiteral("qrc:/help/tutorial.html");
    default: return QStringLiteral("qrc:/help/manual.html");
    }
}

QString helpPageForWindow(const QString &className)
{
    const int colon = className.lastIndexOf(QLatin1Char(':'));
    const QString name = colon < 0 ? className : className.mid(colon + 1);
    QFile page(QStringLiteral(":/help/windows.html"));
    if (!name.isEmpty() && page.open(QIODevice::ReadOnly)
        && page.readAll().contains(QStringLiteral("<a name=\"%1\">").arg(name).toLatin1()))
        return QStringLiteral("qrc:/help/windows.html#") + name;
    return helpPageForTopic(10);
}

} // namespace quarn
