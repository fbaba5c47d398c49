/*
 * Keeps the uniform-flow settings in the Model row in step with one vertex under kUniformFlowPID,
 * and draws their symbol. uniformFlowCommand only asks and, on Place, writes nothing; the writing
 * is left to ElemAddUniformFlow, which runs the dialog over the stored values and then replaces
 * vertex and fields together. UNIFLOWCompute is the shared switch: placing or editing sets it to
 * 1, removal clears it, and both the removal question and the drawing test it. The add and draw
 * paths trap their failures, while the command and the removal let them reach the caller.
 */
#include "elements/UniformFlow.h"

#include "base/FailureReport.h"
#include "base/Prompter.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "elements/VertexRecords.h"
#include "view/VGraphGDI.h"

namespace quarn {

namespace {

void unchangedBox(Prompter &prompter)
{
    prompter.message(QStringLiteral("Uniform Flow settings have not been changed."), MsgButtons::Ok,
                     MsgIcon::Information, QStringLiteral("No Change"));
}

UniformFlowValues storedValues(Database &db)
{
    const QVariantList row = db.firstRow(
        QStringLiteral("SELECT UNIFLOWRefHead, UNIFLOWGradient, UNIFLOWOrientation FROM Model LIMIT 1"));
    // Without a Model row the dialog opens over the defaults, three zeros.
    if (row.size() < 3)
        return {};
    return UniformFlowValues{row[0].toDouble(), row[1].toDouble(), row[2].toDouble()};
}

} // namespace

bool ElemAddUniformFlow(Database &db, Prompter &prompter, const ElementEditHooks &hooks,
                        const MapPoint &LastMousePoint, bool JustSetProperties, const UniformFlowDialog &dialog)
{
    // Copied because LastMousePoint is a reference and the dialog runs before the writes: the
    // point stays the pressed one even if the caller's variable changes meanwhile.
    const MapPoint at = LastMousePoint;
    bool written = false;
    trapFailures(prompter, QStringLiteral("ElemAddUniformFlow"), FailureForm::Long, [&] {
        const std::optional<UniformFlowValues> values = dialog(storedValues(db));
        if (!values) {
            unchangedBox(prompter);
            return;
        }
        // Opened only once the dialog has returned, so no transaction is held while the user
        // types.
        Transaction tx(db);
        if (!JustSetProperties) {
            // The old reference vertex must go before the new one is added below, or two rows
            // would share this PID.
            db.execute(QStringLiteral("DELETE FROM Vertices WHERE PID = ?"), {kUniformFlowPID});
            db.execute(QStringLiteral("UPDATE Model SET UNIFLOWRefX = ?, UNIFLOWRefY = ?"), {at.X, at.Y});
        }
        // Runs for an edit of the values too, so accepting the dialog switches the uniform flow on
        // even when it was off.
        db.execute(QStringLiteral("UPDATE Model SET UNIFLOWRefHead = ?, UNIFLOWGradient = ?, "
                                  "UNIFLOWOrientation = ?, UNIFLOWCompute = 1"),
                   {values->Head, values->Gradient, values->Orientation});
        if (!JustSetProperties) {
            std::int32_t unused = 0;
            // ElemAddVertex traps its own failure and reports it only as 0. Without this test the
            // commit would keep the new reference point with its vertex deleted. The counter is a
            // dummy, since a Seq of 0 leaves it untouched.
            if (ElemAddVertex(db, at.X, at.Y, kUniformFlowPID, 0, unused, prompter) == 0)
                return; // its box was shown; the old point stays
        }
        tx.commit();
        // Set only after the commit, so a cancel, a failed vertex or a trapped failure runs none
        // of the hooks.
        written = true;
    });
    // The redraw first, then View > Elements on (so that elements switched
    // off appear at the next redraw), then the question about the solution.
    if (written) {
        callHook(hooks.redraw);
        callHook(hooks.showElementsLayer);
        callHook(hooks.invalidateSolution);
    }
    return written;
}

QString uniformFlowWarning()
{
    return QStringLiteral("Uniform flow is not an analytic element, but an approximation\r"
                          "of local ambient flow used for conceptual modeling purposes.\r"
                          "While it technically can be combined with analytic elements it\r"
                          "should not generally  be part of a groundwater flow model.\r"
                          "\r"
                          "Please refer to the the QUARN manual for details about the proper\r"
                          "use of uniform flow.\r"
                          "\r"
                          "Press NO to remove any current uniform flow settings.\r"
                          "\r"
                          "Do you wish to use uniform flow? ");
}

UniformFlowChoice uniformFlowCommand(Database &db, Prompter &prompter)
{
    const MsgAnswer answer = prompter.message(uniformFlowWarning(),
        MsgButtons::YesNoCancel, MsgIcon::Exclamation, QStringLiteral("Warning - Uniform Flow"));
    if (answer == MsgAnswer::Yes)
        return UniformFlowChoice::Place;
    // Any answer other than Yes and No counts as Cancel.
    if (answer != MsgAnswer::No) {
        unchangedBox(prompter);
        return UniformFlowChoice::Unchanged;
    }
    // With nothing to remove the second question is skipped; the result is Kept, the same as when
    // the user declines the removal.
    if (db.scalar(QStringLiteral("SELECT UNIFLOWCompute FROM Model LIMIT 1")).toInt() == 0)
        return UniformFlowChoice::Kept;
    if (prompter.message(QStringLiteral("Remove the current uniform flow field?"), MsgButtons::YesNo,
                         MsgIcon::Question, QStringLiteral("Remove function")) == MsgAnswer::Yes) {
        ElemRemoveUniformFlow(db);
        return UniformFlowChoice::Removed;
    }
    prompter.message(QStringLiteral("Uniform flow is still in use"), MsgButtons::Ok, MsgIcon::Information,
                     QStringLiteral("Operation canceled"));
    return UniformFlowChoice::Kept;
}

void ElemRemoveUniformFlow(Database &db)
{
    // Fields and vertex go together: a failure between the two statements must not leave a
    // pickable vertex for a uniform flow that is switched off.
    Transaction tx(db);
    db.execute(QStringLiteral("UPDATE Model SET UNIFLOWRefX = 0, UNIFLOWRefY = 0, UNIFLOWRefHead = 0, "
                              "UNIFLOWGradient = 0, UNIFLOWOrientation = 0, UNIFLOWCompute = 0"));
    db.execute(QStringLiteral("DELETE FROM Vertices WHERE PID = ?"), {kUniformFlowPID});
    tx.commit();
}

void ElemDrawUniformFlow(const ElementDrawContext &ctx, int mode)
{
    trapFailures(ctx.prompter, QStringLiteral("ElemDrawUniformFlow"), FailureForm::Long, [&] {
        const QVariantList row = ctx.db.firstRow(QStringLiteral(
            "SELECT UNIFLOWCompute, UNIFLOWRefX, UNIFLOWRefY, UNIFLOWOrientation FROM Model LIMIT 1"));
        // The switch decides, not the coordinates: after a removal the stored point is 0, 0, which
        // is also a valid position.
        if (row.size() < 4 || row[0].toInt() == 0)
            return;
        ColorRef color = 0;
        switch (mode) {
        case DrawNormal:
            color = paletteColor(2);
            break;
        case DrawSelected:
            color = rgbColor(255, 0, 0);
            break;
        case DrawErase:
            color = ctx.backColor;
            break;
        default:
            return;
        }
        // Drawn from the point in the Model row, not from the vertex, so code that moves the
        // vertex must update both. The map is not refreshed here.
        ctx.gdi.vgGDISymbol(row[1].toDouble(), row[2].toDouble(), CirclesRay, color, 1, row[3].toDouble(), 1.0);
    });
}

} // namespace quarn
