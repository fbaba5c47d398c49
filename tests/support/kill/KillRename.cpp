// The child's own rename: the program renames a finished copy over its
// target with rename(), which this definition takes in the child (the
// program's code is linked in statically), so a rename is a kill point.
// Kept apart from <cstdio>, which declares the C library's; the rename
// itself is the system call.

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace quarn::test::killpoints {
void renamePoint(const char *from);
}

extern "C" int rename(const char *from, const char *to)
{
    quarn::test::killpoints::renamePoint(from);
    return int(syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
}
