/*
 * Loads, edits and saves the text of one solver table, chosen by the SolverTable value given to
 * the editor. init() must run first, because it sets the path that save() writes to. Edits go
 * through setText(), which raises the changed flag; ok() asks about saving only while that flag is
 * set, and save() clears it. Text is held with CR LF line ends and converted from and to
 * Windows-1252 at the file.
 */
#include "settings/SolverTableEditor.h"

#include "base/CodePage1252.h"
#include "base/FailureReport.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"

#include <QDir>
#include <QFile>
#include "base/SaveFile.h"
#include <QStringList>

namespace quarn {

namespace {

// Puts CR LF between the lines but not after the last one, so a built-in table ends directly in
// "quit".
QString joinLines(const QStringList &lines) { return lines.join(QStringLiteral("\r\n")); }

// Only the last two lines are data, the rest being comments marked by "*". "1 1.0" sets the factor
// 1.0 from the first iteration on, the same factor the explanation label names for a missing file.
QString relaxDefault()
{
    return joinLines({
        QStringLiteral("* Format of the file \"Relax.tab\":"),
        QStringLiteral("*"),
        QStringLiteral("* * comment statement (* in first column)"),
        QStringLiteral("* * iteration #     relaxation factor"),
        QStringLiteral("*   1                   0.5"),
        QStringLiteral("*   5                   0.8"),
        QStringLiteral("*   8                   0.9"),
        QStringLiteral("* quit"),
        QStringLiteral("*"),
        QStringLiteral("*      The effect of this file is as follows: During the first 5 iterations a "
                       "(under)relaxation factor"),
        QStringLiteral("*      of 0.5 is used. During the next 3 iterations a relaxation factor of 0.8 is "
                       "used, while after"),
        QStringLiteral("*      that the relaxation factor is set to 0.9."),
        QStringLiteral("*      NOTE: The relaxation factor should NEVER be set larger than 1.0"),
        QStringLiteral("*"),
        QStringLiteral("1 1.0"),
        QStringLiteral("quit"),
    });
}

// The lines after the comments are data: a label, spaces and a value, closed by "quit". The
// table's own notes demand that all of them stay present, in this order and with unchanged element
// names, so keep to that when changing a default value.
QString convergeDefault()
{
    return joinLines({
        QStringLiteral("* This file, converge.tab, controls the number of iterations for groundwater flow "
                       "solutions   "),
        QStringLiteral("* by providing convergence criteria for the various types of analytic elements. These  "
                       "      "),
        QStringLiteral("* criteria are values for \"maximum errors in boundary conditions\" (as reported in "
                       "the          "),
        QStringLiteral("* message.log file) that should not be exceeded. If all errors are smaller than those "
                       "listed   "),
        QStringLiteral("* in this file, the iteration process is aborted and the solutions is considered "
                       "valid."),
        QStringLiteral("*"),
        QStringLiteral("* NOTE: There is no critera for convergence of the surface water solution. The user "
                       "must "),
        QStringLiteral("* set the \"min. iterations\" in this file at 5 or higher when conjunctive water and  "
                       "                "),
        QStringLiteral("* groundwater solutions are in effect. It remains the responsibility of the user to "
                       "check the "),
        QStringLiteral("* surface water solution (see message.log file) for adequate convergence."),
        QStringLiteral("*"),
        QStringLiteral("* NOTE: All lines below must be present in that order."),
        QStringLiteral("* Do not change element type names!"),
        QStringLiteral("*"),
        QStringLiteral("*"),
        QStringLiteral("minimum iterations                             3"),
        QStringLiteral("reference point                          0.00001"),
        QStringLiteral("linesinks no_resistance             0.00001"),
        QStringLiteral("linesinks with_resistance           0.01"),
        QStringLiteral("inhomogeneity domains              0.001"),
        QStringLiteral("horizontal_barrier no_flow           0.001"),
        QStringLiteral("horizontal_barrier resistance      0.0001"),
        QStringLiteral("wells 3D                                     0.01"),
        QStringLiteral("wells 2D                                     0.0001"),
        QStringLiteral("lake waterbalance                     0.1"),
        QStringLiteral("quit"),
    });
}

// The table's file in the folder: an existing spelling of its name, else the
// name itself.
QString tablePath(const QString &folder, const QString &name)
{
    // Compares names without regard to case, so an existing "relax.TAB" is found for "Relax.tab"
    // and save() later replaces that file instead of adding a second one beside it. Hidden and
    // system files are listed as well, since they would otherwise be taken for missing. If several
    // spellings exist, the first one listed is used.
    const QDir dir(folder);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return dir.filePath(name);
}

} // namespace

QString solverTableFileName(SolverTable table)
{
    return table == SolverTable::Relax ? QStringLiteral("Relax.tab") : QStringLiteral("Converge.tab");
}

QString defaultSolverTableText(SolverTable table)
{
    return table == SolverTable::Relax ? relaxDefault() : convergeDefault();
}

QString solverTableCaption(SolverTable table)
{
    return table == SolverTable::Relax
               ? QStringLiteral("Surface Water relaxation")
               : QStringLiteral("Solver Convergence                                                   (F1 for Help)");
}

QString solverTableExplanation(SolverTable table)
{
    if (table == SolverTable::Relax)
        return QStringLiteral("This file controls the surface water solution process. If this file is missing, a "
                              "default relaxation factor of 1.0 is assumed for all iterations. Edit the file below "
                              "to change the relaxation factors per iteration. The lines starting with * are "
                              "comments with further explanation and example relaxation settings.");
    return QStringLiteral("If this file is missing, or if min.iterations is equal to the # of iterations set on "
                          "solver tab, or if all tolerances are set to 0.0 this file has no effect");
}

// Names the table by its standard name, even when the file found in the folder is spelled with
// other letter case.
QString solverTableSaveQuestion(SolverTable table)
{
    return QStringLiteral("Save changes to the ") + solverTableFileName(table) + QStringLiteral(" file?");
}

// Works on local variables and assigns the members only at the end, so a file that cannot be
// opened leaves path, text and changed flag as they were. A missing table yields the default text,
// which counts as unchanged: ok() will not offer to write it unless the user edits it.
void SolverTableEditor::init(const QString &solutionFolder)
{
    const QString path = tablePath(solutionFolder, solverTableFileName(mTable));
    QString text;
    if (QFile::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw QuarnError(75, QStringLiteral("Path/File access error"));
        const QString content = fromCp1252(file.readAll());
        // Lines end in CR LF, a lone CR or a lone LF; each read line is put
        // back with CR LF.
        qsizetype start = 0;
        const qsizetype n = content.size();
        // Each pass takes one line. For "1 1.0", LF, "quit" the first pass stops at index 5 and
        // the next starts at 6; the second reaches the end at 10. The result is "1 1.0" CR LF
        // "quit" CR LF, so a last line without an end gets one. An empty file gives an empty text.
        while (start < n) {
            qsizetype end = start;
            while (end < n && content[end] != QLatin1Char('\r') && content[end] != QLatin1Char('\n'))
                ++end;
            text += content.mid(start, end - start) + QStringLiteral("\r\n");
            // Steps over the CR of a CR LF pair, so that the pair counts as one line end. Without
            // this the LF would be read as an additional empty line.
            if (end < n && content[end] == QLatin1Char('\r') && end + 1 < n && content[end + 1] == QLatin1Char('\n'))
                ++end;
            start = end + 1;
        }
    } else {
        text = defaultSolverTableText(mTable);
    }
    mPath = path;
    mText = text;
    mTableChanged = false;
}

// Setting the same text again does not raise the flag, so loadDefault() on an untouched default
// table changes nothing. The comparison is with the current text, not with the file: typing a
// character and removing it again still counts as a change.
void SolverTableEditor::setText(const QString &text)
{
    if (text == mText)
        return;
    mText = text;
    mTableChanged = true;
}

void SolverTableEditor::save()
{
    // The path is empty until init() has succeeded once.
    if (mPath.isEmpty())
        throw QuarnError(76, QStringLiteral("Path not found"));
    SaveFile file(mPath);
    if (!file.open(QIODevice::WriteOnly))
        throw QuarnError(75, QStringLiteral("Path/File access error"));
    // The added CR LF ends the last line, which has no line end of its own in the built-in table.
    file.write(toCp1252(mText + QStringLiteral("\r\n")));
    if (!file.commit())
        throw QuarnError(75, QStringLiteral("Path/File access error"));
    // Reached only after the commit succeeded. A throw above leaves the flag set, so ok() asks
    // again and the edit is not lost.
    mTableChanged = false;
}

// True means the dialog may close: nothing was changed, the user declined, or the save succeeded.
// Declining leaves the text and the changed flag as they are.
bool SolverTableEditor::ok(Prompter &prompter)
{
    if (!mTableChanged)
        return true;
    const MsgAnswer answer = prompter.message(MessageRequest{solverTableSaveTitle(), solverTableSaveQuestion(mTable),
                                                             MsgButtons::YesNo, MsgIcon::None, 1});
    if (answer != MsgAnswer::Yes)
        return true;
    const QString operation =
        mTable == SolverTable::Relax ? QStringLiteral("relax.OkCancel_Click") : QStringLiteral("Converge.OkCancel_Click");
    // Turns an exception from save() into a message and a false result. The operation name chosen
    // above tells the two tables apart in that report.
    return trapFailures(prompter, operation, FailureForm::Short, [this] { save(); });
}

} // namespace quarn
