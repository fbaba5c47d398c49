#pragma once

// Where the program's own executables and its start-up files live.  The program
// folder is the folder of the running `quarn` binary; the solver `quarn1` and the
// contouring program `isoliner` are built into the same folder.  Tests point the
// program folder elsewhere with setProgramFolderOverride().

#include <QString>

namespace quarn {

class Prompter;

// The program folder, ending in "/".
QString programFolder();
// Makes programFolder() return folder (a trailing "/" is added); an empty
// folder removes the override.
void setProgramFolderOverride(const QString &folder);

// The one mapping from the program names the messages and run steps use
// ("QUARN1.EXE", "ISOLINER.EXE", any other "NAME.EXE", in any letter case) to the
// executable of the program folder: lower-case name without ".exe".  Any folder
// part of the name is dropped, so the result always lies in the program folder.
// A batch file the program writes for another program ("Q-PEST.bat") is a
// shell script: lower-case name with ".sh" for ".bat" ("q-pest.sh").
QString programExecutableName(const QString &programName);
QString programExecutable(const QString &programName);

// The description of an outside program that is not there: its file name
// and the folder looked in ("The program pest was not found in the folder
// /opt/quarn/.").
QString missingProgramText(const QString &executablePath);

// True when a file can be created in folder (it exists and is writable).
bool isFolderWritable(const QString &folder);

// The folder for settings and the default-folders file: the program folder when
// it is writable, otherwise the user's configuration folder ("<config>/QUARN/").
// Ends in "/".
QString configurationFolder();
// The user's configuration folder for QUARN, ending in "/" (not created).
QString userConfigurationFolder();

// Warns when the program folder lacks the companion program execname, given
// by its program name ("QUARN1.EXE", "ISOLINER.EXE"; programExecutable() maps
// it to the Linux executable): a critical box titled "Executable Missing" with
// the text "<execname> does not exist in the quarn directory!".  Returns
// whether the program is there; the classic callers start the program either
// way and let their own failure handling report the failed start.
bool noexecutable(Prompter &prompter, const QString &execname);

// The same check for the programs a Linux user must find installed (the
// MODFLOW side's script, the solver quarn1 wherever it is started), whose box
// names the file as it must be installed here ("mflaunch.sh", "quarn1") and
// the folder looked in:
// "mflaunch.sh does not exist in the quarn directory!", a line break (CR)
// and "Looked in: <program folder>".
bool noexecutableFile(Prompter &prompter, const QString &programName);

} // namespace quarn
