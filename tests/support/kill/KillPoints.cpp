/*
 * Puts a layer between SQLite and its default file system that counts the calls which change a
 * file and can end the process just before a chosen one. install() reads the environment and
 * registers the layer; arm() then starts the count at zero, so a kill number is relative to arm().
 * Writes, truncations, syncs, deletions and renames pass through point(), which works on the
 * shared count; the other calls are forwarded uncounted. The state is plain globals without a
 * lock, so a number names the same operation from run to run only if the work is done in the same
 * order.
 */
#include "KillPoints.h"

#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace quarn::test::killpoints {

namespace {

bool gArmed = false;
int gCount = 0;
// 0 means no kill by number. atoi also gives 0 for text that is no number, so such a setting only
// counts.
int gKillAt = 0;
std::string gRenameSuffix;

// The line must be flushed before the signal: SIGKILL ends the process without emptying stdio's
// buffers. abort() keeps the promise of [[noreturn]] should raise() return.
[[noreturn]] void die(const char *what)
{
    std::printf("killed at %d: %s\n", gCount, what);
    std::fflush(stdout);
    std::raise(SIGKILL);
    std::abort();
}

// Called before the real operation, so the operation that is hit does not happen: with gKillAt 3,
// two operations are done and the third is not.
void point(const char *what)
{
    if (!gArmed)
        return;
    ++gCount;
    if (gKillAt > 0 && gCount == gKillAt)
        die(what);
}

// A file of the counting file system: the real file follows it in memory.
struct CountedFile
{
    // Has to stay the first member: SQLite passes a pointer to it, and real() casts that pointer
    // back to the whole CountedFile.
    sqlite3_file base;
    sqlite3_file *real;
};

sqlite3_vfs *gReal = nullptr;

sqlite3_file *real(sqlite3_file *file)
{
    return reinterpret_cast<CountedFile *>(file)->real;
}

// A real file without methods has nothing open, so closing it succeeds without a call.
int fileClose(sqlite3_file *f)
{
    sqlite3_file *r = real(f);
    return r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
}
int fileRead(sqlite3_file *f, void *data, int amount, sqlite3_int64 offset)
{
    return real(f)->pMethods->xRead(real(f), data, amount, offset);
}
int fileWrite(sqlite3_file *f, const void *data, int amount, sqlite3_int64 offset)
{
    point("write");
    return real(f)->pMethods->xWrite(real(f), data, amount, offset);
}
int fileTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    point("truncate");
    return real(f)->pMethods->xTruncate(real(f), size);
}
int fileSync(sqlite3_file *f, int flags)
{
    point("sync");
    return real(f)->pMethods->xSync(real(f), flags);
}
int fileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    return real(f)->pMethods->xFileSize(real(f), size);
}
int fileLock(sqlite3_file *f, int lock)
{
    return real(f)->pMethods->xLock(real(f), lock);
}
int fileUnlock(sqlite3_file *f, int lock)
{
    return real(f)->pMethods->xUnlock(real(f), lock);
}
int fileCheckReservedLock(sqlite3_file *f, int *out)
{
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int fileControl(sqlite3_file *f, int op, void *arg)
{
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int fileSectorSize(sqlite3_file *f)
{
    return real(f)->pMethods->xSectorSize(real(f));
}
int fileDeviceCharacteristics(sqlite3_file *f)
{
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}

// Version 1: no shared memory (the projects keep a rollback journal) and no
// memory mapping, so every write goes through xWrite.
const sqlite3_io_methods kMethods = {1,
                                     fileClose,
                                     fileRead,
                                     fileWrite,
                                     fileTruncate,
                                     fileSync,
                                     fileSize,
                                     fileLock,
                                     fileUnlock,
                                     fileCheckReservedLock,
                                     fileControl,
                                     fileSectorSize,
                                     fileDeviceCharacteristics,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr};

// SQLite allocates szOsFile bytes for a file; the CountedFile takes the front and the real file
// starts right behind it, so no allocation or release is needed here.
int vfsOpen(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    auto *counted = reinterpret_cast<CountedFile *>(file);
    counted->real = reinterpret_cast<sqlite3_file *>(counted + 1);
    const int rc = gReal->xOpen(gReal, name, counted->real, flags, outFlags);
    // SQLite calls no method on a file whose pMethods is null, so after a failed open nothing
    // reaches the real file through this layer.
    counted->base.pMethods = rc == SQLITE_OK ? &kMethods : nullptr;
    return rc;
}
// In SQLite's default journal mode, deleting the journal is what commits. A kill here therefore
// leaves a written project with a journal that still rolls it back.
int vfsDelete(sqlite3_vfs *, const char *name, int syncDir)
{
    point("delete");
    return gReal->xDelete(gReal, name, syncDir);
}
int vfsAccess(sqlite3_vfs *, const char *name, int flags, int *out)
{
    return gReal->xAccess(gReal, name, flags, out);
}
int vfsFullPathname(sqlite3_vfs *, const char *name, int size, char *out)
{
    return gReal->xFullPathname(gReal, name, size, out);
}
void *vfsDlOpen(sqlite3_vfs *, const char *name)
{
    return gReal->xDlOpen(gReal, name);
}
void vfsDlError(sqlite3_vfs *, int size, char *out)
{
    gReal->xDlError(gReal, size, out);
}
void (*vfsDlSym(sqlite3_vfs *, void *handle, const char *symbol))(void)
{
    return gReal->xDlSym(gReal, handle, symbol);
}
void vfsDlClose(sqlite3_vfs *, void *handle)
{
    gReal->xDlClose(gReal, handle);
}
int vfsRandomness(sqlite3_vfs *, int size, char *out)
{
    return gReal->xRandomness(gReal, size, out);
}
int vfsSleep(sqlite3_vfs *, int micro)
{
    return gReal->xSleep(gReal, micro);
}
int vfsCurrentTime(sqlite3_vfs *, double *out)
{
    return gReal->xCurrentTime(gReal, out);
}
int vfsGetLastError(sqlite3_vfs *, int size, char *out)
{
    return gReal->xGetLastError ? gReal->xGetLastError(gReal, size, out) : 0;
}
int vfsCurrentTimeInt64(sqlite3_vfs *, sqlite3_int64 *out)
{
    return gReal->xCurrentTimeInt64(gReal, out);
}

// SQLite keeps the pointer given at registration, so this must live as long as the process uses
// SQLite.
sqlite3_vfs gCounted;

} // namespace

void install()
{
    if (const char *at = std::getenv("QUARN_KILL_AT"))
        gKillAt = std::atoi(at);
    if (const char *suffix = std::getenv("QUARN_KILL_AT_RENAME"))
        gRenameSuffix = suffix;
    // Initializing registers the platform's file system, which the search for the default then
    // finds. The search has to come before the registration below: afterwards the default is this
    // layer, and forwarding would call itself without end.
    sqlite3_initialize();
    gReal = sqlite3_vfs_find(nullptr);
    gCounted = sqlite3_vfs{};
    // Version 2 is the one that adds xCurrentTimeInt64; the system call members of version 3 are
    // not offered.
    gCounted.iVersion = 2;
    // Room for both parts that vfsOpen() lays out in one block. A smaller size would let the real
    // file write past the end.
    gCounted.szOsFile = int(sizeof(CountedFile)) + gReal->szOsFile;
    gCounted.mxPathname = gReal->mxPathname;
    gCounted.zName = "kill-points";
    gCounted.xOpen = vfsOpen;
    gCounted.xDelete = vfsDelete;
    gCounted.xAccess = vfsAccess;
    gCounted.xFullPathname = vfsFullPathname;
    gCounted.xDlOpen = vfsDlOpen;
    gCounted.xDlError = vfsDlError;
    gCounted.xDlSym = vfsDlSym;
    gCounted.xDlClose = vfsDlClose;
    gCounted.xRandomness = vfsRandomness;
    gCounted.xSleep = vfsSleep;
    gCounted.xCurrentTime = vfsCurrentTime;
    gCounted.xGetLastError = vfsGetLastError;
    gCounted.xCurrentTimeInt64 = vfsCurrentTimeInt64;
    // The 1 makes it the default, so databases opened without naming a file system go through it.
    sqlite3_vfs_register(&gCounted, 1);
}

void arm()
{
    gArmed = true;
    gCount = 0;
}

int count()
{
    return gCount;
}

// Called by the child's rename (KillRename.cpp).
void renamePoint(const char *from)
{
    // The length test keeps the comparison from starting before the name: "a.tmp" with suffix
    // ".tmp" is compared from index 1. A match kills without looking at gArmed and before this
    // rename is counted, so the printed number is that of the points already passed.
    const std::size_t length = std::strlen(from);
    if (!gRenameSuffix.empty() && length >= gRenameSuffix.size()
        && std::strcmp(from + length - gRenameSuffix.size(), gRenameSuffix.c_str()) == 0)
        die("rename");
    point("rename");
}

} // namespace quarn::test::killpoints
