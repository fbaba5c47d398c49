#pragma once

// Writing the XML exchange files of line-sink strings, inhomogeneities and
// horizontal barriers.  The files are written as text, since their layout is
// fixed to the character (tabs, CR LF, an empty line before each element)
// and no XML serialiser reproduces it:
//
//     <?xml version="1.0"?>
//     <HorizontalBarriersFile version="1">
//     	<ComputationalUnits>Meters</ComputationalUnits>
//     	<BasemapUnits>Meters</BasemapUnits>
//
//     	<HorizontalBarrier>
//     		<Label>B1</Label>
//     		<HydCond>0.5</HydCond>
//     		...
//     		<Vertices>
//     			<Vertex>
//     				<X> 512345.678</X>
//     				<Y>-1234.5</Y>
//     			</Vertex>
//     		</Vertices>
//     	</HorizontalBarrier>
//     </HorizontalBarriersFile>
//
// Field values: Yes/No "true"/"false", whole numbers in decimal, doubles in
// the general number form with "." whatever the locale, texts escaped;
// coordinates in the sign-position form (" .25", "-.25").  Only the elements
// that lie in a hydrologic-unit domain are written, and a file only when at
// least one is.

#include "exchange/XmlExchangeKinds.h"

#include <QString>
#include <QVariant>

#include <cstdint>

namespace quarn {

class Database;
class ExchangeLog;
class Prompter;
enum class FieldType;

// Text escaped for XML character data ("&", "<", ">" and a carriage return,
// which a parser would otherwise turn into a line feed).  A character that
// XML 1.0 cannot hold at all is a failure (QuarnError 5).
QString xmlText(const QString &text);
// A column's value as the file writes it; Null is QuarnError 94.
QString xmlFieldValue(const QVariant &value, FieldType type);

// The block of one element (from the CR LF CR LF before its start tag to its
// end tag); empty when no row has that PID.  Throws on a failure.
QString exchangeElementText(Database &db, const XmlKindInfo &kind, std::int32_t pid);

// WriteLinesinkStrings, WriteInhomogeneities, WriteBarriers: writes the
// qualifying elements of the kind to folder + fileName; the number written,
// 0 when no file was saved.  An element counts, and gets its log line, only
// once the file holding it is saved: a failure (its box shown) returns 0,
// logs no element as exported and sets *failed.
int writeExchangeFile(Database &db, Prompter &prompter, ExchangeLog &log, XmlKind kind, const QString &folder,
                      const QString &fileName, bool *failed = nullptr);

} // namespace quarn
