// VIEW and WINDOW of old listings: the viewport the graphics statements draw in and
// the world coordinates they are given in.

#include "machine/devices/BasicRsrc.h"
#include "machine/screen/GraphicsPage.h"
#include "machine/screen/Raster.h"
#include "machine/vm/RuntimeErrorKeys.h"
#include "machine/vm/VMachine.h"

void TVMachine::ExeBasicView(const TVMCode* code)
{
    const int64_t rows = ScreenRows();
    // The viewport is reset before any check, so a VIEW whose corners are then rejected still
    // leaves the full-screen viewport in place.
    GraphView.ResetViewport();
    if (code->Operand.Long != 0) {
        const TStackData border = Pop();
        const TStackData fill = Pop();
        // Operands come off in reverse push order: border, fill, then the second corner before the
        // first.
        const int64_t y2 = PopInt();
        const int64_t x2 = PopInt();
        const int64_t y1 = PopInt();
        const int64_t x1 = PopInt();
        auto on_screen = [rows](int64_t x, int64_t y) { return x >= 0 && x < GRPH_WIDTH && y >= 0 && y < rows; };
        // Both corners must be screen pixels, and they must differ on both axes, so a rectangle
        // with no width or height is rejected.
        if (!on_screen(x1, y1) || !on_screen(x2, y2) || x1 == x2 || y1 == y2)
            throw RuntimeException2(RTE_ILL_FUNC_CALL);
        // The colours paint the viewport and a frame just outside it.
        if (fill.type != sdOmitted) {
            TRaster body;
            raster_rect_fill(body, x1, y1, x2, y2);
            // The fill uses the corners as given, before the viewport is set.
            DrawOnActivePage(body, static_cast<int8_t>(StackInt(fill) & 0xFF));
        }
        GraphView.SetViewport(x1, y1, x2, y2);
        const TViewRect v = GraphView.Viewport(rows);
        if (border.type != sdOmitted) {
            TRaster frame;
            // The frame goes one pixel outside the rectangle that Viewport reports once it is set.
            raster_rect_outline(frame, v.left - 1, v.top - 1, v.right + 1, v.bottom + 1);
            draw_raster(Rsrc->Graphics.Page(Rsrc->ActivePage), Rsrc->Graphics.GrphColPal, frame,
                        static_cast<int8_t>(StackInt(border) & 0xFF));
        }
        // The changed area includes the frame's pixels.
        GrphChanged(TScreenRect{static_cast<float>(v.left - 1), static_cast<float>(v.top - 1),
                                static_cast<float>(v.right + 1), static_cast<float>(v.bottom + 1)});
    }
    // The last point moves to the viewport's middle, as in the Microsoft family.
    const TViewRect v = GraphView.Viewport(rows);
    // This is half the viewport's span plus one on each axis, counted from zero, not from its left
    // or top edge.
    Rsrc->Graphics.LastPoint =
        TGrphPoint{static_cast<float>((v.right - v.left) / 2 + 1), static_cast<float>((v.bottom - v.top) / 2 + 1)};
}

void TVMachine::ExeBasicWindow(const TVMCode* code)
{
    // A zero operand means no corners were pushed, so the window resets and nothing is popped.
    if (code->Operand.Long == 0) {
        GraphView.ResetWindow();
        return;
    }
    const double y2 = PopDouble();
    const double x2 = PopDouble();
    const double y1 = PopDouble();
    const double x1 = PopDouble();
    // A zero span on either axis, or any infinite or NaN corner, raises an illegal-function-call
    // error before the window changes.
    if (x1 == x2 || y1 == y2 || !std::isfinite(x1) || !std::isfinite(x2) || !std::isfinite(y1) || !std::isfinite(y2))
        throw RuntimeException2(RTE_ILL_FUNC_CALL);
    GraphView.SetWindow(x1, y1, x2, y2);
}
