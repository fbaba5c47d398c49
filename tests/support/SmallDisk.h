#pragma once

// A disk of a few kilobytes (a tmpfs mounted on a folder), for writes that
// must meet a full disk as a user's would.  Mounting needs root; where it is
// refused, mounted() is false and the test skips.  Unmounted when it goes.

#include <QDir>
#include <QProcess>
#include <QString>

#include <unistd.h>

namespace quarn::test {

class SmallDisk
{
public:
    SmallDisk(const QString &folder, const QString &size) : mFolder(folder)
    {
        QDir().mkpath(folder);
        mMounted = ::getuid() == 0
            && QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                                           QStringLiteral("-o"), QStringLiteral("size=") + size,
                                                           QStringLiteral("tmpfs"), folder})
                == 0;
    }
    ~SmallDisk()
    {
        if (mMounted)
            QProcess::execute(QStringLiteral("umount"), {mFolder});
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return mMounted; }
    QString path(const QString &name) const { return mFolder + QLatin1Char('/') + name; }

private:
    QString mFolder;
    bool mMounted = false;
};

} // namespace quarn::test
