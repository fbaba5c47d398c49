/*
 * Turns the text of the settings store into typed start-up values and back, converts window
 * rectangles between twips and pixels, and builds the version texts and data paths. Reading falls
 * back to a default for each value separately, so one unreadable entry does not cost the others. A
 * stored placement is only a wish: placementToPixels gives it in pixels, and placeOnScreen then
 * fits it to the screens present. In the other direction placementFromPixels yields the twips that
 * writeShutdownValues stores.
 */
#include "StartupSettings.h"

#include "platform/PromptMapping.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QStandardPaths>

#include <cmath>
#include <limits>

#ifndef QUARN_VERSION_NUMBER
// Stands in when the build defines no number. A replacement has to be a string literal too,
// because QStringLiteral takes it at compile time.
#define QUARN_VERSION_NUMBER "0.0.0"
#endif
#ifndef QUARN_RELEASE_DATE
#define QUARN_RELEASE_DATE ""
#endif

namespace quarn {

namespace {

QString startupValue(const SettingsStore &store, const QString &key)
{
    return store.value(settingsApplication(), settingsStartupSection(), key);
}

// A stored number; nullopt when missing or not a number (in C notation, whatever
// the user's locale).
std::optional<double> storedNumber(const SettingsStore &store, const QString &key, bool *bad)
{
    const QString text = startupValue(store, key).trimmed();
    // Blank text counts as missing, so it gives the default without marking the key as bad.
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        *bad = true;
        return std::nullopt;
    }
    return value;
}

int readTwips(const SettingsStore &store, const QString &key, int defaultValue, StartupValues &values)
{
    bool bad = false;
    const std::optional<double> value = storedNumber(store, key, &bad);
    if (bad)
        values.badKeys << key;
    // The limit is 1073741823, half the int range, so that the sum of two accepted values, such as
    // left plus width, still fits an int. A larger number gives the default, but its key is not
    // listed in badKeys, since the text itself was readable.
    if (!value || std::abs(*value) > std::numeric_limits<int>::max() / 2)
        return defaultValue;
    return int(std::lround(*value));
}

} // namespace

StartupValues readStartupValues(const SettingsStore &store)
{
    StartupValues values;
    WindowPlacement &p = values.placement;
    p.top = readTwips(store, QStringLiteral("Top"), 0, values);
    p.left = readTwips(store, QStringLiteral("Left"), 0, values);
    p.width = readTwips(store, QStringLiteral("Width"), 6400, values);
    // Tests for stored text, not for a usable number: a Width of "abc" sets this flag while the
    // width itself becomes 6400.
    values.sizeStored = !startupValue(store, QStringLiteral("Width")).trimmed().isEmpty();
    p.height = readTwips(store, QStringLiteral("Height"), 6400, values);
    // A window needs a positive size. Top and Left are not limited this way, because a screen left
    // of or above the primary one has negative coordinates.
    if (p.width <= 0)
        p.width = 6400;
    if (p.height <= 0)
        p.height = 6400;

    const QString toolbar = startupValue(store, QStringLiteral("Toolbar")).trimmed();
    if (toolbar.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        values.toolbar = true;
    } else if (toolbar.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        values.toolbar = false;
    } else if (!toolbar.isEmpty()) {
        // A numeric tick is accepted as well: 0 hides the toolbar, while 1 or -1 shows it. Other
        // text leaves the default, shown, and reports the key.
        bool ok = false;
        const double number = toolbar.toDouble(&ok);
        if (ok)
            values.toolbar = number != 0;
        else
            values.badKeys << QStringLiteral("Toolbar");
    }
    return values;
}

bool writeShutdownValues(SettingsStore &store, const WindowPlacement &placement, bool toolbar,
                         const QSize &clientSize)
{
    // Tested before the first setValue, so a refused call leaves the previously stored placement
    // untouched.
    if (clientSize.width() <= 0 || clientSize.height() <= 0)
        return false;
    const QString app = settingsApplication(), section = settingsStartupSection();
    store.setValue(app, section, QStringLiteral("Top"), QString::number(placement.top));
    store.setValue(app, section, QStringLiteral("Left"), QString::number(placement.left));
    store.setValue(app, section, QStringLiteral("Width"), QString::number(placement.width));
    store.setValue(app, section, QStringLiteral("Height"), QString::number(placement.height));
    store.setValue(app, section, QStringLiteral("Toolbar"), toolbar ? QStringLiteral("True") : QStringLiteral("False"));
    store.sync();
    return true;
}

