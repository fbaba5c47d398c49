#pragma once

// A file written whole or not at all, under a temporary name of its own.
//
// The bytes go to replacementOf(target) (`<target>.new`) and take the
// target's name in one rename at commit(), as QSaveFile does; unlike
// QSaveFile's random temporary names, the fixed name means that a program
// killed at any moment leaves at most one leftover beside a target, which the
// next write of that target replaces.  Use it as a QSaveFile: open(), write,
// commit() (false when any write or the rename failed), cancelWriting() to
// abandon the new content.  A SaveFile destroyed without a commit removes its
// temporary file and leaves the target as it was.

#include <QFile>
#include <QString>

namespace quarn {

class SaveFile : public QFile
{
public:
    explicit SaveFile(const QString &target);
    ~SaveFile() override;

    // Opens the temporary file for writing, replacing a leftover of an
    // earlier write that was stopped.  Only write modes are accepted.
    bool open(OpenMode mode) override;
    // Flushes and closes the temporary file and renames it over the target.
    // False, with the target untouched and the temporary removed, when a
    // write failed, the writing was cancelled or the rename failed.
    bool commit();
    void cancelWriting();
    // The target's name (fileName() is the temporary's).
    QString targetName() const { return mTarget; }

private:
    QString mTarget;
    bool mCancelled = false;
    bool mCommitted = false;
};

} // namespace quarn
