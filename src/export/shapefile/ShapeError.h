#pragma once

// The numbered failures of the shapefile classes.  Each carries, besides the
// number and description every QuarnError has, the routine that raised it as
// "<Class>::<Operation>" ("CShapeFile::Add", "C_FileName::SetFileSpec"), so
// that a caller can tell which object refused what; the export boxes show
// only the description.

#include "base/QuarnError.h"

#include <QString>

namespace quarn {

// The numbers are the object-error numbers of the classes (0x8004xxxx); as
// 32-bit values they are negative, which is how they compare.
namespace shape_errors {
inline constexpr int InvalidFileSpec = int(0x80040203u);
inline constexpr int RecordNumberDiffers = int(0x80040205u);
inline constexpr int OffsetBeyondIndex = int(0x80040206u);
inline constexpr int BadFileCode = int(0x80040207u);
inline constexpr int MissingFile = int(0x8004020Cu);
inline constexpr int MissingShapeType = int(0x8004020Du);
inline constexpr int RecordTypeDiffers = int(0x8004020Eu);
inline constexpr int WrongChildClass = int(0x8004020Fu);
inline constexpr int WrongShapeKind = int(0x80040210u);
inline constexpr int InvalidShapeType = int(0x80040211u);
inline constexpr int NullShape = int(0x80040212u);
// The ordered collections' invalid index, the arithmetic failures of the
// distances and the file system's failures keep the runtime's numbers.
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int Overflow = 6;
inline constexpr int DivisionByZero = 11;
inline constexpr int FileAccess = 75;
} // namespace shape_errors

class ShapeError : public QuarnError
{
public:
    ShapeError(int number, const QString &source, const QString &description)
        : QuarnError(number, description), mSource(source)
    {
    }

    const QString &source() const { return mSource; }

private:
    QString mSource;
};

// The ordered collections' failure for a position outside 1 to Count.
[[noreturn]] void throwInvalidIndex(const QString &source);

} // namespace quarn
