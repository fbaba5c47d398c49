#pragma once

// Putting a finished file in place of another.
//
// Project files are replaced by writing the new content under a temporary
// name beside the target and renaming it over the target once complete: the
// rename swaps the name in one step, so at every moment the target's name
// holds either the old file or the whole new one, whatever stops the program.

#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace quarn {

// Flushes `source` to the disk and renames it over `target` in one step (the
// target, when it exists, is replaced, never first deleted).  Both must lie
// in the same folder.  False when the rename fails; `source` is then left as
// it was for the caller to remove.
bool replaceFileWith(const QString &source, const QString &target);

// The name a new content of `target` is written under before it takes the
// target's place: `<target>.new`.  The name is fixed, never made up at
// random, so that what a write stopped part-way leaves is found again and
// removed by its exact name.
QString replacementOf(const QString &target);

// Writes `bytes` under replacementOf(target), flushed, and renames it over
// `target`.  False when it cannot; the replacement is then removed.
bool writeFileReplacing(const QString &target, const QByteArray &bytes);

// Writes bytes as the whole content of path: under a temporary name beside it,
// renamed over path once complete, so a failure never leaves half a file.
// Non-empty permissions are given to the new file.  Throws QuarnError 75
// ("Path/File access error (<path>: <reason>)") when it cannot.
void writeWholeFile(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions = {});

// The folder a file is to be created in: there and open to us, missing, or
// there but closed to writing by its permission bits (which hold for every
// user here, root included, so that a refusal does not depend on who runs).
enum class FolderState { Writable, Missing, NotWritable };
FolderState folderStateOf(const QString &file);

// True when a file at `target` could be replaced by a rename in its folder:
// the folder exists and its permission bits let us create and remove names
// there, and `target` is not a folder.  Judged by the bits rather than by a
// trial, so that a user allowed everything (root) is held to them too.
bool canReplaceFile(const QString &target);

} // namespace quarn
