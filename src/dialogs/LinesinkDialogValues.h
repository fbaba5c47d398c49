#pragma once

// The line-sink string dialog: the values of its controls, the state of its
// controls (enabled, shown, captions), which in this dialog carries over from
// one showing to the next, the reactions of its options, boxes and check
// boxes, and the checks its OK runs.  The widget
// (gui/LinesinkStringDialog) shows a LinesinkDialogForm; the property editor
// (PropertyEditing.h) loads it from a LinesinkStrings row and reads it back.

#include "dialogs/ElementDialogCheck.h"
#include "elements/Linesinks.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace quarn {

enum class LinesinkTab { General = 0, Routing = 1, Scenarios = 2 };

// Value boxes: 0 starting head, 1 ending head, 2 resistance, 3 width, 4 depth,
// 5 overland flow, 6 end inflow, 7 total discharge or lake bottom, 8 the
// stage table's name, 9 precipitation, 10 evapotranspiration.
enum LinesinkBox : int {
    LsStartHead = 0, LsEndHead, LsResistance, LsWidth, LsDepth, LsOverlandFlow, LsEndInflow, LsTotalDischarge,
    LsOutletTable, LsPrecipitation, LsEvapotranspiration
};
inline constexpr int kLinesinkBoxCount = 11;
// Tag box 1 (the resistance's scenario tag), as a failed check names it.
inline constexpr int kLinesinkTagBox = 101;

// The routing check boxes.
enum LinesinkRoutingBox : int { LsUseRouting = 0, LsEndStream, LsInletStream, LsOutletStream };

LinesinkTab tabOfLinesinkBox(int box);

// One LinesinkStrings row as the editor moves it (nulls already made 0 or
// empty, as the dialog's sets make them).
struct LinesinkRow
{
    QString Label;
    std::int32_t HeadSpecified = 1;
    double StartingHead = 0, EndingHead = 0, Resistance = 0, Width = 0, Depth = 0;
    std::int32_t Routing = 0, EndStream = 0;
    double OverlandFlow = 0, EndInflow = 0, Evapotranspiration = 0, Precipitation = 0;
    QString ScenResistance = QStringLiteral("__NONE__");
    QString ScenFluxName = QStringLiteral("__NONE__");
    bool chkScenario = false;
    std::int32_t Drain = 0, Gallery = 0, Lake = 0;
    double TotalDischarge = 0;
    std::int32_t InletStream = 0, OutletStream = 0;
    QString OutletTable = QStringLiteral("0");
    std::int32_t FarField = 0;
    std::int32_t AutoSWIZC = 0;

    bool operator==(const LinesinkRow &) const = default;
};

struct LinesinkDialogValues
{
    QString label;
    std::array<QString, kLinesinkBoxCount> boxes{
        QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
        QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
        QStringLiteral("Filename"), QStringLiteral("0"), QStringLiteral("0")};
    std::optional<LinesinkKind> kind = LinesinkKind::HeadSpecified; // at most one option is selected
    bool farField = false; // Treat as "far-field"
    std::array<bool, 4> routing{};
    std::optional<int> location; // Auto(0..2)
    bool scenario = false;       // "Include in scenarios"
    QString resistanceTag = QStringLiteral("__NONE__"); // tag box 1
    QString fluxTag = QStringLiteral("__NONE__");       // tag box 2 (never shown)
};

// The state of the controls: set by the reactions, kept between showings.
struct LinesinkControls
{
    // A box with its prompt and unit caption.
    std::array<bool, kLinesinkBoxCount> boxEnabled{};
    std::array<bool, kLinesinkBoxCount> boxShown{};
    std::array<QString, kLinesinkBoxCount> prompt; // box 10 shares box 6's place and prompt
    std::array<QString, kLinesinkBoxCount> unit;
    bool farFieldEnabled = true;
    std::array<bool, 4> routingEnabled{true, false, false, false};
    bool routingTab = true;
    bool scenariosTab = true;
    bool stagePromptEnabled = false; // Filename for "stage table":
    bool stageListEnabled = false;
    bool tagEnabled = false; // tag box 1 and its prompt
};

class LinesinkDialogForm
{
public:
    // The initial state of a newly loaded dialog (units from the flag).
    explicit LinesinkDialogForm(bool computeMeters = true);
    static bool computeMetersOf(Database &db);

    const LinesinkDialogValues &values() const { return mValues; }
    const LinesinkControls &controls() const { return mControls; }
    bool invalidate() const { return mInvalidate; }
    QString basePath() const { return mBasePath; }

    // --- Control changes (the user's clicks and typing) --------------------
    void setLabel(const QString &label) { mValues.label = label; }
    void labelFocused() { mInvalidate = true; }
    void setText(int box, const QString &text);
    // Leaving a value box: the empty boxes among 0 to 9 become "0".
    void fillEmptyBoxes();
    void selectKind(LinesinkKind kind);
    void setFarField(bool on);
    void setRouting(int which, bool on);
    void setLocation(int option);
    void setScenario(bool on);
    void setResistanceTag(const QString &tag) { mValues.resistanceTag = tag; }
    void setFluxTag(const QString &tag) { mValues.fluxTag = tag; }
    // A file chosen in the stage-table list: its name cut to 8 characters, then before its first ".".
    void chooseStageFile(const QString &fileName);

    // --- Properties -----------------------------------------------------------
    void setBasePath(const QString &folder);
    // The sets of the editor, in its order, then init().
    void load(const LinesinkRow &row);
    // Brings the controls in line with the options and clears Invalidate.
    void init();
    // The gets, as the editor writes them back (before the kind rules).
    LinesinkRow gets() const;
    bool checkRouting() const { return mValues.routing[LsUseRouting]; }

private:
    void checkOptions();
    void headSpecClicked();
    void lakeClicked();
    void farFieldReaction();
    void routingReaction();
    void scenarioReaction();
    void enableBoxes(std::initializer_list<int> boxes, bool on);
    void setNumber(int box, double value);
    double number(int box) const;
    QString length() const;
    QString flow() const;
    QString velocity() const;

    LinesinkDialogValues mValues;
    LinesinkControls mControls;
    bool mInvalidate = false;
    bool mComputeMeters = true;
    QString mBasePath;
    KeptNumbers<kLinesinkBoxCount> mLoaded;
};

// The "*.stg" files of a folder, sorted; empty for an empty or missing folder.
QStringList stageTableFiles(const QString &folder);

struct LinesinkCheckContext
{
    QString openingLabel;
    LabelLookup lookup;
};

// OK's checks in their order; the first that fails, or nullopt.  Boxes 0 to 9
// are expected filled (fillEmptyBoxes runs first).  Throws when the label
// look-up fails.
std::optional<DialogCheckFailure> checkLinesinkDialog(const LinesinkDialogValues &values,
                                                      const LinesinkControls &controls,
                                                      const LinesinkCheckContext &context);

QString linesinkDialogCaption();

// The refusal of a stage-table name that cannot name a run file (a blank, a
// "/", more than 8 characters): title "Bad Entry", tab Routing, box 8.
QString stageTableNameMessage();

} // namespace quarn
