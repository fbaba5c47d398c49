/*
 * Supplies, for each kind of exchange file, one record of names, message fragments and flags, so
 * that code working on the files can take the differences from data instead of branching on the
 * kind. Three private builders fill the records; xmlKindInfo runs them on its first call and keeps
 * the results, and xmlKindOfTable searches the same records through it. The records are constant
 * once built, so callers share them by reference and none is built twice.
 */
#include "exchange/XmlExchangeKinds.h"

namespace quarn {

namespace {

// The fragments carry their own spaces and quotation marks, because messages are made by plain
// concatenation around a name or path. A changed space or quote here shows directly in the
// message.
XmlKindInfo linesinkInfo()
{
    XmlKindInfo k;
    k.kind = XmlKind::LinesinkStrings;
    k.table = QStringLiteral("LinesinkStrings");
    k.root = QStringLiteral("LinesinkStringFile");
    k.record = QStringLiteral("LinesinkString");
    k.schemaFile = QStringLiteral("LSS_XML_File_Format.xsd");
    k.fileExtension = QStringLiteral("lss.xml");
    k.elementReader = QStringLiteral("ReadLinesinkStringFromXML");
    k.kindWord = QStringLiteral("linesink string");
    // With the label Creek the two halves join to "The linesink string 'Creek' was not imported
    // because it did not have any vertices!".
    k.noVerticesStart = QStringLiteral("The linesink string '");
    k.noVerticesEnd = QStringLiteral("' was not imported because it did not have any vertices!");
    k.fileReader = QStringLiteral("ReadLinesinkStrings");
    k.notValidEnd = QStringLiteral(" because it was not a valid .lss.xml file!");
    k.openFailure = QStringLiteral("Could not open the LinesinkString file ");
    k.successStart = QStringLiteral("Linesink string '");
    k.summaryWords = QStringLiteral(" linesink strings in ");
    k.noun = QStringLiteral("linesink string");
    k.article = QStringLiteral("a");
    k.insertionKind = QStringLiteral("Linesink string");
    // The one kind whose new elements are open lines; the other two builders set true.
    k.closed = false;
    k.fileWriter = QStringLiteral("WriteLinesinkStrings");
    k.elementWriter = QStringLiteral("WriteLinesinkStringToXML");
    k.exportDetailStart = QStringLiteral("Linesink string '");
    k.exportSummaryWords = QStringLiteral(" linesink strings to ");
    // The two routing keys are listed only for this kind. importField refuses the same two names
    // on reading, so they pass neither way.
    k.passedOver = {QStringLiteral("PID"), QStringLiteral("Label"), QStringLiteral("RoutePID"),
                    QStringLiteral("RouteVID")};
    return k;
}

XmlKindInfo inhomogeneityInfo()
{
    XmlKindInfo k;
    k.kind = XmlKind::Inhomogeneities;
    k.table = QStringLiteral("Inhomogeneities");
    k.root = QStringLiteral("InhomogeneitiesFile");
    k.record = QStringLiteral("Inhomogeneity");
    k.schemaFile = QStringLiteral("INH_XML_File_Format.xsd");
    k.fileExtension = QStringLiteral("inh.xml");
    k.elementReader = QStringLiteral("ReadInhomogeneitiesFromXML");
    k.kindWord = QStringLiteral("inhomogeneity");
    k.noVerticesStart = QStringLiteral("The inhomogeneity '");
    k.noVerticesEnd = QStringLiteral("'was not imported because it did not have any vertices!");
    k.fileReader = QStringLiteral("ReadInhomogeneities");
    k.notValidEnd = QStringLiteral(" because it was not a valid .INH.XML file!");
    k.openFailure = QStringLiteral("Could not open the Inhomogeneities file ");
    k.successStart = QStringLiteral("Inhomogeneity '");
    k.summaryWords = QStringLiteral(" inhomogeneities in ");
    k.noun = QStringLiteral("inhomogeneity");
    k.article = QStringLiteral("an");
    k.insertionKind = QStringLiteral("Inhomogeneity");
    k.closed = true;
    k.fileWriter = QStringLiteral("WriteInhomogeneities");
    k.elementWriter = QStringLiteral("WriteInhomogeneityToXML");
    k.exportDetailStart = QStringLiteral("Inhomogeneity '");
    k.exportSummaryWords = QStringLiteral(" inhomogeneities to ");
    k.passedOver = {QStringLiteral("PID"), QStringLiteral("Label")};
    return k;
}

XmlKindInfo barrierInfo()
{
    XmlKindInfo k;
    k.kind = XmlKind::Barriers;
    // This table name does not resemble the kind's name, so a table has to be turned into a kind
    // by xmlKindOfTable, not by comparing words.
    k.table = QStringLiteral("NoFlowStrings");
    k.root = QStringLiteral("HorizontalBarriersFile");
    k.record = QStringLiteral("HorizontalBarrier");
    k.schemaFile = QStringLiteral("BRR_XML_File_Format.xsd");
    k.fileExtension = QStringLiteral("brr.xml");
    k.elementReader = QStringLiteral("ReadBarriersFromXML");
    k.kindWord = QStringLiteral("horizontal barrier");
    k.noVerticesStart = QStringLiteral("The horizontal barrier '");
    k.noVerticesEnd = QStringLiteral("'was not imported because it did not have any vertices!");
    k.fileReader = QStringLiteral("ReadBarriers");
    k.notValidEnd = QStringLiteral(" because it was not a valid .BRR.XML file!");
    k.openFailure = QStringLiteral("Could not open the Barriers file ");
    k.successStart = QStringLiteral("Horizontal Barrier '");
    k.summaryWords = QStringLiteral(" horizontal barriers in ");
    k.noun = QStringLiteral("horizontal barrier");
    k.article = QStringLiteral("a");
    k.insertionKind = QStringLiteral("Horizontal Barrier");
    k.closed = true;
    k.fileWriter = QStringLiteral("WriteBarriers");
    k.elementWriter = QStringLiteral("WriteBarrierToXML");
    k.exportDetailStart = QStringLiteral("Horizontal barrier '");
    k.exportSummaryWords = QStringLiteral(" horizontal barriers to ");
    k.passedOver = {QStringLiteral("PID"), QStringLiteral("Label")};
    return k;
}

} // namespace

const XmlKindInfo &xmlKindInfo(XmlKind kind)
{
    // Function-local statics are initialised once, on the first call, even when several threads
    // arrive together. The returned references therefore stay valid until the program ends.
    static const XmlKindInfo linesinks = linesinkInfo();
    static const XmlKindInfo inhomogeneities = inhomogeneityInfo();
    static const XmlKindInfo barriers = barrierInfo();
    switch (kind) {
    case XmlKind::LinesinkStrings: return linesinks;
    case XmlKind::Inhomogeneities: return inhomogeneities;
    // Barriers leave the switch for the final return, which gives every path a result. A new kind
    // needs its own static and case, or it would be handed the barrier record.
    case XmlKind::Barriers: break;
    }
    return barriers;
}

std::optional<XmlKind> xmlKindOfTable(const QString &table)
{
    // The comparison is exact and case-sensitive, so "NoFlowStrings" gives Barriers while
    // "noflowstrings" gives no kind. A new kind must be added to this list as well to be found.
    for (XmlKind kind : {XmlKind::LinesinkStrings, XmlKind::Inhomogeneities, XmlKind::Barriers})
        if (xmlKindInfo(kind).table == table)
            return kind;
    return std::nullopt;
}

} // namespace quarn
