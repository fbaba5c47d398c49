#pragma once

// The file hooks through which shapelib reads and writes for us.  They keep
// what shapelib would otherwise only print: the text of its last complaint
// and whether any write, flush or close has failed (shapelib ignores the
// result of the header writes and closes it does on SHPClose and DBFClose).
// An existing file opened for reading is found without regard to letter
// case, as every run file of the program is.  Everything runs on the
// user-interface thread; the state is per thread.

#include <QString>

#include <shapefil.h>

namespace quarn::shapelib_io {

SAHooks hooks();

// The same, but each file is read whole when opened, worked on in memory and
// written back whole when closed: for the attribute tables, which are built
// in memory anyway and which shapelib would otherwise rewrite record by
// record with a seek back before each.
SAHooks memoryHooks();

// Shapelib's last complaint since clearLastError(); empty when none.
QString lastError();
void clearLastError();

// Whether a write, flush or close failed since clearLastError() because the
// disk was full.  Shapelib itself only learns that a file it wrote back is
// short ("unreadable, or corrupt"), which would send the user looking for a
// damaged file.
bool diskFull();
// What a failure since clearLastError() comes to: "Disk full" when the disk
// ran full, else shapelib's complaint, else "Path/File access error".
QString failureDescription();

// Counts failed writes, flushes and closes; compare two readings around an
// operation to learn whether it lost data.
unsigned failureCount();

// The path of an existing file of that name ignoring letter case (the exact
// name first); empty when there is none.
QString findIgnoringCase(const QString &path);

} // namespace quarn::shapelib_io
