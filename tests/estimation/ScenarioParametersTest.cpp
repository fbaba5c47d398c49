// The scenario parameters of a project as the estimators see them: one per
// tag in play and kind, valued by the first row that carries the tag, named
// once for the whole set.

#include "estimation/ScenarioParameters.h"

#include "EstimationProject.h"

using namespace quarn;
using quarn::test::EstimationProject;

namespace {

class ScenarioParameters : public EstimationProject
{
protected:
    QStringList table()
    {
        QStringList out;
        for (const EstimationParameter &p : estimationParameters(db))
            out << QStringLiteral("%1 %2 %3 %4").arg(pestGroupName(p.kind), p.tag, p.name).arg(p.value);
        return out;
    }
};

TEST_F(ScenarioParameters, NewProjectHasNone)
{
    EXPECT_FALSE(anyScenarioFlag(db));
    EXPECT_TRUE(estimationParameters(db).isEmpty());
}

TEST_F(ScenarioParameters, OneParameterPerTagAndKindWithDistinctNames)
{
    fillTaggedModel();
    EXPECT_TRUE(anyScenarioFlag(db));
    // k2 is shared by two inhomogeneities (the first gives 5); res by two
    // strings (the first gives 1); kaq by the aquifer conductivity and a
    // recharge, which gets a name of its own.
    EXPECT_EQ(table(), QStringList({"Kh kaq kaq_________ 10", "Base base base________ -10",
                                    "Khi k2 k2__________ 5", "Rch rch rch_________ 0.001",
                                    "Rch kaq kaq_______rc 0", "Res res res_________ 1"}));
}

TEST_F(ScenarioParameters, SelectionFollowsFlagsAndNone)
{
    fillTaggedModel();
    sql({"UPDATE LinesinkStrings SET chkScenario = 0 WHERE PID = 5",
         // A cleared flag keeps its tag but takes the value out of play.
         "UPDATE Inhomogeneities SET chkScenarioRecharge = 0",
         "UPDATE Model SET ScenBaseElev = '__NONE__'"});
    // The creek alone has the flag, yet the value comes from the first row
    // carrying the tag, the river's.
    EXPECT_EQ(table(), QStringList({"Kh kaq kaq_________ 10", "Khi k2 k2__________ 5", "Res res res_________ 1"}));
}

TEST_F(ScenarioParameters, TagsDifferingInLetterCaseNameOneParameter)
{
    fillTaggedModel();
    sql({"UPDATE Inhomogeneities SET ScenHydCond = 'K2' WHERE PID = 8"});
    const QList<EstimationParameter> parameters = estimationParameters(db);
    int khi = 0;
    for (const EstimationParameter &p : parameters)
        khi += p.kind == ScenarioKind::InhomogeneityHydCond;
    EXPECT_EQ(khi, 1);
    EXPECT_EQ(parameterNameOf(parameters, ScenarioKind::InhomogeneityHydCond, QStringLiteral("K2")), "k2__________");
}

TEST_F(ScenarioParameters, NamesOfSharedTagsStayWithinTwelveCharacters)
{
    sql({"UPDATE Model SET chkScenarioHydCond = 1, ScenHydCond = 'abcdefghijkl', chkScenarioBaseElev = 1, "
         "ScenBaseElev = 'ABCDEFGHIJKL'",
         "INSERT INTO Inhomogeneities (PID, Label, chkScenarioHydCond, ScenHydCond) VALUES (30, 'A', 1, "
         "'abcdefghijkl')"});
    const QList<EstimationParameter> parameters = estimationParameters(db);
    ASSERT_EQ(parameters.size(), 3);
    EXPECT_EQ(parameters[0].name, "abcdefghijkl");
    EXPECT_EQ(parameters[1].name, "ABCDEFGHI_bs");
    EXPECT_EQ(parameters[2].name, "abcdefghi_ki");
    // A tag the list does not hold is filled as the template always did.
    EXPECT_EQ(parameterNameOf(parameters, ScenarioKind::LinesinkResistance, QStringLiteral("r")), "r___________");
}

} // namespace
