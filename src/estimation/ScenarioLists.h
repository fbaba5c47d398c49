#pragma once

// The Scenarios dialog's logic ("Implement Scenario"): every scenario
// parameter of the project listed once with its current and default value,
// in three lists (the aquifer, the line-sink strings, the inhomogeneities),
// edited in place and written back to every row that carries the parameter's
// tag.  The lists are the tables Aquifer_Tab_Scenarios,
// Linesink_String_Scenarios and Inhomogeneity_Scenarios of the project
// database, made by init() and dropped by done(); the dialog's grids show and
// edit their rows through this class.
//
// Tags are compared exactly here, character by character, as the dialog
// always did.  A default value of 0 means none is stored: the list offers the
// current value instead.
//
// Each handler reports its own failure with the standard box ("Unhandled
// error in Scenarios_init", "..._cmdDefault", "..._cmdUpdate",
// "..._cmdDone") and returns; the update writes all its rows or none.

#include <QList>
#include <QString>

namespace quarn {

class Database;
class ModelSettingsForm;
class Prompter;

class ScenarioLists
{
public:
    enum List { Aquifer = 0, Linesinks = 1, Inhomogeneities = 2 };
    enum Column { Scenario = 0, Current = 1, Default = 2 };

    struct Row
    {
        qint64 rowid = 0;
        QString scenario;
        double current = 0;
        double defaultValue = 0;
    };

    // settings: the live model settings whose base and conductivity boxes the
    // update sets (may be null).
    ScenarioLists(Database &db, Prompter &prompter, ModelSettingsForm *settings);

    static QString tableName(List list);
    static QString caption();

    // Scenarios.init: clears the flags, makes and fills the three lists.
    // False when it failed (its box shown); the dialog is shown all the same.
    bool init();
    // The replace and update buttons are enabled when a list holds a row.
    bool buttonsEnabled() const { return mButtonsEnabled; }
    bool valuesChanged() const { return mValuesChanged; }
    // Scenarios.Invalidate: the update has written values since init().
    bool invalidate() const { return mInvalidate; }

    QList<Row> rows(List list) const;
    // An edit in a grid.  False when the database refused it (its box shown).
    bool setCell(List list, qint64 rowid, Column column, const QVariant &value);

    // cmdDefault item 0 (every Current takes its Default) or item 1 (every
    // Default takes its Current).
    void replace(int item);
    // cmdUpdate.  True when the values were written.
    bool update();
    // cmdDone: asks to save unsaved edits, drops the lists.  False when its
    // own steps failed: the dialog then stays open.
    bool done();

private:
    void fill();

    Database &mDb;
    Prompter &mPrompter;
    ModelSettingsForm *mSettings;
    bool mButtonsEnabled = false;
    bool mValuesChanged = false;
    bool mInvalidate = false;
};

} // namespace quarn
