/*
 * Keeps a file specification as one string and finds its parts by the last "/" and the last "."
 * each time they are asked for. SetFileSpec checks a whole path, while the part setters check only
 * the new part and splice it in. A refused value throws before the stored text changes, so the
 * former specification remains.
 */
#include "export/shapefile/CFileName.h"

#include "export/shapefile/ShapeError.h"

namespace quarn {

namespace {

// Characters that no part of a specification may hold (the separator "/"
// aside, which a whole path holds between its folders).
bool hasForbiddenCharacter(const QString &text)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '?':
        case '"':
        case '*':
        case '|':
        case '\\':
        case '>':
        case '<':
        case ':':
            return true;
        default:
            break;
        }
    }
    return false;
}

bool isValidPart(const QString &text)
{
    // A "/" would shift the point where the other methods split the text, so a part may not hold
    // one. A dot is allowed: base name "a.b" before ".shp" reads back as "a.b".
    return !text.isEmpty() && !text.contains(QLatin1Char('/')) && !hasForbiddenCharacter(text);
}

[[noreturn]] void invalid(const char *operation)
{
    throw ShapeError(shape_errors::InvalidFileSpec, QStringLiteral("C_FileName::") + QLatin1String(operation),
                     QStringLiteral("The FileSpec is invalid"));
}

} // namespace

bool CFileName::isValidFileSpec(const QString &spec)
{
    // Only absolute paths pass.
    if (spec.isEmpty() || !spec.startsWith(QLatin1Char('/')))
        return false;
    // Two dots in a row are refused anywhere, so "/out/a..shp" fails as well as a step to the
    // parent folder.
    if (spec.contains(QLatin1String("//")) || spec.contains(QLatin1String("..")))
        return false;
    if (hasForbiddenCharacter(spec))
        return false;
    // The file name must have an extension: the last "." after the last "/".
    return spec.lastIndexOf(QLatin1Char('.')) > spec.lastIndexOf(QLatin1Char('/'));
}

void CFileName::SetFileSpec(const QString &FileSpec)
{
    if (!isValidFileSpec(FileSpec))
        invalid("SetFileSpec");
    mSpec = FileSpec;
}

QString CFileName::GetBaseName() const
{
    if (mSpec.isEmpty())
        return {};
    const int slash = int(mSpec.lastIndexOf(QLatin1Char('/')));
    int dot = int(mSpec.lastIndexOf(QLatin1Char('.')));
    // The last dot is absent or belongs to a folder name, so the base name runs to the end. For
    // "/out/wells.shp" slash is 4 and dot is 10, which takes 5 characters from position 5:
    // "wells".
    if (dot <= slash)
        dot = int(mSpec.size());
    return mSpec.mid(slash + 1, dot - slash - 1);
}

void CFileName::SetBaseName(const QString &name)
{
    if (!isValidPart(name))
        invalid("SetBaseName");
    const int slash = int(mSpec.lastIndexOf(QLatin1Char('/')));
    const int dot = int(mSpec.lastIndexOf(QLatin1Char('.')));
    // The tail keeps its dot. With an empty specification both positions are -1, so the result is
    // just the name.
    const QString tail = dot > slash ? mSpec.mid(dot) : QString();
    mSpec = mSpec.left(slash + 1) + name + tail;
}

QString CFileName::GetExtension() const
{
    const int dot = int(mSpec.lastIndexOf(QLatin1Char('.')));
    return dot < 0 ? mSpec : mSpec.mid(dot + 1);
}

void CFileName::SetExtension(const QString &aExt)
{
    if (!isValidPart(aExt))
        invalid("SetExtension");
    const int dot = int(mSpec.lastIndexOf(QLatin1Char('.')));
    // The old dot is kept, so aExt comes without one: "dbf" turns "/out/wells.shp" into
    // "/out/wells.dbf".
    mSpec = dot < 0 ? aExt : mSpec.left(dot + 1) + aExt;
}

} // namespace quarn
