/*
 * Checks the rules for naming a feature and which captions offer a colour. The name check runs
 * against stored flux inspection rows and reports a refusal through the scripted prompter, so each
 * case scripts the box it expects before the call and then confirms that it was shown. The caption
 * check needs no project.
 */
#include "elements/NamedFeatureDialog.h"

#include "ElementFixture.h"
#include "elements/FluxInspect.h"

namespace quarn {
namespace {

using NamedFeatures = test::ElementFixture;

TEST_F(NamedFeatures, OkRefusesEmptyNamesAndNamesOfFluxLines)
{
    insertFluxInspectRow(db, 1, NamedFeature{QStringLiteral("Section A"), 0});
    insertFluxInspectRow(db, 2, NamedFeature{QStringLiteral("O'Brien's cut"), 0});
    const QString duplicate = QStringLiteral("Duplicate Label");
    struct Case
    {
        const char *label;
        const char *opening;
        QString refusal; // title of the refusal; empty: accepted
        // The refusal quotes the stored spelling, not the typed one: entering "section a" is
        // answered with 'Section A'. The name with apostrophes must be found as well, so its
        // quotes may not break the lookup.
        QString text;
    } const cases[] = {
        {"Section B", "", QString(), QString()},
        {"section a", "", duplicate, QStringLiteral("Label ('Section A') already exists!\rPlease enter a new label.")},
        // A line keeps its own name; only its letter case changed is a new name.
        {"Section A", "Section A", QString(), QString()},
        {"SECTION A", "Section A", duplicate, QStringLiteral("Label ('Section A') already exists!\rPlease enter a new label.")},
        {"O'Brien's cut", "", duplicate,
         QStringLiteral("Label ('O'Brien's cut') already exists!\rPlease enter a new label.")},
        {"", "", QStringLiteral("Data Missing"), QStringLiteral("Label must be specified. ")},
    };
    for (const Case &c : cases) {
        if (!c.refusal.isEmpty())
            prompter.expectMessage(c.refusal, c.text, MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
        // Returns true when the name is accepted. In those cases no box is scripted.
        EXPECT_EQ(checkNamedFeature(db, QString::fromUtf8(c.label), QString::fromUtf8(c.opening), prompter),
                  c.refusal.isEmpty())
            << c.label;
        EXPECT_TRUE(prompter.allPlayed()) << c.label;
    }
}

// The caption is compared as a whole and by letter case, so "domain properties" is turned down
// although "Domain Properties" is accepted.
TEST(NamedFeatureCaptions, OnlyDomainsUsesOfferAColour)
{
    for (const char *caption : {"Domain Properties", "Farfield Properties", "Model Boundary Properties"})
        EXPECT_TRUE(namedFeatureShowsColor(QString::fromLatin1(caption))) << caption;
    for (const char *caption : {"Flux Inspection Line Properties", "Capzone Properties", "domain properties"})
        EXPECT_FALSE(namedFeatureShowsColor(QString::fromLatin1(caption))) << caption;
}

} // namespace
} // namespace quarn
