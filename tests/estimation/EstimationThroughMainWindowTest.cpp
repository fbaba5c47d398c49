// Parameter estimation as a user works it in the program: a new project made
// through the main window, values tagged in the element dialogs, Model >
// Implement Scenario, and Tools > PEST: weights, the set written, checked by
// the checker and run by a PEST-format stand-in (in the program folder as
// "pest" and "pestchek") over the real solver, and the estimated values
// imported.  With QUARN_ESTIMATION_SHOTS naming a folder, each dialog is
// also saved there as a picture, to be looked at.

#include "dialogs/gui/PropertyCommands.h"
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "dialogs/gui/InhomogeneityPropertiesDialog.h"
#include "dialogs/gui/LinesinkStringDialog.h"
#include "estimation/gui/EstimatorDialog.h"
#include "platform/gui/ProcessOutputWindow.h"
#include "estimation/gui/ObservationWeightsDialog.h"
#include "estimation/gui/ScenariosDialog.h"
#include "estimation/gui/TemplateReminderDialog.h"
#include "settings/ModelSettingsForm.h"

#include "EstimationProject.h"
#include "WholeWindowFixture.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>

#include <memory>

using namespace quarn;
using quarn::test::clickButton;
using quarn::test::onNextDialog;

namespace {

// Saves the widget's picture when the environment asks for pictures.
void shot(QWidget *widget, const char *name)
{
    const QString folder = qEnvironmentVariable("QUARN_ESTIMATION_SHOTS");
    if (folder.isEmpty() || !widget)
        return;
    QElapsedTimer painted;
    painted.start();
    while (painted.elapsed() < 300)
        QApplication::processEvents();
    widget->grab().save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
    // The screen as the user sees it, with the window's frame and title.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        screen->grabWindow(0).save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral("-screen.png"));
}

class EstimationThroughMainWindow : public quarn::test::WholeWindowFixture
{
protected:
    void SetUp() override
    {
        WholeWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        const QString prog = mDir.filePath(QStringLiteral("prog"));
        for (const char *name : {"pest", "pestchek"})
            ASSERT_TRUE(QFile::link(QStringLiteral(QUARN_PEST_STANDIN), prog + QLatin1Char('/') + QLatin1String(name)));
        mSubsystems->find<PropertyCommands>()->setSelectionSource([this] { return mSelected; });
        mWindow->resize(900, 700);
    }


    // The tagged model entered into the new project; the live settings read
    // the Model row again, as they do when a project opens.
    void enterModel(const QStringList &extra = {})
    {
        Database &db = *state().database;
        for (const QString &statement : quarn::test::taggedModelStatements() + extra)
            db.execute(statement);
        state().ViewWindow = WorldWindow{900, 1600, 2900, 1900};
        mModel->settingsForm().load(db);
    }

    void solve()
    {
        mWindow->chooseMenuItem(itemKey(QStringLiteral("MODEL_CMDS"), 2));
        ASSERT_TRUE(mPrompter.allPlayed());
        ASSERT_TRUE(state().validSolution());
        closeLogViewers();
    }

    void select(SelectedElement element)
    {
        mSelected = element;
        mWindow->state().setSelectedElementKind(element.kind);
        mWindow->state().setEnabled(itemKey(QStringLiteral("EDIT_CMDS"), 1), true);
    }

