/*
 * Holds one file at a time between open and either commit or discard, and turns each failure of
 * opening or committing into a QuarnError with the reason in its text.
 */
#include "solver/input/SaveFileTarget.h"

#include "base/QuarnError.h"

#include <QDir>
#include <QFileInfo>
#include "base/SaveFile.h"

#include <memory>

namespace quarn {

struct SaveFileTarget::Private
{
    std::unique_ptr<SaveFile> file;
};

SaveFileTarget::SaveFileTarget()
    : d(std::make_unique<Private>())
{
}

// Covers the exits on which neither commit nor discard was called.
SaveFileTarget::~SaveFileTarget()
{
    discard();
}

QIODevice *SaveFileTarget::open(const QString &path)
{
    if (!QFileInfo(path).absoluteDir().exists())
        throw QuarnError(76, QStringLiteral("Path not found"));
    d->file = std::make_unique<SaveFile>(path);
    if (!d->file->open(QIODevice::WriteOnly)) {
        // The reason is copied first because the reset destroys the object that holds it.
        const QString reason = d->file->errorString();
        d->file.reset();
        throw QuarnError(75,
            QStringLiteral("Path/File access error: ") + path + QStringLiteral(" (") + reason
                + QLatin1Char(')'));
    }
    return d->file.get();
}

void SaveFileTarget::commit()
{
    if (!d->file)
        throw QuarnError(52, QStringLiteral("Bad file name or number"));
    const QString path = d->file->targetName();
    const bool ok = d->file->commit();
    const QString reason = d->file->errorString();
    // Released before the throw, so a discard that follows a failed commit finds nothing left to
    // cancel.
    d->file.reset();
    if (!ok)
        throw QuarnError(57,
            QStringLiteral("Device I/O error: ") + path + QStringLiteral(" (") + reason + QLatin1Char(')'));
}

void SaveFileTarget::discard()
{
    if (d->file) {
        d->file->cancelWriting();
        d->file.reset(); // SaveFile removes its temporary file
    }
}

} // namespace quarn
