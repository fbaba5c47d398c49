#pragma once

// The editors of the solver's two optional control tables in the solution
// folder: Relax.tab (relaxation factor of the surface-water solution per
// iteration) and Converge.tab (minimum iterations and the largest admissible
// boundary-condition error per element type).  The program does not read the
// tables; it offers their text for free editing, a built-in default table that
// also fixes their format, and saving.  The dialog (gui/SolverTableDialog) only
// shows the text and forwards the buttons.
//
// Files are single-byte text (Windows-1252) with CR LF line ends.  An existing
// table is found in the folder without regard to letter case, as the solver
// finds it, and saved under the name it has.

#include <QString>

namespace quarn {

class Prompter;

enum class SolverTable { Relax, Converge };

// "Relax.tab" or "Converge.tab".
QString solverTableFileName(SolverTable table);
// The built-in table: its lines joined by CR LF, no line end after "quit".
QString defaultSolverTableText(SolverTable table);
// Window caption, the explanation label and the question OK asks.
QString solverTableCaption(SolverTable table);
QString solverTableExplanation(SolverTable table);
QString solverTableSaveQuestion(SolverTable table);
inline QString solverTableSaveTitle() { return QStringLiteral("Save Changes"); }

class SolverTableEditor
{
public:
    explicit SolverTableEditor(SolverTable table) : mTable(table) {}

    SolverTable table() const { return mTable; }

    // Fills the editor from the table in solutionFolder (each line followed by
    // CR LF), or with the default text when there is none; nothing is written.
    // Afterwards the text counts as unchanged.  Throws QuarnError when an
    // existing file cannot be read; the text is then left as it was.
    void init(const QString &solutionFolder);

    const QString &text() const { return mText; }
    // The user's edit.
    void setText(const QString &text);
    bool tableChanged() const { return mTableChanged; }

    // "Load Default".
    void loadDefault() { setText(defaultSolverTableText(mTable)); }
    // "Save": writes the text and one CR LF, replacing the file.  Throws
    // QuarnError when the file cannot be written; the text is kept and still
    // counts as changed.
    void save();
    // OK: with unsaved changes asks "Save Changes" (Yes and No) and saves on
    // Yes.  A failure to save is reported through the short failure box and
    // returns false, so the dialog stays open with the user's text.
    bool ok(Prompter &prompter);

    // The path init formed: the existing file's name, or the table's own name.
    const QString &path() const { return mPath; }

private:
    SolverTable mTable;
    QString mPath;
    QString mText;
    bool mTableChanged = false;
};

} // namespace quarn
