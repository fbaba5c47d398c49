#pragma once

// The observation-weights dialog's logic (OPTWeight): the PEST or the UCODE
// weight of every test point, by kind on three tabs (piezometers, gages,
// lake stages).  The lists are the tables Piezometer_Weights, Gage_Weights
// and Lake_Stage_Weights of the project database, made by init() and dropped
// when the dialog closes; OK copies the weights back into
// TestPoints.PESTWeight or TestPoints.UCODEWeight (all of them or, on a
// failure, none), Cancel drops them.  Labels are compared exactly.

#include <QList>
#include <QString>

namespace quarn {

class Database;
class Prompter;

class ObservationWeights
{
public:
    enum List { Piezometers = 0, Gages = 1, LakeStages = 2 };

    struct Row
    {
        qint64 rowid = 0;
        QString label;
        double weight = 0;
    };

    ObservationWeights(Database &db, Prompter &prompter);

    static QString tableName(List list);
    static QString tabCaption(List list);

    // OPTWeight.optType: "PEST" or "UCODE" (any other text reads and writes no weight).
    void setType(const QString &type) { mType = type; }
    QString type() const { return mType; }
    // The caption for the type.
    QString caption() const;
    // OPTWeight.init.  False when it failed (its box shown).
    bool init();

    QList<Row> rows(List list) const;
    // A grid is enabled when its list holds a row.
    bool listEnabled(List list) const;
    bool changed() const { return mChanged; }
    // An edit of a weight in a grid.  False when it was refused (its box shown).
    bool setWeight(List list, qint64 rowid, double weight);

    // OK: the weights copied back, then the lists dropped.  False when it
    // failed: the dialog stays open with its lists.
    bool ok();
    // Cancel: asks when weights were edited; false when the user keeps the
    // dialog open (or dropping the lists failed).
    bool cancel();

private:
    void fill();
    bool close();
    QString weightColumn() const;

    Database &mDb;
    Prompter &mPrompter;
    QString mType;
    bool mChanged = false;
};

} // namespace quarn
