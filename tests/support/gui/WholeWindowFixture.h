#pragma once

// The main window with every command group the program makes, made and
// joined as the program's start makes them, for end-to-end tests that work
// the menus, the map and the dialogs as a user does.  The groups are dropped
// in the reverse order, after the window has closed and before the model
// commands and the project they were made from.

#include "app/gui/SubsystemCommands.h"
#include "base/Prompter.h"
#include "dialogs/gui/UniformFlowPropertiesDialog.h"
#include "elements/UniformFlow.h"
#include "view/gui/MapCommands.h"
#include "view/MapController.h"
#include "view/MapView.h"
#include "view/VGraphGDI.h"
#include "view/gui/MapCommands.h"

#include "MainWindowFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointF>
#include <QPushButton>
#include <QWidget>

#include <memory>

namespace quarn::test {

class WholeWindowFixture : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        mSubsystems = std::make_unique<SubsystemCommands>(*mWindow, *mProject, *mModel);
        mMap = mSubsystems->find<MapCommands>();
    }

    void releaseCommands() override
    {
        mMap = nullptr;
        mSubsystems.reset();
    }

    // One item of a shared menu array, by the array's name and the index.
    static QString k(const char *array, int index) { return itemKey(QString::fromLatin1(array), index); }

    // The map's pixel at a world point.
    QPointF pixel(double x, double y) { return QPointF(mMap->map().gdi().vgGDIWorldToDevice(x, y)); }

    // The mouse moved onto a world point, without a press.
    void moveTo(double x, double y)
    {
        const QPointF p = pixel(x, y);
        mMap->controller().Map_MouseMove(0, 0, float(p.x()), float(p.y()));
    }

    // A press and release of `button` (1 left, 2 right) at a world point,
    // where the mouse already is.
    void click(double x, double y, int button = 1)
    {
        const QPointF p = pixel(x, y);
        mMap->controller().Map_MouseDown(button, 0, float(p.x()), float(p.y()));
        mMap->controller().Map_MouseUp(button, 0, float(p.x()), float(p.y()));
    }

    // The mouse moved onto a world point and `button` pressed and released there.
    void moveAndClick(double x, double y, int button = 1)
    {
        moveTo(x, y);
        click(x, y, button);
    }

    // Element > Uniform Flow..., Yes to its warning, a click at a world point
    // and the three values typed into its dialog, confirmed with OK.
    void placeUniformFlow(double x, double y, const QString &head, const QString &gradient,
                          const QString &orientation)
    {
        mPrompter.expectMessage(QStringLiteral("Warning - Uniform Flow"), uniformFlowWarning(),
                                MsgButtons::YesNoCancel, MsgIcon::Exclamation, MsgAnswer::Yes);
        mWindow->chooseMenuItem(k("ELEM_CMDS", 3));
        ASSERT_TRUE(mPrompter.allPlayed());
        bool shown = false;
        onNextDialog([&](QWidget *dialog) {
            auto *uniform = qobject_cast<UniformFlowPropertiesDialog *>(dialog);
            ASSERT_NE(uniform, nullptr);
            shown = true;
            const QString texts[] = {head, gradient, orientation};
            for (int i = 0; i < 3; ++i)
                uniform->box(i)->setText(texts[i]);
            uniform->okButton()->click();
        });
        moveAndClick(x, y);
        ASSERT_TRUE(shown);
    }

    // The colour the map shows at a world point, without its alpha.
    QRgb mapPixel(double x, double y)
    {
        mMap->map().map().endPainting();
        return mMap->map().map().image().pixel(mMap->map().gdi().vgGDIWorldToDevice(x, y)) & 0xFFFFFFu;
    }

    // Looked at under a display: the widget saved as `name` into the folder
    // QUARN_SCREENSHOT_DIR names, when it names one.
    static void shoot(QWidget *widget, const char *name)
    {
        if (!qEnvironmentVariableIsSet("QUARN_SCREENSHOT_DIR"))
            return;
        QApplication::processEvents();
        widget->grab().save(qEnvironmentVariable("QUARN_SCREENSHOT_DIR") + QLatin1Char('/') + QLatin1String(name));
    }

    std::unique_ptr<SubsystemCommands> mSubsystems;
    // The map's commands, made with the subsystems' (the map is one of them).
    MapCommands *mMap = nullptr;
};

} // namespace quarn::test
