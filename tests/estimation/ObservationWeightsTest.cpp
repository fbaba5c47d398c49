// The observation weights: the PEST or UCODE weight of each test point,
// listed by kind, copied back on OK, dropped on Cancel.

#include "estimation/ObservationWeights.h"

#include "db/SqlQuery.h"

#include "EstimationProject.h"

using namespace quarn;
using quarn::test::EstimationProject;

namespace {

// Checks the editor for observation weights against a real project database: lists are filled,
// edited through the row ids they hand out, then either copied back or dropped. Each test that
// lists weights sets the estimator type first and then calls init(), because the type decides
// which weight column the lists show and which one ok() writes. The fixture looks at the result
// from two sides: rows() reads the editor's working lists, weights() reads the TestPoints table
// itself. A difference between the two is an edit not yet copied back.
class Weights : public EstimationProject
{
protected:
    QStringList rows(ObservationWeights &w, ObservationWeights::List list)
    {
        QStringList out;
        for (const ObservationWeights::Row &r : w.rows(list))
            out << QStringLiteral("%1 %2").arg(r.label).arg(r.weight);
        return out;
    }
    // Reads both weight columns from the table, so a test also sees that the other estimator's
    // column was left alone. SQLite writes a real number with its decimal point here, which gives
    // "7.0" where rows() gives "7".
    QStringList weights()
    {
        QStringList out;
        SqlQuery q(db, QStringLiteral("SELECT Label || ' ' || PESTWeight || ' ' || UCODEWeight FROM TestPoints ORDER BY rowid"));
        while (q.next())
            out << q.toText(0);
        return out;
    }
};

TEST_F(Weights, CaptionsByEstimator)
{
    ObservationWeights w(db, prompter);
    w.setType("PEST");
    EXPECT_EQ(w.caption(), "PEST Weight for Test Points" + QString(33, ' ') + "(F1 for Help)");
    w.setType("UCODE");
    EXPECT_EQ(w.caption(), "UCODE Weight for Test Points" + QString(29, ' ') + "(F1 for Help)");
    // A type that is neither estimator still gives a caption, with four dots in place of the name.
    w.setType("other");
    EXPECT_EQ(w.caption(), ".... Weight for Test Points" + QString(18, ' ') + "(F1 for Help)");
}

TEST_F(Weights, PestWeightsListedEditedAndCopiedBack)
{
    fillTaggedModel();
    sql({"INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (26, -1, 0, 1, 1), (27, -1, 0, 2, 2)",
         // Two piezometers of one label and a type of its own.
         "INSERT INTO TestPoints (VID, Label, Type, PESTWeight, UCODEWeight) VALUES (26, 'PZ1', 'Piezometer', 7, 7), "
         "(27, 'X', 'Other', 3, 3)"});
    ObservationWeights w(db, prompter);
    w.setType("PEST");
    ASSERT_TRUE(w.init());
    // The point X has a type outside the three kinds, so none of the lists shows it. The added PZ1
    // comes last with its own weight of 7.
    EXPECT_EQ(rows(w, ObservationWeights::Piezometers), QStringList({"PZ1 1", "PZ2 2.5", "PZ1 7"}));
    EXPECT_EQ(rows(w, ObservationWeights::Gages), QStringList({"G7 0.5"}));
    EXPECT_EQ(rows(w, ObservationWeights::LakeStages), QStringList({"LS1 1"}));
    const auto piezometers = w.rows(ObservationWeights::Piezometers);
    // An edit is addressed by the row id taken from the list, not by label, so of the two PZ1 rows
    // just the first becomes 4.
    ASSERT_TRUE(w.setWeight(ObservationWeights::Piezometers, piezometers[0].rowid, 4));
    ASSERT_TRUE(w.setWeight(ObservationWeights::Piezometers, piezometers[1].rowid, 5));
    EXPECT_TRUE(w.changed());
    ASSERT_TRUE(w.ok());
    // The rows go back in order, each to every piezometer of its label: the later PZ1 row wins.
    EXPECT_EQ(weights(), QStringList({"PZ1 7.0 2.0", "PZ2 5.0 1.0", "G7 0.5 1.0", "LS1 1.0 1.0", "PZ1 7.0 7.0",
                                      "X 3.0 3.0"}));
    // The working lists are tables in the project database, and ok() must take all three away
    // again.
    EXPECT_FALSE(db.hasTable("Piezometer_Weights"));
    EXPECT_FALSE(db.hasTable("Gage_Weights"));
    EXPECT_FALSE(db.hasTable("Lake_Stage_Weights"));
}

TEST_F(Weights, UcodeWeightsAndAnEmptyKind)
{
    fillTaggedModel();
    sql({"DELETE FROM TestPoints WHERE Type = 'Gage'"});
    ObservationWeights w(db, prompter);
    w.setType("UCODE");
    ASSERT_TRUE(w.init());
    EXPECT_EQ(rows(w, ObservationWeights::Piezometers), QStringList({"PZ1 2", "PZ2 1"}));
    // With the only gage deleted, its list is disabled while the other two kinds go on working.
    EXPECT_FALSE(w.listEnabled(ObservationWeights::Gages));
    EXPECT_TRUE(w.listEnabled(ObservationWeights::LakeStages));
    const auto lake = w.rows(ObservationWeights::LakeStages);
    ASSERT_TRUE(w.setWeight(ObservationWeights::LakeStages, lake[0].rowid, 9));
    ASSERT_TRUE(w.ok());
    // Only the UCODE column of LS1 moves, from 1.0 to 9.0; the PEST weights stay as they were.
    EXPECT_EQ(weights(), QStringList({"PZ1 1.0 2.0", "PZ2 2.5 1.0", "LS1 1.0 9.0"}));
}

TEST_F(Weights, CancelAsksOnlyAfterAnEdit)
{
    fillTaggedModel();
    const QStringList before = weights();
    ObservationWeights w(db, prompter);
    w.setType("PEST");
    ASSERT_TRUE(w.init());
    ASSERT_TRUE(w.cancel());
    EXPECT_TRUE(prompter.records().isEmpty());

    // The cancel above ended the first round, so the lists are set up again before the next edit.
    ASSERT_TRUE(w.init());
    const auto rows = w.rows(ObservationWeights::Gages);
    ASSERT_TRUE(w.setWeight(ObservationWeights::Gages, rows[0].rowid, 8));
    const QString question = "Any changes made to the weights will be lost.\rAre you sure you wish to cancel?";
    prompter.expectMessage("Cancel?", question, MsgButtons::YesNo, MsgIcon::Question, MsgAnswer::No);
    // The answer No makes cancel() return false, which keeps the editor in use with its edit of 8
    // intact.
    EXPECT_FALSE(w.cancel());
    EXPECT_EQ(w.rows(ObservationWeights::Gages)[0].weight, 8); // the edited lists stay
    prompter.expectMessage("Cancel?", question, MsgButtons::YesNo, MsgIcon::Question, MsgAnswer::Yes);
    EXPECT_TRUE(w.cancel());
    EXPECT_TRUE(prompter.allPlayed());
    EXPECT_EQ(weights(), before);
    EXPECT_FALSE(db.hasTable("Gage_Weights"));
}

TEST_F(Weights, ProjectWithoutTestPoints)
{
    ObservationWeights w(db, prompter);
    w.setType("PEST");
    ASSERT_TRUE(w.init());
    // The three list kinds have the values 0 to 2, so the cast visits each of them once.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(w.listEnabled(ObservationWeights::List(i)));
    // Nothing to copy back still counts as success.
    EXPECT_TRUE(w.ok());
}

} // namespace
