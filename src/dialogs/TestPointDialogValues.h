#pragma once

// The test-point dialog: type, label, position and one observed value
// shared by the three types, with OK's checks.

#include "dialogs/ElementDialogCheck.h"

namespace quarn {

enum class TestPointType { Piezometer = 0, Gage = 1, LakeStage = 2 };
// "Gage" and "Lake Stage" exactly; any other text is a piezometer.
TestPointType testPointTypeOf(const QString &text);
QString testPointTypeText(TestPointType type);

// Boxes named by a failed check.
enum TestPointBox : int { TestPointX = 0, TestPointY = 1, TestPointObserved = 2 };

// The stored values: the `TestPoints` row and its vertex.
struct TestPointRow
{
    QString Label;
    QString Type = QStringLiteral("Piezometer");
    double ObsHead = 0, ObsStreamFlow = 0;
    double X = 0, Y = 0;
};

struct TestPointDialogValues
{
    TestPointType type = TestPointType::Piezometer;
    QString label;
    QString x = QStringLiteral("0"), y = QStringLiteral("0"), observed = QStringLiteral("0");
};

class TestPointDialogForm
{
public:
    explicit TestPointDialogForm(bool computeMeters = true, bool basemapMeters = true)
        : mComputeMeters(computeMeters), mBasemapMeters(basemapMeters)
    {
    }

    const TestPointDialogValues &values() const { return mValues; }
    void setType(TestPointType type) { mValues.type = type; }
    void setLabel(const QString &label) { mValues.label = label; }
    void setX(const QString &text) { mValues.x = text; }
    void setY(const QString &text) { mValues.y = text; }
    void setObservedText(const QString &text) { mValues.observed = text; }

    QString observedPrompt() const;
    QString observedUnits() const;
    // The units of the open project (the dialog outlives a project).
    void setUnits(bool computeMeters, bool basemapMeters)
    {
        mComputeMeters = computeMeters;
        mBasemapMeters = basemapMeters;
    }
    QString mapUnits() const { return mBasemapMeters ? QStringLiteral("m") : QStringLiteral("ft"); }
    // The note under a gage or a lake stage; empty for a piezometer.
    QString note() const;

    // The lets in the editor's order.  For a stored type other than the
    // three texts the point loads as a piezometer with its own observed
    // head, never a value left from the dialog's last use.
    void load(const TestPointRow &row);
    // OK passed its checks: the box's number is the observed value.
    void accept();
    // "Invalid Entry": the last accepted value back into the box.
    void restoreObserved();
    // The gets: the observed value goes to the field of the chosen type, 0 to the other.
    TestPointRow gets() const;

private:
    enum Kept { KeptObserved, KeptX, KeptY, KeptCount };

    TestPointDialogValues mValues;
    double mObserved = 0;
    KeptNumbers<KeptCount> mKept;
    bool mComputeMeters;
    bool mBasemapMeters;
};

struct TestPointCheckContext
{
    QString openingLabel;
    LabelLookup lookup;
};

std::optional<DialogCheckFailure> checkTestPointDialog(const TestPointDialogValues &values,
                                                       const TestPointCheckContext &context);

QString testPointDialogCaption();
// The information box after an edit while a solution is valid.
QString testPointChangedTitle();
QString testPointChangedText();

} // namespace quarn