bool welcomeBoxWanted(const SettingsStore &store)
{
    bool bad = false;
    const std::optional<double> value = storedNumber(store, QStringLiteral("WelcomeBox"), &bad);
    // The bad flag needs no look here: unreadable text arrives as nullopt, which shows the box
    // just as a missing value does.
    return !value || *value == 0;
}

void writeWelcomeBoxSetting(SettingsStore &store, bool dontShowAgain)
{
    store.setValue(settingsApplication(), settingsStartupSection(), QStringLiteral("WelcomeBox"),
                   dontShowAgain ? QStringLiteral("1") : QStringLiteral("0"));
    store.sync();
}

QString commandLineProjectPath(const QStringList &argumentsAfterProgram)
{
    // An unquoted path with spaces arrives as several arguments; "/data/my" and "model" become
    // "/data/my model" again.
    QString path = argumentsAfterProgram.join(QLatin1Char(' '));
    if (path.startsWith(QLatin1Char('"')))
        path.remove(0, 1);
    if (path.endsWith(QLatin1Char('"')))
        path.chop(1);
    return path;
}

QRect placementToPixels(const WindowPlacement &placement, double dpi)
{
    return QRect(twipsToPixels(placement.left, dpi), twipsToPixels(placement.top, dpi),
                 twipsToPixels(placement.width, dpi), twipsToPixels(placement.height, dpi));
}

WindowPlacement placementFromPixels(const QRect &outer, double dpi)
{
    // At 96 dpi a pixel is 15 twips, so 427 pixels give 6405 twips. A stored 6400 is no whole
    // number of pixels there and does not survive a round trip exactly.
    WindowPlacement p;
    p.left = int(std::lround(pixelsToTwips(outer.left(), dpi)));
    p.top = int(std::lround(pixelsToTwips(outer.top(), dpi)));
    p.width = int(std::lround(pixelsToTwips(outer.width(), dpi)));
    p.height = int(std::lround(pixelsToTwips(outer.height(), dpi)));
    return p;
}

QRect placeOnScreen(const QRect &wanted, const QList<QRect> &screens)
{
    // Also guards the call of first() below, which needs a non-empty list.
    if (screens.isEmpty())
        return wanted;
    // A window counts as on screen when a good grip of it (its title bar area)
    // can be reached: at least 100 x 30 pixels of it on one screen.
    for (const QRect &screen : screens) {
        const QRect common = screen.intersected(wanted);
        // The min() calls let a window smaller than the grip pass when all of it is visible. The
        // top edge must lie on the same screen, since the title bar is there. On a 1920 x 1080
        // screen, an 800 pixel wide window at x = 1850 shows only 70 pixels and is moved.
        if (common.width() >= std::min(100, wanted.width()) && common.height() >= std::min(30, wanted.height())
            && wanted.top() >= screen.top() && wanted.top() < screen.bottom())
            return wanted;
    }
    const QRect &primary = screens.first();
    QRect placed = wanted;
    // Shrinks but never enlarges, then goes to the primary screen's top left corner, so the title
    // bar can be reached.
    placed.setWidth(std::min(wanted.width(), primary.width()));
    placed.setHeight(std::min(wanted.height(), primary.height()));
    placed.moveTopLeft(primary.topLeft());
    return placed;
}

QString versionNumber()
{
    return QStringLiteral(QUARN_VERSION_NUMBER);
}

QString versionCaption()
{
    return QStringLiteral("QUARN Version ") + versionNumber();
}

QString versionText()
{
    return QStringLiteral("Version ") + versionNumber() + QStringLiteral(" - ") + QStringLiteral(QUARN_RELEASE_DATE);
}

QString applicationDataFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + QStringLiteral("QUARN/");
}

QString helpFilePath()
{
    return applicationDataFolder() + QStringLiteral("QUARN.chm");
}

} // namespace quarn
