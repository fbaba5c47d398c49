/*
 * Finds the built-in help page for a window. A caption is reduced to its bare name, matched to a
 * topic number, and the number is then turned into a page address; both steps search the same
 * fixed table. A window can also be looked up by class name, which is checked against the anchors
 * of the windows page itself. A topic number without a row or page of its own ends at the manual,
 * while an unknown caption gives no topic, leaving the choice to the caller.
 */
#include "platform/HelpTopics.h"

#include <QFile>
#include <QRegularExpression>

#include <vector>

namespace quarn {

namespace {

// Rows with an empty caption can be reached only by number.
struct TopicRow
{
    const char *caption; // the caption's name; empty for a topic its caller sets
    int topic;
    const char *entry; // "page.html#anchor"
};

// The topics of the windows and their entries.  The manual, the tutorial and
// the named lines and polygons keep their established numbers (10, 10300,
// 10500, 10583, 11003, 120015); the dialogs' own topics follow from 20001.
const std::vector<TopicRow> &rows()
{
    // Searches take the first match from the top, so a repeated caption or number would hide the
    // later row. A caption must be spelled as captionName leaves it: no outer spaces, no final
    // colon and no F1 hint, or it will not match. Several topics may share one entry.
    static const std::vector<TopicRow> table = {
        {"Project Settings", 20001, "windows.html#ProjectSettings"},
        {"New Database Wizard", 20002, "windows.html#NewDatabaseWizard"},
        {"Change Units", 20003, "windows.html#ChangeUnits"},
        {"PDF Help Files", 20004, "windows.html#PdfHelpFiles"},
        {"Model Settings", 20010, "windows.html#ModelSettings"},
        {"Continue to Solve", 20011, "windows.html#ContinueToSolve"},
        {"Surface Water relaxation", 20012, "windows.html#SolverTables"},
        {"Solver Convergence", 20013, "windows.html#SolverTables"},
        {"Recommended # Iterations", 20014, "windows.html#RecommendedIterations"},
        {"Valid Solution Present... Resolve?", 20015, "windows.html#ValidSolutionPresent"},
        {"Instant Inspector Settings", 20016, "windows.html#InstantInspectorSettings"},
        {"Solver Integrity Check", 20017, "windows.html#SolverIntegrityCheck"},
        {"GUI Options", 20020, "windows.html#GuiOptions"},
        {"Page Setup", 20021, "windows.html#PageSetup"},
        {"Saved Windows", 20022, "windows.html#SavedWindows"},
        {"Select Area", 20023, "windows.html#SelectArea"},
        {"Selected Window", 20024, "windows.html#SelectArea"},
        {"Well Properties", 20030, "elements.html#WellProperties"},
        {"Linesink String Properties", 20031, "elements.html#LinesinkStringProperties"},
        {"Barrier Properties", 20032, "elements.html#BarrierProperties"},
        {"Inhomogeneity Properties", 20033, "elements.html#InhomogeneityProperties"},
        {"Lake Properties", 20034, "elements.html#LakeProperties"},
        {"Test Point Properties", 20035, "elements.html#TestPointProperties"},
        {"Particle Properties", 20036, "elements.html#ParticleProperties"},
        {"Text Label Properties", 20037, "elements.html#TextLabelProperties"},
        {"Uniform Flow Properties", 20038, "elements.html#UniformFlowProperties"},
        {"", 10583, "elements.html#NamedLinesAndPolygons"},
        {"", 11003, "elements.html#NamedLinesAndPolygons"},
        {"", 120015, "elements.html#NamedLinesAndPolygons"},
        {"QUARN Computational Results Viewer", 20040, "windows.html#ResultsViewer"},
        {"Results Overlay Selections", 20041, "windows.html#ResultsOverlay"},
        {"Head Calibration Statistics", 20042, "windows.html#CalibrationStatistics"},
        {"Line-sink Information", 20043, "windows.html#LineSinkInformation"},
        {"Search", 20044, "windows.html#Search"},
        {"Graphics Menu", 20050, "windows.html#GraphicsMenu"},
        {"Group of BBM Maps", 20051, "windows.html#BbmGroup"},
        {"Shapefile Properties", 20052, "windows.html#ShapefileProperties"},
        {"Processing and Copying Maps", 20053, "windows.html#BaseMapBrowser"},
        {"QUARN BaseMap Browser", 20054, "windows.html#BaseMapBrowser"},
        {"DXF Options", 20055, "windows.html#DxfOptions"},
        {"Reproject Maps", 20056, "windows.html#ReprojectMaps"},
        {"QUARN Database Viewer", 20060, "windows.html#DatabaseViewer"},
        {"Export to Shapefile", 20070, "windows.html#ExportShapefile"},
        {"Export Vector File", 20071, "windows.html#ExportVectorFile"},
        {"Implement Scenarios", 20080, "files.html#Scenarios"},
        {"PEST: Parameter Estimation", 20081, "files.html#Estimation"},
        {"UCODE: Computer Code for Universal Inverse Modeling", 20082, "files.html#Estimation"},
        {"Number of Iterations", 20083, "files.html#Estimation"},
        {"PEST Weight for Test Points", 20084, "files.html#Weights"},
        {"UCODE Weight for Test Points", 20085, "files.html#Weights"},
        {"MODFLOW Extract", 20090, "files.html#ModflowExtract"},
        {"Edit Cell", 20091, "files.html#ModflowCoupling"},
        {"Leakage from MODFLOW", 20092, "files.html#ModflowCoupling"},
    };
    return table;
}

QString pageAddress(const char *entry)
{
    // "windows.html#Search" becomes "qrc:/help/windows.html#Search".
    return QStringLiteral("qrc:/help/") + QString::fromLatin1(entry);
}

} // namespace

QString captionName(const QString &caption)
{
    // The name ends at the first run of two or more spaces or at "(F1", whichever comes first.
    // "Page Setup (F1)" has a single space, so it is cut at the bracket and the trim removes the
    // space left over. A caption that starts with two spaces gives an empty name.
    static const QRegularExpression end(QStringLiteral("( {2,}|\\(\\s*F1)"));
    const QRegularExpressionMatch m = end.match(caption);
    QString name = m.hasMatch() ? caption.left(m.capturedStart()) : caption;
    name = name.trimmed();
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    // Trimmed again because a space may stand before the colon: "Search :" becomes "Search " and
    // then "Search".
    return name.trimmed();
}

std::optional<int> helpTopicOfCaption(const QString &caption)
{
    const QString name = captionName(caption);
    // Without this test an empty name would equal the first row with an empty caption and return
    // 10583.
    if (name.isEmpty())
        return std::nullopt;
    // The comparison is exact, case included.
    for (const TopicRow &row : rows())
        if (name == QLatin1String(row.caption))
            return row.topic;
    return std::nullopt;
}

QString helpPageForTopic(int topic)
{
    // These two topics have no row in the table and open a whole page without an anchor.
    switch (topic) {
    case 10500: return QStringLiteral("qrc:/help/modeling.html");
    case 10300: return QStringLiteral("qrc:/help/tutorial.html");
    default: break;
    }
    for (const TopicRow &row : rows())
        if (row.topic == topic)
            return pageAddress(row.entry);
    // Topic 10 has no row either and arrives here, together with numbers nobody defined.
    return QStringLiteral("qrc:/help/manual.html");
}

QStringList helpEntries()
{
    QStringList entries;
    // Topics that share an entry list it once, at its first place in the table: 20012 and 20013
    // give one SolverTables address. The whole pages named in helpPageForTopic are not in the
    // list.
    for (const TopicRow &row : rows())
        if (!entries.contains(pageAddress(row.entry)))
            entries << pageAddress(row.entry);
    return entries;
}

QString helpPageForWindow(const QString &className)
{
    // Drops any namespace: in "quarn::PageSetup" the last colon is at 6, so the name is taken from
    // 7.
    const int colon = className.lastIndexOf(QLatin1Char(':'));
    const QString name = colon < 0 ? className : className.mid(colon + 1);
    // QFile reads the resource under ":/", while the address handed out uses the "qrc:/" form. The
    // text searched for includes the closing quote, so "Select" does not match the anchor
    // "SelectArea". An empty name, a page that cannot be opened or a missing anchor all lead to
    // the manual.
    QFile page(QStringLiteral(":/help/windows.html"));
    if (!name.isEmpty() && page.open(QIODevice::ReadOnly)
        && page.readAll().contains(QStringLiteral("<a name=\"%1\">").arg(name).toLatin1()))
        return QStringLiteral("qrc:/help/windows.html#") + name;
    return helpPageForTopic(10);
}

} // namespace quarn
