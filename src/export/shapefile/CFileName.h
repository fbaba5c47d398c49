#pragma once

// One file specification: a full path such as /data/roads.shp, checked when
// it is set, split into base name ("roads") and extension ("shp") on demand,
// and changed in place.  The shapefile writer keeps one and switches its
// extension between "shp" and "shx" to address the main file and the index.
//
// A specification is accepted when it is an absolute path ("/" first) whose
// file name has an extension, with no two "/" or two "." side by side and
// none of the characters ? " * | \ > < : anywhere.  A refusal is failure
// 0x80040203 "The FileSpec is invalid" and leaves the stored specification
// as it was.

#include <QString>

namespace quarn {

class CFileName
{
public:
    void SetFileSpec(const QString &FileSpec);
    QString GetFileSpec() const { return mSpec; }
    // The characters between the last "/" and the last ".".
    QString GetBaseName() const;
    // Replaces the base name; the name may not be empty nor hold "/" or any
    // character a specification may not hold.
    void SetBaseName(const QString &name);
    // The characters after the last "."; the whole specification when it has none.
    QString GetExtension() const;
    // Replaces the extension (everything after the last "."), or gives the
    // extension alone when the specification has no "."; the same character
    // rule as SetBaseName.
    void SetExtension(const QString &aExt);

    static bool isValidFileSpec(const QString &spec);

private:
    QString mSpec;
};

} // namespace quarn
