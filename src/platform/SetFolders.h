#pragma once

// The folders the program is writing sets of files into (a shapefile's
// members, a MODFLOW data set), remembered per user so that a set a killed
// write left half in place is finished or undone when the program next
// starts, not only when something is next written into that folder: a GIS or
// MODFLOW opening the folder meanwhile would read a mixed set without a word.
//
// A writer remembers its folder before it changes anything there and forgets
// it once nothing of its kind is left to finish; start-up works through what
// is remembered (app/project/SetRecovery.h).  The folders live in the user's
// settings store (SettingsStore(): application "QUARN2K", sections
// "ShapefileFolders" and "ModflowFolders", one key per folder), so that two
// programs running at once each add and remove their own keys.  A store that
// cannot be written is no failure of the write: the folder is then finished
// at its next write or project open, as before.

#include <QString>
#include <QStringList>

namespace quarn {

enum class SetKind { Shapefile, Modflow };

// folder: with or without a trailing "/"; kept as its absolute, clean path.
void rememberSetFolder(SetKind kind, const QString &folder);
void forgetSetFolder(SetKind kind, const QString &folder);
// The remembered folders of a kind (absolute, without a trailing "/"), sorted.
QStringList rememberedSetFolders(SetKind kind);

} // namespace quarn
