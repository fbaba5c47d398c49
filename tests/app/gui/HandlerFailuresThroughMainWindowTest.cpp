// A project that refuses what a dialog writes, or cannot answer what it
// looks up, met through the real window: each dialog's OK shows the failure
// box named for its handler, the dialog stays open, Cancel still closes it,
// and the program goes on answering its menus.  Before, the failure left
// through the dialog's event loop and the program died at the next action.

#include "db/Database.h"
#include "view/MapController.h"
#include "view/MapView.h"
#include "view/VGraphGDI.h"

#include "WholeWindowFixture.h"
#include "RuleTriggers.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace quarn;
using quarn::test::clickButton;
using quarn::test::onNextDialog;

namespace {

const QString kTitle = QStringLiteral("Unhandled Error -- Contact the Authors");

QString shortFailure(const char *handler)
{
    return QStringLiteral("Unhandled error in ") + QString::fromLatin1(handler) + QStringLiteral("\rPlease restart QUARN");
}

QString longFailure(const char *handler, const QString &description)
{
    return QStringLiteral("Unhandled error in ") + QString::fromLatin1(handler)
           + QStringLiteral("\rQUARN may have become unstable.  For best results, exit QUARN and restart"
                            "\rIf the problem persists, contact the authors\r")
           + description;
}

// Types into a box as the user does: the dialogs follow the edit signal.
void type(QWidget *dialog, int box, const QString &text)
{
    const QList<QLineEdit *> boxes = dialog->findChildren<QLineEdit *>();
    ASSERT_LT(box, boxes.size());
    boxes.at(box)->setText(text);
    emit boxes.at(box)->textEdited(text);
}

class HandlerFailuresThroughMainWindow : public quarn::test::WholeWindowFixture
{
protected:
    void SetUp() override
    {
        WholeWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        mWindow->resize(900, 700);
    }

    Database &db() { return *state().database; }

    // The description the project gives for a look-up in a table it lacks.
    QString missingTableDescription(const QString &table)
    {
        try {
            db().scalar(QStringLiteral("SELECT Label FROM %1 WHERE Label = ? COLLATE NOCASE LIMIT 1").arg(table),
                        {QStringLiteral("x")});
        } catch (const QuarnError &e) {
            return e.description();
        }
        ADD_FAILURE() << "the table " << table.toStdString() << " still answers";
        return QString();
    }

    // A left click on the map at the middle of the window.
    void clickMap()
    {
        const WorldWindow w = state().ViewWindow;
        moveAndClick((w.X1 + w.X2) / 2, (w.Y1 + w.Y2) / 2);
    }

    // Opens a dialog (start), lets prepare fill it, presses OK, expects the
    // box, checks that the dialog is still the open one and leaves it with
    // `leave`.
    void okFails(const std::function<void()> &start, const std::function<void(QWidget *)> &prepare,
                 const QString &ok, const QString &text, const QString &leave = QStringLiteral("Cancel"),
                 const std::function<void()> &beforeLeaving = {})
    {
        mPrompter.expectMessage(kTitle, text);
        bool reached = false;
        onNextDialog([&](QWidget *dialog) {
            reached = true;
            if (prepare)
                prepare(dialog);
            clickButton(dialog, ok);
            EXPECT_TRUE(mPrompter.allPlayed());
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(QApplication::activeModalWidget(), dialog);
            if (beforeLeaving)
                beforeLeaving();
            clickButton(dialog, leave);
        });
        start();
        EXPECT_TRUE(reached);
        EXPECT_TRUE(mPrompter.allPlayed());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
};

TEST_F(HandlerFailuresThroughMainWindow, EveryDialogReportsItsFailureAndStaysOpen)
{
    createProject();
    ASSERT_FALSE(HasFatalFailure());

    {
        SCOPED_TRACE("Tools > GUI Options with an empty line type: the project refuses the row");
        okFails([this] { mWindow->chooseMenuItem(k("TOOLS_CMDS", 0)); },
                [](QWidget *dialog) { dialog->findChildren<QComboBox *>().at(0)->setEditText(QString()); },
                QStringLiteral("OK"), shortFailure("GUIOptions_OkCancel"));
    }
    {
        SCOPED_TRACE("Model > Settings");
        test::refuseWrites(db(), QStringLiteral("Model"));
        okFails([this] { mWindow->chooseMenuItem(k("MODEL_CMDS", 1)); }, {}, QStringLiteral("OK"),
                shortFailure("ModelSettings.OK_Click"));
        test::acceptWrites(db(), QStringLiteral("Model"));
    }
    {
        SCOPED_TRACE("Project > Project Settings: Ok is its only way out");
        test::refuseWrites(db(), QStringLiteral("Project"));
        okFails([this] { mWindow->chooseMenuItem(k("FILE_CMDS", 5)); }, {}, QStringLiteral("Ok"),
                longFailure("ProjectSettings.OK_Click", QStringLiteral("The row is refused")), QStringLiteral("Ok"),
                [this] { test::acceptWrites(db(), QStringLiteral("Project")); });
    }
    struct Entry
    {
        const char *what;
        QString item;
        const char *table;
        bool mapClick;
        const char *handler;
        bool shortForm;
    };
    const Entry entries[] = {
        {"Element > New > Inhomogeneity", k("ELEM_NEW", 4), "Inhomogeneities", false, "Inhomogeneity_OK", true},
        {"Element > New > Barrier", k("ELEM_NEW", 3), "NoFlowStrings", false, "NoFlowString_OK", true},
        {"Element > New > Linesink", k("ELEM_NEW", 2), "LinesinkStrings", false, "LinesinkString.OK_Click", true},
        {"Element > New > Well", k("ELEM_NEW", 1), "Wells", true, "Well_OKClick", false},
        {"Model > Add Flux Inspection Line", k("MODEL_CMDS", 8), "FluxInspect", false, "FluxInspectDialog.OK_Click",
         true},
    };
    for (const Entry &e : entries) {
        SCOPED_TRACE(e.what);
        const QString table = QString::fromLatin1(e.table);
        db().execute(QStringLiteral("ALTER TABLE %1 RENAME TO Aside").arg(table));
        const QString description = missingTableDescription(table);
        const auto start = [&] {
            mWindow->chooseMenuItem(e.item);
            if (e.mapClick)
                clickMap();
        };
        okFails(start, [](QWidget *dialog) { type(dialog, 0, QStringLiteral("Lake Road")); }, QStringLiteral("OK"),
                e.shortForm ? shortFailure(e.handler) : longFailure(e.handler, description));
        db().execute(QStringLiteral("ALTER TABLE Aside RENAME TO %1").arg(table));
        // The entry did not start: the menus are on and the map selects.
        EXPECT_FALSE(mWindow->state().menusOff());
        EXPECT_EQ(mWindow->state().mouseAction(), 0);
    }

    // The program still answers: GUI Options stores a line type again.
    onNextDialog([](QWidget *dialog) {
        dialog->findChildren<QComboBox *>().at(0)->setEditText(QStringLiteral("DASH"));
        clickButton(dialog, QStringLiteral("OK"));
    });
    mWindow->chooseMenuItem(k("TOOLS_CMDS", 0));
    EXPECT_TRUE(mPrompter.allPlayed());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ContourLineType FROM Model")).toString(), QStringLiteral("DASH"));
}

} // namespace
