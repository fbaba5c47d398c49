#pragma once

// A new project made as the program makes it, open on one connection, with a
// small map picture whose world units are its pixels (y up), a scripted
// Prompter and the drawing context of the element layers.

#include "base/FailureReport.h"
#include "db/Database.h"
#include "db/NewDatabase.h"
#include "elements/ElementDraw.h"
#include "view/PictureBox.h"
#include "view/VGraphGDI.h"

#include "ImageProbe.h"
#include "NewProjectFixture.h"
#include "ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <memory>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace quarn::test {

class ElementFixture : public quarn::test::NewProjectFixture
{
protected:
    void SetUp() override
    {
        NewProjectFixture::SetUp();
        if (HasFatalFailure())
            return;
        initPicture(200, 200);
    }

    void initPicture(int width, int height)
    {
        box = std::make_unique<PictureBox>(QSize(width, height));
        box->clear();
        WorldWindow w{0, double(width), double(height), 0};
        ASSERT_EQ(gdi.vgGDIInitObject(*box, w, false, 0), 0);
        window = w;
    }

    ElementDrawContext ctx()
    {
        ElementDrawContext c{gdi, db, prompter, display, 1.0, window, rgbColor(255, 255, 255)};
        c.viewWindow = window;
        c.display = display;
        return c;
    }

    // The colour of the picture at a world point.
    QRgb at(double x, double y)
    {
        box->endPainting();
        const QPoint p = gdi.vgGDIWorldToDevice(x, y);
        return pixel(box->image(), p.x(), p.y());
    }
    static QRgb rgb(int r, int g, int b) { return qRgb(r, g, b) & 0x00FFFFFFu; }
    // Painted pixels (not white).
    QRect painted()
    {
        box->endPainting();
        return paintedRect(box->image());
    }
    bool blank() { return painted().isNull(); }

    qint64 count(const QString &table)
    {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
    }

    void expectFailureBox(const QString &operation, const QString &description)
    {
        prompter.expectMessage(unhandledErrorTitle(), unhandledErrorText(operation, FailureForm::Long, description));
    }
    ScriptedPrompter prompter;
    VGraphGDI gdi{prompter};
    std::unique_ptr<PictureBox> box;
    WorldWindow window;
    ElementDisplay display;
};

} // namespace quarn::test
