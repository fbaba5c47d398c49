#pragma once

// The drawing half of an EditingView over the element drawing routines: the
// map window's implementation derives from it and adds the menus, the
// status bar and the solution.  Kinds whose own layer routines are not
// available here (inhomogeneities, domains, flux-inspection lines,
// protection areas, the uniform-flow point) are drawn as their vertex rings
// or lines in their table's colour.

#include "editing/EditingView.h"
#include "elements/ElementDraw.h"

namespace quarn {

class ElementDrawEditingView : public EditingView
{
public:
    explicit ElementDrawEditingView(const ElementDrawContext &context) : mCtx(context) {}

    void drawElement(const ElementRef &element, int mode) override;
    void drawVertexMarker(double x, double y, int mode) override;
    void drawAllOfKind(int kind) override;
    void refresh() override;

    const ElementDrawContext &drawContext() const { return mCtx; }

private:
    void drawRing(int kind, std::int32_t pid, int mode, std::int32_t vid);

    ElementDrawContext mCtx;
};

} // namespace quarn
