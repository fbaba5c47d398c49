/*
 * Names, stores, checks and draws the polygons of the Domains table: hydrologic units and the
 * far-field and model boundaries that belong to them. A boundary is tied to its unit by its label
 * alone, a fixed prefix followed by the unit's label, so the checks rebuild or cut labels to find
 * the related rings. ModelCheckBoundary compares a newly entered ring with those stored rings to
 * keep the unit inside the far field and the far field inside the model boundary. Visibility when
 * drawing depends on the stored far-field flag.
 */
#include "elements/Domains.h"

#include "base/FailureReport.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "db/Database.h"
#include "view/VGraphGDI.h"

namespace quarn {

namespace {

constexpr int kDomainHelp = 11003;

std::optional<NamedFeature> boundaryDialog(const QString &prompt, const QString &label,
                                           const NamedFeatureDialog &dialog)
{
    return dialog(NamedFeaturePreset{prompt, label, 0, kDomainHelp, false});
}

// The match ignores the case of ASCII letters, so "far_field_north" finds "Far_Field_North". An
// unknown label gives an empty ring, not a failure.
Ring ringOfLabel(Database &db, const QString &label)
{
    const QVariant pid = db.scalar(QStringLiteral("SELECT PID FROM Domains WHERE Label = ? COLLATE NOCASE"), {label});
    if (!pid.isValid())
        return Ring();
    return positionsOf(loadVertices(db, std::int32_t(pid.toInt())));
}

bool labelExists(Database &db, const QString &label)
{
    return db.scalar(QStringLiteral("SELECT 1 FROM Domains WHERE Label = ? COLLATE NOCASE"), {label}).isValid();
}

// Stops at the first point outside. With no points the loop does not run and the result is true,
// so a related polygon that does not exist yet cannot fail a check.
bool allInside(const Ring &points, const Ring &ring, Prompter &prompter)
{
    for (const MapPoint &p : points) {
        if (!IsInDomain(ring, p, prompter))
            return false;
    }
    return true;
}

} // namespace

// ModelCheckBoundary gets the unit back by cutting this prefix off with mid(10); change the two
// together.
QString farFieldLabel(const QString &unitLabel)
{
    return QStringLiteral("Far_Field_") + unitLabel;
}

// The prefix is six characters long, and the mid(6) in ModelCheckBoundary depends on that.
QString modelBoundaryLabel(const QString &unitLabel)
{
    return QStringLiteral("Model_") + unitLabel;
}

std::optional<NamedFeature> ModelAddDomain(Database &db, Prompter &prompter, const NamedFeatureDialog &dialog)
{
    // Asks again, with a blank label, until the label is new or the user cancels. Units must have
    // distinct labels because ringOfLabel looks a polygon up by label and takes one row.
    for (;;) {
        const std::optional<NamedFeature> f =
            dialog(NamedFeaturePreset{QStringLiteral("Domain Properties"), QString(), 0, kDomainHelp, true});
        if (!f)
            return std::nullopt;
        if (!labelExists(db, f->Label))
            return f;
        prompter.message(QStringLiteral("A Hydrologic Unit Boundary with that label already exists!\r\n"
                                        "Please choose another name."),
                         MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Non-unique label"));
    }
}

std::optional<NamedFeature> ModelAddFarFieldBoundary(const QString &unitLabel, const NamedFeatureDialog &dialog)
{
    return boundaryDialog(QStringLiteral("Farfield Properties"), farFieldLabel(unitLabel), dialog);
}

std::optional<NamedFeature> ModelAddModelBoundary(const QString &unitLabel, const NamedFeatureDialog &dialog)
{
    return boundaryDialog(QStringLiteral("Model Boundary Properties"), modelBoundaryLabel(unitLabel), dialog);
}

// Only a far-field boundary sets the flag. A model boundary is stored with 0, like a unit, so
// domainVisible shows and hides it with the unit boundaries.
void insertDomainRow(Database &db, std::int32_t pid, DomainKind kind, const NamedFeature &feature)
{
    db.execute(QStringLiteral("INSERT INTO Domains (Label, PID, Color, FarFieldBoundary, NearFieldHU) "
                              "VALUES (?, ?, ?, ?, 1)"),
               {feature.Label.isEmpty() ? QVariant() : QVariant(feature.Label), pid, feature.color,
                kind == DomainKind::FarField ? 1 : 0});
}

bool isDomain(Database &db, std::int32_t pid)
{
    return db.scalar(QStringLiteral("SELECT 1 FROM Domains WHERE PID = ?"), {pid}).isValid();
}

// The label must carry the prefix of its kind, since it is cut by position: "Far_Field_North"
// gives the unit "North", whose model boundary is looked up as "Model_North". A false result means
// the user has been told to enter the ring again. Kinds other than FarField and Model pass
// unchecked.
bool ModelCheckBoundary(Database &db, DomainKind kind, const QString &label, const Ring &ring, Prompter &prompter)
{
    const QString cr = QStringLiteral("\r");
    const QString title = QStringLiteral("Please Re-enter FarField Boundary");
    if (kind == DomainKind::FarField) {
        const QString unit = label.mid(10);
        bool ok = allInside(ringOfLabel(db, unit), ring, prompter);
        const Ring model = ringOfLabel(db, modelBoundaryLabel(unit));
        // The existence test matters: with no model boundary stored, model is an empty ring, and
        // the new far field would be tested against a polygon without vertices.
        if (ok && labelExists(db, modelBoundaryLabel(unit)))
            ok = allInside(ring, model, prompter);
        if (!ok) {
            prompter.message(QStringLiteral("The Hydrologic Unit Boundary '") + unit + QStringLiteral("' is not inside the") +
                                 cr + QStringLiteral("FarField boundary which you just entered.") + cr +
                                 QStringLiteral("Or the FarField Boundary is not inside the Model Boundary.") + cr +
                                 cr + QStringLiteral("Please Re-enter the FarField boundary."),
                             MsgButtons::Ok, MsgIcon::Exclamation, title);
        }
        return ok;
    }
    if (kind == DomainKind::Model) {
        const QString farField = farFieldLabel(label.mid(6));
        // Checks the stored far field against the new ring; if none has been stored, its ring is
        // empty and the new boundary is accepted.
        if (!allInside(ringOfLabel(db, farField), ring, prompter)) {
            prompter.message(QStringLiteral("The Farfield Boundary  '") + farField + QStringLiteral("' is not inside the") +
                                 cr + QStringLiteral("Model boundary which you just entered.") + cr + cr +
                                 QStringLiteral("Please Re-enter the Model boundary."),
                             MsgButtons::Ok, MsgIcon::Exclamation, title);
            return false;
        }
    }
    return true;
}

bool domainVisible(const ElementDisplay &display, bool farField)
{
    return farField ? display.showFarFieldBoundaries : display.showUnitBoundaries;
}

// The first field follows the user's setting alone; the second is also on during string entry or
// while a vertex move is pending, even with the setting off.
SharedPolygonMarkers domainMarkers(const ElementDisplay &display)
{
    return SharedPolygonMarkers{display.showDomainVertices,
                                display.showDomainVertices || display.stringEntry || display.moveVertexPending};
}

void ModelDrawDomain(const ElementDrawContext &ctx, std::int32_t pid, int mode, ColorRef passedcolor, bool Editing)
{
    trapFailures(ctx.prompter, QStringLiteral("ModelDrawDomain"), FailureForm::Long, [&] {
        const QVariant farField =
            ctx.db.scalar(QStringLiteral("SELECT FarFieldBoundary FROM Domains WHERE PID = ?"), {pid});
        // A PID without a Domains row is treated as a failure and reported by the surrounding
        // trap, whereas a hidden domain simply returns.
        if (!farField.isValid())
            throw QuarnError(3021, QStringLiteral("No current record."));
        if (!domainVisible(ctx.display, farField.toInt() != 0))
            return;
        // The index covers the whole Domains table, not just this polygon, and is rebuilt on each
        // call; to draw many polygons, use the layer routine.
        const SharedVertexIndex index(ctx.db, QStringLiteral("Domains"));
        drawSharedVertexPolygon(ctx, loadVertices(ctx.db, pid), mode, Editing, passedcolor, index,
                                domainMarkers(ctx.display));
    });
}

void ModelDrawAllDomains(const ElementDrawContext &ctx)
{
    trapFailures(ctx.prompter, QStringLiteral("ModelDrawAllDomains"), FailureForm::Long, [&] {
        // The named column supplies the flag handed to the lambda, so visibility is decided
        // polygon by polygon.
        drawSharedVertexLayer(ctx, QStringLiteral("Domains"), domainMarkers(ctx.display),
                              QStringLiteral("FarFieldBoundary"),
                              [&](bool farField) { return domainVisible(ctx.display, farField); });
    });
}

} // namespace quarn