    QVariant scalar(const QString &sql) { return state().database->scalar(sql); }
    QString folder() { return state().solver.runFolder; }
    QString read(const QString &name)
    {
        QFile f(folder() + name);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    SelectedElement mSelected;
};

TEST_F(EstimationThroughMainWindow, TagInTheDialogsThenImplementScenario)
{
    createProject();
    // The model without tags: the user tags them in the dialogs.
    enterModel({"UPDATE Model SET chkScenarioHydCond = 0, chkScenarioBaseElev = 0",
                "UPDATE Inhomogeneities SET chkScenarioHydCond = 0, chkScenarioRecharge = 0, ScenHydCond = '__NONE__', "
                "ScenRecharge = '__NONE__'",
                "UPDATE LinesinkStrings SET chkScenario = 0, ScenResistance = '__NONE__'"});

    // The river's resistance: the Scenarios tab, "Include in scenarios" and the tag.
    onNextDialog([](QWidget *dialog) {
        auto *d = qobject_cast<LinesinkStringDialog *>(dialog);
        ASSERT_NE(d, nullptr);
        d->scenario()->click();
        d->tagBox()->setText(QStringLiteral("res"));
        emit d->tagBox()->textEdited(QStringLiteral("res"));
        shot(d, "linesink-scenario");
        d->okButton()->click();
    });
    select({int(SelectedKind::LinesinkString), 1, 5});
    mWindow->chooseMenuItem(itemKey(QStringLiteral("EDIT_CMDS"), 1));
    ASSERT_TRUE(mPrompter.allPlayed());

    // The zone's conductivity; first with a tag holding the template's marker sign.
    onNextDialog([this](QWidget *dialog) {
        auto *d = qobject_cast<InhomogeneityPropertiesDialog *>(dialog);
        ASSERT_NE(d, nullptr);
        d->scenarioSwitch(0)->click();
        d->tagBox(0)->setText(QStringLiteral("k!2"));
        emit d->tagBox(0)->textEdited(QStringLiteral("k!2"));
        mPrompter.expectMessage(QStringLiteral("Bad Entry"),
                                QStringLiteral("You must specify a valid scenario tag.\r\nScenario tags may not include "
                                               "spaces or the characters - , or _.\r\nScenario tags may also not be "
                                               "'__NONE__'."));
        d->okButton()->click();
        ASSERT_TRUE(d->isVisible());
        d->tagBox(0)->setText(QStringLiteral("k2"));
        emit d->tagBox(0)->textEdited(QStringLiteral("k2"));
        shot(d, "inhomogeneity-scenario");
        d->okButton()->click();
    });
    select({int(SelectedKind::Inhomogeneity), 6, 7});
    mWindow->chooseMenuItem(itemKey(QStringLiteral("EDIT_CMDS"), 1));
    ASSERT_TRUE(mPrompter.allPlayed());
    EXPECT_EQ(scalar("SELECT ScenHydCond || chkScenarioHydCond FROM Inhomogeneities WHERE PID = 7").toString(), "k21");
    EXPECT_EQ(scalar("SELECT ScenResistance || chkScenario FROM LinesinkStrings WHERE PID = 5").toString(), "res1");

    solve();
    // Model > Implement Scenario: the two tags listed; an update offers to drop the solution.
    onNextDialog([](QWidget *dialog) {
        auto *d = qobject_cast<ScenariosDialog *>(dialog);
        ASSERT_NE(d, nullptr);
        QAbstractItemModel *ls = d->grid(1)->model();
        ASSERT_EQ(ls->rowCount(), 1);
        EXPECT_EQ(ls->data(ls->index(0, 0)).toString(), "res");
        QAbstractItemModel *in = d->grid(2)->model();
        ASSERT_EQ(in->rowCount(), 1);
        EXPECT_EQ(in->data(in->index(0, 0)).toString(), "k2");
        EXPECT_EQ(d->grid(0)->model()->rowCount(), 0);
        EXPECT_TRUE(ls->setData(ls->index(0, 1), QStringLiteral("4")));
        shot(d, "scenarios");
        clickButton(d, QStringLiteral("Update Database (Save Changes)"));
        clickButton(d, QStringLiteral("Done"));
    });
    mPrompter.expectMessage(modelChangedTitle(), modelChangedText(), MsgButtons::YesNo, MsgIcon::Information,
                            MsgAnswer::Yes);
    mWindow->chooseMenuItem(QStringLiteral("ImpScenario"));
    ASSERT_TRUE(mPrompter.allPlayed());
    EXPECT_FALSE(state().validSolution());
    EXPECT_EQ(scalar("SELECT Resistance FROM LinesinkStrings WHERE PID = 5").toDouble(), 4);
    EXPECT_FALSE(state().database->hasTable(QStringLiteral("Linesink_String_Scenarios")));
}

TEST_F(EstimationThroughMainWindow, PestSetCheckedRunAndImported)
{
    createProject();
    // The rows of each parameter agree, so the stand-in's trial is the model as solved.
    enterModel({"UPDATE Inhomogeneities SET HydCond = 5", "UPDATE LinesinkStrings SET Resistance = 1",
                quarn::test::estimableRechargeStatement()});
    solve();
    // What the solve computed at the test points.
    QMap<QString, double> solved;
    {
        SqlQuery q(*state().database,
                   QStringLiteral("SELECT TestPoints.Label, TestPoints.Type, TPResults.ModelHead, TPResults.ModelFlow FROM "
                                  "TPResults INNER JOIN TestPoints ON TestPoints.VID = TPResults.VID"));
        while (q.next())
            solved.insert(q.toText(0), q.toText(1) == QLatin1String("Gage") ? q.toDouble(3) : q.toDouble(2));
    }
    ASSERT_EQ(solved.size(), 4);

    const QString base = folder() + state().solver.runBaseName;
    mPrompter.expectMessage(QStringLiteral("Write PEST"),
                            "The following files were written:\r\r- " + base + ".tpl\r\r- " + base + ".ins\r\r- " + base
                                + ".pst\r\r- " + folder() + "q-pest.sh",
                            MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    mPrompter.expectMessage(QStringLiteral("PEST Parameters Imported"),
                            QStringLiteral("The optimized parameters listed in PEST2QUARN.log, now shown,\rhave been "
                                           "imported into the project and are now its current values.\rThey can also be "
                                           "viewed in the Model > Implement Scenario dialog."),
                            MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    const QString checked = "No errors encountered in PEST control file " + state().solver.runBaseName + ".pst";
    onNextDialog([checked](QWidget *dialog) {
        auto *pest = qobject_cast<EstimatorDialog *>(dialog);
        ASSERT_NE(pest, nullptr);
        shot(pest, "pest-empty");
        onNextDialog([](QWidget *weights) {
            ASSERT_NE(qobject_cast<ObservationWeightsDialog *>(weights), nullptr);
            shot(weights, "weights");
            clickButton(weights, QStringLiteral("OK"));
        });
        pest->button(QStringLiteral("Assign Weights"))->click();
        onNextDialog([](QWidget *reminder) {
            auto *r = qobject_cast<TemplateReminderDialog *>(reminder);
            ASSERT_NE(r, nullptr);
            shot(r, "reminder");
            r->dontShowBox(true)->setChecked(true);
            clickButton(r, QStringLiteral("OK"));
        });
        pest->button(QStringLiteral("Write PEST Input Files"))->click();
        ASSERT_TRUE(pest->button(QStringLiteral("Run PEST -->"))->isEnabled());
        pest->button(QStringLiteral("Run PESTCHEK"))->click();
        EXPECT_TRUE(pest->viewer()->toPlainText().contains(checked));
        shot(pest, "pest-checked");
        pest->button(QStringLiteral("Run PEST -->"))->click();
        // PEST's output in the window of the run, kept open with its exit status.
        ASSERT_NE(pest->outputWindow(), nullptr);
        EXPECT_TRUE(pest->outputWindow()->isVisible());
        EXPECT_TRUE(pest->outputWindow()->windowTitle().endsWith(" - exit status 0"));
        EXPECT_TRUE(pest->outputWindow()->text().startsWith("PEST stand-in: 6 parameters, 4 observations;"));
        shot(pest->outputWindow(), "pest-output");
        ASSERT_TRUE(pest->button(QStringLiteral("Import Optimized Parameters"))->isEnabled());
        pest->button(QStringLiteral("Import Optimized Parameters"))->click();
        EXPECT_TRUE(pest->viewer()->toPlainText().startsWith("The following are the optimized parameters"));
        shot(pest, "pest-imported");
        pest->button(QStringLiteral("Done"))->click();
    });
    mWindow->chooseMenuItem(QStringLiteral("PestMenu"));
    ASSERT_TRUE(mPrompter.allPlayed());

    // The stand-in read, through the instruction file from the extract file,
    // what the solve computed.
    const QStringList res = read(state().solver.runBaseName + ".res").split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(res.size(), 5);
    for (const QString &line : res.mid(1)) {
        const QStringList f = line.split(' ');
        ASSERT_TRUE(solved.contains(f[0])) << f[0].toStdString();
        EXPECT_NEAR(f[2].toDouble(), solved[f[0]], 1e-6 * std::max(1.0, std::abs(solved[f[0]]))) << f[0].toStdString();
    }
    // The solution went with the run; the imported values stand in the tagged rows and the live settings.
    EXPECT_FALSE(state().validSolution());
    EXPECT_EQ(scalar("SELECT AQHydCond || ' ' || AQBase FROM Model").toString(), "15.0 -15.0");
    EXPECT_EQ(mModel->settingsForm().values().hydCond, "15");
    EXPECT_EQ(mModel->settingsForm().values().base, "-15");
    EXPECT_EQ(scalar("SELECT group_concat(Resistance) FROM LinesinkStrings").toString(), "1.5,1.5");

    // Implement Scenario lists the imported values.
    onNextDialog([](QWidget *dialog) {
        auto *d = qobject_cast<ScenariosDialog *>(dialog);
        ASSERT_NE(d, nullptr);
        QAbstractItemModel *aq = d->grid(0)->model();
        EXPECT_EQ(aq->data(aq->index(1, 0)).toString(), "kaq");
        EXPECT_EQ(aq->data(aq->index(1, 1)).toString(), "15");
        clickButton(d, QStringLiteral("Done"));
    });
    mWindow->chooseMenuItem(QStringLiteral("ImpScenario"));
    ASSERT_TRUE(mPrompter.allPlayed());

    // The second PEST set of the session writes without the reminder.
    mPrompter.expectMessage(QStringLiteral("Write PEST"),
                            "The following files were written:\r\r- " + base + ".tpl\r\r- " + base + ".ins\r\r- " + base
                                + ".pst\r\r- " + folder() + "q-pest.sh",
                            MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    onNextDialog([](QWidget *dialog) {
        auto *pest = qobject_cast<EstimatorDialog *>(dialog);
        ASSERT_NE(pest, nullptr);
        EXPECT_TRUE(pest->button(QStringLiteral("Import Optimized Parameters"))->isEnabled());
        pest->button(QStringLiteral("Write PEST Input Files"))->click();
        pest->button(QStringLiteral("Done"))->click();
    });
    mWindow->chooseMenuItem(QStringLiteral("PestMenu"));
    ASSERT_TRUE(mPrompter.allPlayed());
}

// The uniform flow placed through its own dialog is in the next template at
// once, with the rate from the stored aquifer and the reference head typed.
TEST_F(EstimationThroughMainWindow, TheTemplateCarriesTheUniformFlowJustPlaced)
{
    createProject();
    // Every parameter one UCODE can perturb: the second zone's recharge set.
    enterModel({quarn::test::estimableRechargeStatement()});
    const VGraphGDI &gdi = mMap->map().gdi();
    const QSize size = mMap->map().map().size();
    placeUniformFlow(gdi.vgGDIDeviceToWorldX(float(size.width()) / 3, false),
                     gdi.vgGDIDeviceToWorldY(float(size.height()) / 3, false), QStringLiteral("17"),
                     QStringLiteral("0.001"), QStringLiteral("45"));
    onNextDialog([](QWidget *dialog) {
        auto *ucode = qobject_cast<EstimatorDialog *>(dialog);
        ASSERT_NE(ucode, nullptr);
        onNextDialog([](QWidget *reminder) { clickButton(reminder, QStringLiteral("OK")); });
        ucode->button(QStringLiteral("Write UCODE Input Files"))->click();
        ucode->button(QStringLiteral("Done"))->click();
    });
    const QString base = folder() + state().solver.runBaseName;
    mPrompter.expectMessage(QStringLiteral("Write UCODE"),
                            "The following files were written:\r\r- " + base + ".tpl\r\r- " + base + ".fnc\r\r- " + base
                                + ".pre\r\r- " + base + ".uni\r\r- " + base + ".ext\r\r- " + folder() + "q-ucode.sh",
                            MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    EXPECT_TRUE(mWindow->commands().run(QStringLiteral("UcodeMenu")));
    ASSERT_TRUE(mPrompter.allPlayed());
    QStringList uniform, reference;
    for (const QString &line : read(state().solver.runBaseName + ".tpl").split('\n')) {
        if (line.startsWith(" uniflow"))
            uniform << QString(line).remove('\r');
        if (line.startsWith(" reference"))
            reference << QString(line).remove('\r');
    }
    // 20 m saturated (the thickness caps 17 - -10), 10 m/d, 0.001, at 45 degrees.
    EXPECT_EQ(uniform, QStringList{" uniflow      1.4142136E-01 1.4142136E-01 "});
    ASSERT_EQ(reference.size(), 1);
    EXPECT_TRUE(reference[0].endsWith(" 1.7000000E+01 ")) << reference[0].toStdString();
}

// The UCODE item stays hidden; its handler opens the dialog all the same.
TEST_F(EstimationThroughMainWindow, UcodeFromItsHandler)
{
    createProject();
    // Every parameter one UCODE can perturb: the second zone's recharge set.
    enterModel({quarn::test::estimableRechargeStatement()});
    EXPECT_FALSE(mWindow->state().isVisible(QStringLiteral("UcodeMenu")));
    onNextDialog([](QWidget *dialog) {
        auto *ucode = qobject_cast<EstimatorDialog *>(dialog);
        ASSERT_NE(ucode, nullptr);
        onNextDialog([](QWidget *reminder) { clickButton(reminder, QStringLiteral("OK")); });
        ucode->button(QStringLiteral("Write UCODE Input Files"))->click();
        EXPECT_EQ(ucode->inputList()->count(), 6);
        shot(ucode, "ucode");
        ucode->button(QStringLiteral("Done"))->click();
    });
    const QString base = folder() + state().solver.runBaseName;
    mPrompter.expectMessage(QStringLiteral("Write UCODE"),
                            "The following files were written:\r\r- " + base + ".tpl\r\r- " + base + ".fnc\r\r- " + base
                                + ".pre\r\r- " + base + ".uni\r\r- " + base + ".ext\r\r- " + folder() + "q-ucode.sh",
                            MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    EXPECT_TRUE(mWindow->commands().run(QStringLiteral("UcodeMenu")));
    ASSERT_TRUE(mPrompter.allPlayed());
}

} // namespace
