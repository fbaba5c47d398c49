#pragma once

// The text files of point elements, one element per line: wells (.wl), test
// points (.tp) and text labels (.tx).  The readers are lenient (comma or
// blank separated, chosen by the first line; numbers read leniently, a field
// without a number reads as 0); the writer always writes one fixed,
// comma-separated form that the readers accept.
//
//   .wl  X, Y, head or discharge, radius, label [, screen top, screen bottom]
//   .tp  X, Y, observed head, label...           (short form: a piezometer)
//        X, Y, observed head, stream flow, type, label...   (typed form)
//   .tx  X, Y, label type, text...

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>

namespace quarn {

enum class PointFileKind { Labels, Wells, TestPoints };

// The fields a line of the kind needs at least: 5 for wells, else 4.
int requiredFieldCount(PointFileKind kind);

// The file's delimiter from its first line: "," when splitting at commas
// gives at least n fields, else " " when splitting at blanks does; nullopt
// when neither does (the file is refused).
std::optional<QChar> chooseDelimiter(const QString &firstLine, int n);

// The fields of a line split at the delimiter: runs and ends give no empty
// fields; element 0 of the result is empty, fields are 1 to n.
QStringList pointFields(const QString &line, QChar delimiter);

// Fields `from` to the last joined with one delimiter between neighbours.
QString joinFields(const QStringList &fields, int from, QChar delimiter);

// Whether a well line is passed over: no fields, an end word ("quit",
// "Quit", "end", "End", "Exit", "exit") or a comment ("*...") first.
bool skipWellLine(const QStringList &fields);
// Whether a test-point line is passed over: no fields or a comment first.
bool skipTestPointLine(const QStringList &fields);

// The type of a typed test-point line: its fifth field without surrounding
// blanks, if it is "Piezometer", "Gage", "Gauge" or "Lake Stage"; the stored
// type ("Gauge" gives "Gage").  nullopt for a short-form line.
std::optional<QString> testPointType(const QStringList &fields);

// The lines the export writes (without their line end).
QString wellFileLine(double x, double y, double head, double radius, const QString &label, double topElev,
                     double bottomElev);
QString testPointFileLine(double x, double y, double obsHead, double obsStreamFlow, const QString &type,
                          const QString &label);
QString labelFileLine(double x, double y, int labelType, const QString &text);

} // namespace quarn
