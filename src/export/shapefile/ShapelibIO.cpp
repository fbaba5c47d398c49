/*
 * Gives shapelib two sets of file functions, one over C streams and one that holds a file in
 * memory from its open to its close. memoryHooks() starts from hooks() and replaces the functions
 * that work on an open file, so removal and error messages are shared. The handle shapelib passes
 * around is a cast pointer, to a FILE in the first set and to a MemoryFile in the second, so a
 * handle must go back to the set that opened it. Failures of both sets meet in the same per-thread
 * state, which callers clear before an operation and read after it.
 */
#include "export/shapefile/ShapelibIO.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace quarn::shapelib_io {

namespace {

thread_local QString tLastError;
// Not reset by clearLastError(): only the difference between two readings means anything.
thread_local unsigned tFailures = 0;
thread_local bool tDiskFull = false;

// Counts a failed write, flush or close; errno tells whether the disk is full.
void failed()
{
    // Must run directly after the failed call, before another library call can change errno.
    ++tFailures;
    if (errno == ENOSPC)
        tDiskFull = true;
}

// What each open file did last.  The C library drops its buffer on every
// seek, even to where the file already stands, and shapelib seeks before
// every record it writes: a seek that would not move is skipped, and the
// flush or positioning that C requires between writing and reading is done
// when the direction changes.
enum class LastOperation { None, Read, Write };
// Keyed by the stream's address, which the C library may hand out again after a close: open()
// starts an entry at None and close() erases it, so a new stream does not inherit an old one's
// direction.
thread_local std::unordered_map<FILE *, LastOperation> tLast;

FILE *asFile(SAFile file) { return reinterpret_cast<FILE *>(file); }

SAFile open(const char *filename, const char *access)
{
    QString path = QString::fromLocal8Bit(filename);
    if (access[0] == 'r') {
        // Only reading modes look for another spelling; a file being created gets the name as
        // given. When nothing matches, fopen fails on that name and sets errno itself.
        const QString found = findIgnoringCase(path);
        if (!found.isEmpty())
            path = found;
    }
    FILE *file = std::fopen(QFile::encodeName(path).constData(), access);
    if (file)
        tLast[file] = LastOperation::None;
    else if (errno == ENOSPC)
        tDiskFull = true;
    return reinterpret_cast<SAFile>(file);
}

SAOffset read(void *p, SAOffset size, SAOffset count, SAFile file)
{
    FILE *f = asFile(file);
    LastOperation &last = tLast[f];
    // The flush may be what finds earlier writes lost, so its failure is counted although the read
    // goes on.
    if (last == LastOperation::Write && std::fflush(f) != 0)
        failed();
    last = LastOperation::Read;
    return std::fread(p, size, count, f);
}

SAOffset write(void *p, SAOffset size, SAOffset count, SAFile file)
{
    FILE *f = asFile(file);
    LastOperation &last = tLast[f];
    // A seek by zero satisfies C's rule for turning from reading to writing and leaves the
    // position where it is.
    if (last == LastOperation::Read)
        std::fseek(f, 0, SEEK_CUR);
    last = LastOperation::Write;
    const SAOffset written = std::fwrite(p, size, count, f);
    if (written != count)
        failed();
    return written;
}

SAOffset seek(SAFile file, SAOffset offset, int whence)
{
    FILE *f = asFile(file);
    // A skipped seek leaves the last direction recorded, so read() or write() still sees a change
    // of direction. After 100 bytes written from the start, a seek to 100 ends here and keeps the
    // buffer.
    if (whence == SEEK_SET && std::ftell(f) == long(offset))
        return 0;
    tLast[f] = LastOperation::None;
    return SAOffset(std::fseek(f, long(offset), whence));
}

SAOffset tell(SAFile file) { return SAOffset(std::ftell(asFile(file))); }

int flush(SAFile file)
{
    const int result = std::fflush(asFile(file));
    if (result != 0)
        failed();
    return result;
}

int close(SAFile file)
{
    tLast.erase(asFile(file));
    // fclose writes out what is still buffered, so a full disk may show only here.
    const int result = std::fclose(asFile(file));
    if (result != 0)
        failed();
    return result;
}

int remove(const char *filename) { return std::remove(filename); }

void error(const char *message) { tLastError = QString::fromLocal8Bit(message); }

// A file held in memory between its open and its close.
struct MemoryFile
{
    QString path;
    QByteArray data;
    // May lie beyond the end of the data after a seek; a read there gives nothing.
    qint64 position = 0;
    bool dirty = false;
};

MemoryFile *asMemory(SAFile file) { return reinterpret_cast<MemoryFile *>(file); }

SAFile memoryOpen(const char *filename, const char *access)
{
    auto file = std::make_unique<MemoryFile>();
    file->path = QString::fromLocal8Bit(filename);
    if (access[0] == 'r') {
        const QString found = findIgnoringCase(file->path);
        QFile disk(found.isEmpty() ? file->path : found);
        if (!disk.open(QIODevice::ReadOnly))
            return nullptr;
        // The name as found on disk, so that the close writes back to that file and not to a
        // second one in other letter case.
        file->path = disk.fileName();
        file->data = disk.readAll();
    } else {
        // Created (or emptied) at once, as the C library would.
        QFile disk(file->path);
        if (!disk.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return nullptr;
    }
    // The handle owns the object from here on; memoryClose() takes it back and frees it.
    return reinterpret_cast<SAFile>(file.release());
}

SAOffset memoryRead(void *p, SAOffset size, SAOffset count, SAFile file)
{
    MemoryFile &f = *asMemory(file);
    if (size == 0)
        return 0;
    const qint64 available = std::max<qint64>(0, f.data.size() - f.position);
    // Whole items only: with 10 bytes left, items of 4 and a count of 3, two items are copied and
    // the position moves by 8.
    const SAOffset whole = std::min<SAOffset>(count, SAOffset(available) / size);
    std::memcpy(p, f.data.constData() + f.position, whole * size);
    f.position += qint64(whole * size);
    return whole;
}

SAOffset memoryWrite(void *p, SAOffset size, SAOffset count, SAFile file)
{
    MemoryFile &f = *asMemory(file);
    const qint64 bytes = qint64(size * count);
    if (f.position + bytes > f.data.size())
        f.data.resize(f.position + bytes);
    std::memcpy(f.data.data() + f.position, p, std::size_t(bytes));
    f.position += bytes;
    f.dirty = true;
    return count;
}

SAOffset memorySeek(SAFile file, SAOffset offset, int whence)
{
    MemoryFile &f = *asMemory(file);
    qint64 base = 0;
    if (whence == SEEK_CUR)
        base = f.position;
    else if (whence == SEEK_END)
        base = f.data.size();
    const qint64 target = base + qint64(offset); // SEEK_CUR may step back (unsigned wrap)
    if (target < 0)
        return SAOffset(-1);
    f.position = target;
    return 0;
}

SAOffset memoryTell(SAFile file) { return SAOffset(asMemory(file)->position); }

int memoryFlush(SAFile) { return 0; }

int memoryClose(SAFile file)
{
    std::unique_ptr<MemoryFile> f(asMemory(file));
    // A file that was only read is not written back.
    if (!f->dirty)
        return 0;
    QFile disk(f->path);
    // Qt reports a full disk on a write as a plain write error: errno,
    // read at once, tells it apart.
    const auto failedWriting = [&disk] {
        const bool full = errno == ENOSPC || disk.error() == QFileDevice::ResourceError;
        ++tFailures;
        if (full)
            tDiskFull = true;
        return -1;
    };
    if (!disk.open(QIODevice::WriteOnly | QIODevice::Truncate) || disk.write(f->data) != f->data.size() ||
        !disk.flush())
        return failedWriting();
    disk.close();
    // close() returns nothing, so its failure shows only in error().
    if (disk.error() != QFileDevice::NoError)
        return failedWriting();
    return 0;
}

} // namespace

SAHooks memoryHooks()
{
    SAHooks h = hooks();
    h.FOpen = memoryOpen;
    h.FRead = memoryRead;
    h.FWrite = memoryWrite;
    h.FSeek = memorySeek;
    h.FTell = memoryTell;
    h.FFlush = memoryFlush;
    h.FClose = memoryClose;
    return h;
}

SAHooks hooks()
{
    SAHooks h;
    // Members not set below keep shapelib's own functions.
    SASetupDefaultHooks(&h);
    h.FOpen = open;
    h.FRead = read;
    h.FWrite = write;
    h.FSeek = seek;
    h.FTell = tell;
    h.FFlush = flush;
    h.FClose = close;
    h.Remove = remove;
    h.Error = error;
    return h;
}

QString lastError() { return tLastError; }
void clearLastError()
{
    tLastError.clear();
    tDiskFull = false;
}
bool diskFull() { return tDiskFull; }

QString failureDescription()
{
    if (tDiskFull)
        return QStringLiteral("Disk full");
    return tLastError.isEmpty() ? QStringLiteral("Path/File access error") : tLastError;
}
unsigned failureCount() { return tFailures; }

QString findIgnoringCase(const QString &path)
{
    const QFileInfo info(path);
    // The exact name wins, which matters where names differing only in case can stand side by
    // side.
    if (info.isFile())
        return path;
    const QDir folder = info.absoluteDir();
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names)
        if (name.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return folder.filePath(name);
    return {};
}

} // namespace quarn::shapelib_io
