#pragma once

// The first look at an XML exchange file: the file is streamed through the
// parser, nothing of it kept, and the first value longer than its field is
// found before the file is read whole.  A value of a text field may hold the
// field's size; a value of any other field (numbers, coordinates, units, a
// child no field takes) at most the default text length; the white space
// between elements at most 65,535 characters.  So a file whose label is
// hundreds of megabytes long is refused within the first bytes of that
// label, and nothing larger than a field ever reaches memory, the log or
// the project.
//
// Only the lengths are looked at: a file that is not well formed or declares
// a document type passes here and is refused by the reading that follows,
// which validates it.  Like that reading, this one loads nothing from
// outside the file and expands no entity.

#include <QString>

#include <optional>

class QIODevice;

namespace quarn {

struct TableDef;
struct XmlKindInfo;

struct XmlValueTooLong
{
    int line = 0;  // the line of the element that holds the value
    QString field; // the element's name as the file spells it
    int limit = 0; // the characters the value may hold

    // "Line <n> of <path>: the value of <field> is longer than <limit>
    // characters."
    QString description(const QString &path) const;
};

// Reads input from its current position to the first overlong value (or to
// the end of the document, or its first fault).
std::optional<XmlValueTooLong> findOverlongXmlValue(QIODevice &input, const XmlKindInfo &kind,
                                                    const TableDef &table);

} // namespace quarn
