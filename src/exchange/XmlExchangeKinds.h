#pragma once

// The three kinds of XML exchange file and everything that differs between
// them: the project table, the root and record elements, the schema file,
// and the words of every message about them.
//
//   kind             table            root                    record
//   line-sink        LinesinkStrings  LinesinkStringFile      LinesinkString
//   inhomogeneity    Inhomogeneities  InhomogeneitiesFile     Inhomogeneity
//   barrier          NoFlowStrings    HorizontalBarriersFile  HorizontalBarrier

#include <QString>
#include <QStringList>

#include <optional>

namespace quarn {

enum class XmlKind { LinesinkStrings, Inhomogeneities, Barriers };

struct XmlKindInfo
{
    XmlKind kind;
    QString table;
    QString root;
    QString record;
    QString schemaFile;
    QString fileExtension;      // "lss.xml"

    // Reading (element reader, field mapper, no-vertices error).
    QString elementReader;      // "ReadLinesinkStringFromXML"
    QString kindWord;           // "linesink string"
    QString noVerticesStart;    // "The linesink string '"
    QString noVerticesEnd;      // "' was not imported because it did not have any vertices!"

    // Importing one file.
    QString fileReader;         // "ReadLinesinkStrings"
    QString notValidEnd;        // " because it was not a valid .lss.xml file!"
    QString openFailure;        // "Could not open the LinesinkString file "
    QString successStart;       // "Linesink string '"
    QString summaryWords;       // " linesink strings in "
    QString noun;               // "linesink string"
    QString article;            // "a"
    QString insertionKind;      // "Linesink string"
    bool closed = false;        // Polygons.Closed of a new element

    // Writing.
    QString fileWriter;         // "WriteLinesinkStrings"
    QString elementWriter;      // "WriteLinesinkStringToXML"
    QString exportDetailStart;  // "Linesink string '"
    QString exportSummaryWords; // " linesink strings to "
    // Columns never written as children (Label is written first, once).
    QStringList passedOver;
};

const XmlKindInfo &xmlKindInfo(XmlKind kind);
// The kind of a project table name ("NoFlowStrings"); nullopt for others.
std::optional<XmlKind> xmlKindOfTable(const QString &table);

} // namespace quarn
