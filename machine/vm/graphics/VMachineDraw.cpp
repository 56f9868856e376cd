// PSET, PRESET, POINT, LINE and CIRCLE: shapes drawn into the active page in a
// palette number, the graphics last point that STEP and POINT use, and the page
// rectangle each statement reports for redrawing.

#include <utility>

#include "machine/devices/BasicRsrc.h"
#include "machine/screen/GraphicsCoords.h"
#include "machine/screen/GraphicsPage.h"
#include "machine/vm/RuntimeErrorKeys.h"
#include "machine/vm/VMachine.h"

namespace {

// Swaps corners so that left ≤ right and top ≤ bottom; for example {10, 5, 3, 2} becomes {3, 2,
// 10, 5}. Only the filled rectangle's redraw area goes through it; other shapes report their
// corners as given.
TScreenRect ordered(TScreenRect r)
{
    if (r.right < r.left) std::swap(r.left, r.right);
    if (r.bottom < r.top) std::swap(r.top, r.bottom);
    return r;
}

// Marks "no fill colour". GetLineOption and GetCircleOption give it for an omitted fill, for a
// string tile, and for a number above 15.
constexpr int32_t NO_FILL = -1;

}  // namespace

// The raster is in page pixels, because PagePixelOf has already added the viewport's offset. With
// a viewport, a copy is clipped to its bounds so the caller's raster stays as it was.
void TVMachine::DrawOnActivePage(const TRaster& raster, int8_t colour)
{
    if (GraphView.HasViewport()) {
        const TViewRect v = GraphView.Viewport(ScreenRows());
        TRaster clipped = raster;
        clipped.ClipTo(v.left, v.top, v.right, v.bottom);
        draw_raster(Rsrc->Graphics.Page(Rsrc->ActivePage), Rsrc->Graphics.GrphColPal, clipped, colour);
        return;
    }
    draw_raster(Rsrc->Graphics.Page(Rsrc->ActivePage), Rsrc->Graphics.GrphColPal, raster, colour);
}

// --- VIEW and WINDOW's coordinates ---

int64_t TVMachine::ScreenRows() const
{
    // GrphVertFactor 2, set by SCREEN modes 0 and 1, halves GRPH_HEIGHT. Factor 1 keeps it whole.
    return GRPH_HEIGHT / (Rsrc->GrphVertFactor == 2 ? 2 : 1);
}

double TVMachine::PopCoordinate()
{
    // Without a window a coordinate is a pixel, made whole as it always was.
    if (!GraphView.HasWindow()) return PopInt();
    // Under WINDOW the coordinate stays real so that world units can be fractions.
    return PopDouble();
}

// Without WINDOW, STEP adds pixels: from (10, 20) with STEP (5, −3) gives (15, 17). Under WINDOW,
// `from` is turned back into world units first, the offset is added there, and the sum is mapped
// to a pixel.
TGrphPoint TVMachine::MapPoint(double x, double y, bool step, const TGrphPoint& from) const
{
    if (!GraphView.HasWindow()) {
        if (step) {
            x += from.x;
            y += from.y;
        }
        return TGrphPoint{static_cast<float>(x), static_cast<float>(y)};
    }
    // STEP adds world coordinates to the world point of `from`.
    const int64_t rows = ScreenRows();
    TViewPoint world{x, y};
    if (step) {
        const TViewPoint base = GraphView.Logical({from.x, from.y}, rows);
        world = {base.x + x, base.y + y};
    }
    // The point is kept as the whole pixel it lands on, as the family keeps it.
    const TViewPoint pixel = GraphView.Physical(world, rows);
    return TGrphPoint{static_cast<float>(page_pixel_of(pixel.x)), static_cast<float>(page_pixel_of(pixel.y))};
}

// Adds the viewport's top left to the whole pixel. A point (10, 20) in a viewport at left 100, top
// 50 gives page pixel (110, 70).
TPagePixel TVMachine::PagePixelOf(const TGrphPoint& p) const
{
    const TViewRect v = GraphView.Viewport(ScreenRows());
    return {page_pixel_of(p.x) + v.left, page_pixel_of(p.y) + v.top};
}

// The corners are not put in order: a rectangle drawn right to left reports right < left.
TScreenRect TVMachine::PageRectOf(const TGrphPoint& a, const TGrphPoint& b) const
{
    const TPagePixel p = PagePixelOf(a);
    const TPagePixel q = PagePixelOf(b);
    return TScreenRect{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(q.x),
                       static_cast<float>(q.y)};
}

// Marks a graphics area, then refreshes the screen straight away, once per drawing statement.
void TVMachine::GrphChanged(const TScreenRect& pageRect)
{
    Rsrc->SetScrModifiedByGrph2(pageRect);
    Rsrc->UpdateScreen();
}

// 258 gives 2, since only 258 & 0xFF reaches the cast.
int8_t TVMachine::PopColour(int8_t fallback)
{
    const TStackData s = Pop();
    if (s.type == sdOmitted) return fallback;
    return static_cast<int8_t>(StackInt(s) & 0xFF);
}

// --- PSET, PRESET, POINT ---

void TVMachine::ExeBasicPSet(const TVMCode* code)
{
    // The colour is on top of the stack, so it is popped first, then y, then x.
    const int8_t colour = PopColour(Rsrc->GrphFgCol);
    const double y = PopCoordinate();
    const double x = PopCoordinate();
    TGraphicsPages& g = Rsrc->Graphics;
    const TGrphPoint p = MapPoint(x, y, OperandFlag(code), g.LastPoint);
    const TPagePixel px = PagePixelOf(p);
    TRaster r;
    raster_point(r, px.x, px.y);
    DrawOnActivePage(r, colour);
    // The last point is stored in viewport pixels, not page pixels. A later STEP or POINT then
    // sees it in the same space that MapPoint works in.
    g.LastPoint = p;
    GrphChanged(PageRectOf(p, p));
}

void TVMachine::ExeBasicPReset(const TVMCode* code)
{
    // PRESET takes no colour operand and always draws in the background colour.
    const double y = PopCoordinate();
    const double x = PopCoordinate();
    TGraphicsPages& g = Rsrc->Graphics;
    const TGrphPoint p = MapPoint(x, y, OperandFlag(code), g.LastPoint);
    const TPagePixel px = PagePixelOf(p);
    TRaster r;
    raster_point(r, px.x, px.y);
    DrawOnActivePage(r, Rsrc->GrphBgCol);
    g.LastPoint = p;
    GrphChanged(PageRectOf(p, p));
}

void TVMachine::ExeBasicPointFunc1(const TVMCode*)
{
    // The cast to unsigned turns a negative n into a large value, so it is refused with the values
    // above 3.
    const auto n = static_cast<uint32_t>(PopInt());
    if (n > 3) throw RuntimeException2(RTE_ILL_FUNC_CALL);
    const TGrphPoint& last = Rsrc->Graphics.LastPoint;
    // 2 and 3 give the world point under WINDOW, 0 and 1 always the pixel.
    if (n >= 2 && GraphView.HasWindow()) {
        const TViewPoint world = GraphView.Logical({last.x, last.y}, ScreenRows());
        PushFloat(float_of_world(n == 2 ? world.x : world.y));
        return;
    }
    // An even n gives x and an odd n gives y. Without WINDOW, n = 3 pushes the y pixel truncated
    // to a whole number.
    PushInt(TMouseState::Truncate(n % 2 == 0 ? last.x : last.y));
}

void TVMachine::ExeBasicPointFunc2(const TVMCode*)
{
    const double y = PopCoordinate();
    const double x = PopCoordinate();
    // STEP and the last point play no part here. The point reads the palette index from the active
    // page and does not move the last point.
    const TPagePixel p = PagePixelOf(MapPoint(x, y, false, {}));
    PushInt(Rsrc->Graphics.PointIndex(Rsrc->ActivePage, p.x, p.y));
}

void TVMachine::ExeBasicPointProc(const TVMCode* code)
{
    const double y = PopCoordinate();
    const double x = PopCoordinate();
    TGraphicsPages& g = Rsrc->Graphics;
    // POINT as a statement only moves the last point, with STEP relative to it, and draws nothing.
    g.LastPoint = MapPoint(x, y, OperandFlag(code), g.LastPoint);
}

// --- LINE ---

void TVMachine::GetLineOption(long count, TGrphPoint* first, TGrphPoint* second, int8_t* colour, int32_t* fill)
{
    // `count` is the number of optional trailing operands. The pops run top down: style when count
    // is 2, colour when count ≥ 1, then y2, x2, the second STEP flag and the first corner.
    if (count < 0 || count > 2) throw RuntimeException2(RTE_INTERNAL_ERROR);
    *fill = NO_FILL;
    if (count == 2) {
        const TStackData style = Pop();
        // A tile pattern (a string) means no fill colour, as does a number above 15.
        if (style.type != sdOmitted && style.type != sdString) {
            // A style of 20 becomes NO_FILL, while 0 to 15 is used as the fill colour.
            const int32_t v = StackInt(style);
            *fill = v > 15 ? NO_FILL : v;
        }
    }
    *colour = count >= 1 ? PopColour(Rsrc->GrphFgCol) : Rsrc->GrphFgCol;
    const double y2 = PopCoordinate();
    const double x2 = PopCoordinate();
    // The second STEP is taken from `*first`, not from the last point. With a first corner (10,
    // 10) and STEP (5, 5), the second corner is (15, 15).
    const bool step2 = StackBool(Pop());
    const TGrphPoint last = Rsrc->Graphics.LastPoint;
    // An omitted first corner leaves one marker on the stack in place of x1, y1 and its flag. The
    // line then starts at the last point.
    const TStackData next = Pop();
    if (next.type == sdOmitted) {
        *first = last;
    } else {
        // y1 has already been popped as `next`, so it is read here with the same integer-or-real
        // rule that PopCoordinate applies.
        const double y1 = GraphView.HasWindow() ? StackDouble(next) : StackInt(next);
        const double x1 = PopCoordinate();
        const bool step1 = StackBool(Pop());
        *first = MapPoint(x1, y1, step1, last);
    }
    *second = MapPoint(x2, y2, step2, *first);
}

void TVMachine::DrawLineShape(const TVMCode* code, TCornerRaster raster)
{
    TGrphPoint a, b;
    int8_t colour;
    int32_t fill;
    // Both corners come back in viewport pixels. The raster function receives them as page pixels.
    GetLineOption(code->Operand.Long, &a, &b, &colour, &fill);
    const TPagePixel p = PagePixelOf(a);
    const TPagePixel q = PagePixelOf(b);
    TRaster r;
    raster(r, p.x, p.y, q.x, q.y);
    DrawOnActivePage(r, colour);
    // The last point becomes the second corner, so a following LINE with an omitted first corner
    // continues from it.
    Rsrc->Graphics.LastPoint = b;
    GrphChanged(PageRectOf(a, b));
}

void TVMachine::ExeBasicLine(const TVMCode* code)
{
    DrawLineShape(code, raster_line);
}

void TVMachine::ExeBasicStrokeRect(const TVMCode* code)
{
    DrawLineShape(code, raster_rect_outline);
}

void TVMachine::ExeBasicFillRect(const TVMCode* code)
{
    TGrphPoint a, b;
    int8_t colour;
    int32_t fill;
    GetLineOption(code->Operand.Long, &a, &b, &colour, &fill);
    const TPagePixel p = PagePixelOf(a);
    const TPagePixel q = PagePixelOf(b);
    // With a fill colour: filled in it and outlined in the line colour; otherwise
    // filled in the line colour alone.
    TRaster body;
    // The body is drawn first so that the outline lies on top of its edge.
    raster_rect_fill(body, p.x, p.y, q.x, q.y);
    DrawOnActivePage(body, fill != NO_FILL ? static_cast<int8_t>(fill) : colour);
    if (fill != NO_FILL) {
        TRaster outline;
        raster_rect_outline(outline, p.x, p.y, q.x, q.y);
        DrawOnActivePage(outline, colour);
    }
    Rsrc->Graphics.LastPoint = b;
    // The redraw area is ordered here, unlike LINE's, before it is reported.
    GrphChanged(ordered(PageRectOf(a, b)));
}

// --- CIRCLE ---

void TVMachine::GetCircleOption(long count, TCircleShape* shape, int8_t* colour, int32_t* fill)
{
    // count runs from 0 to 5: 0 gives x, y and radius alone, and each step adds colour, start,
    // end, aspect and then fill.
    if (count < 0 || count > 5) throw RuntimeException2(RTE_INTERNAL_ERROR);
    int32_t fillColour = NO_FILL;
    if (count == 5) {
        const TStackData f = Pop();
        if (f.type != sdOmitted && f.type != sdString) {
            const int32_t v = StackInt(f);
            fillColour = v < 16 ? v : NO_FILL;
        }
    }
    // The stroke forms pass null but still pop the fill operand when count is 5, so the stack
    // stays in step.
    if (fill != nullptr) *fill = fillColour;
    // The slots x, y, radius, colour, start, end, aspect; slot i is on the stack
    // when i − 2 ≤ count.
    float slots[7] = {
        0, 0, 0, static_cast<float>(Rsrc->GrphFgCol), 0, CIRCLE_FULL_TURN, default_circle_aspect(Rsrc->GrphVertFactor)};
    // Slots are popped from 6 down, skipping any with i − 2 > count. With count 2, slots 4, 3, 2,
    // 1 and 0 are popped, and end and aspect keep their defaults.
    for (int i = 6; i >= 0; --i) {
        if (i - 2 > count) continue;
        const TStackData s = Pop();
        if (s.type != sdOmitted) slots[i] = StackFloat(s);
    }
    *colour = static_cast<int8_t>(TMouseState::Truncate(slots[3]) & 0xFF);
    // The STEP flag lies below all the slots, so it is popped only after the loop.
    const bool step = StackBool(Pop());
    const TGrphPoint centre = MapPoint(slots[0], slots[1], step, Rsrc->Graphics.LastPoint);
    // The shape is drawn on the page, its radius measured along WINDOW's x.
    const TViewRect v = GraphView.Viewport(ScreenRows());
    // The radius is scaled by WINDOW's horizontal mapping alone; the aspect shapes the vertical
    // extent.
    const float radius = float_of_world(GraphView.PhysicalWidth(slots[2], ScreenRows()));
    *shape = circle_shape(centre.x + static_cast<float>(v.left), centre.y + static_cast<float>(v.top), radius, slots[4],
                          slots[5], slots[6]);
}

void TVMachine::DrawCircle(const TCircleShape& shape, const TRaster& body, const TRaster* outline, int8_t colour,
                           int32_t fill)
{
    // Without a fill the body itself is drawn in the line colour.
    DrawOnActivePage(body, fill != NO_FILL ? static_cast<int8_t>(fill) : colour);
    if (outline != nullptr && fill != NO_FILL) DrawOnActivePage(*outline, colour);
    const TViewRect v = GraphView.Viewport(ScreenRows());
    // The centre is a page pixel. Subtracting the viewport offset stores it back in the viewport
    // pixels that MapPoint expects.
    Rsrc->Graphics.LastPoint = TGrphPoint{static_cast<float>(shape.Ellipse.cx - static_cast<double>(v.left)),
                                          static_cast<float>(shape.Ellipse.cy - static_cast<double>(v.top))};
    GrphChanged(circle_bounds(shape));
}

// The four CIRCLE forms differ only in the shapes they rasterise: an outline alone, or
// a body whose outline is drawn over it in the line colour when a fill colour is given.
void TVMachine::StrokeCircleForm(const TVMCode* code, void (*outlineOf)(TRaster&, const TCircleShape&))
{
    TCircleShape shape;
    int8_t colour;
    GetCircleOption(code->Operand.Long, &shape, &colour, nullptr);
    TRaster r;
    outlineOf(r, shape);
    DrawCircle(shape, r, nullptr, colour, NO_FILL);
}

void TVMachine::FillCircleForm(const TVMCode* code, void (*bodyOf)(TRaster&, const TCircleShape&),
                               void (*outlineOf)(TRaster&, const TCircleShape&))
{
    TCircleShape shape;
    int8_t colour;
    int32_t fill;
    GetCircleOption(code->Operand.Long, &shape, &colour, &fill);
    TRaster body, outline;
    bodyOf(body, shape);
    // With no fill the outline raster stays empty, and DrawCircle skips it because fill is
    // NO_FILL.
    if (fill != NO_FILL) outlineOf(outline, shape);
    DrawCircle(shape, body, &outline, colour, fill);
}

namespace {
// These wrappers adapt the ellipse rasterisers to the (TRaster&, const TCircleShape&) pointer type
// that the form helpers take.
void ellipse_outline_of(TRaster& r, const TCircleShape& shape)
{
    raster_ellipse_outline(r, shape.Ellipse);
}
void ellipse_fill_of(TRaster& r, const TCircleShape& shape)
{
    raster_ellipse_fill(r, shape.Ellipse);
}
}  // namespace

void TVMachine::ExeBasicStrokeEllipse(const TVMCode* code)
{
    StrokeCircleForm(code, ellipse_outline_of);
}
void TVMachine::ExeBasicFillEllipse(const TVMCode* code)
{
    FillCircleForm(code, ellipse_fill_of, ellipse_outline_of);
}
void TVMachine::ExeBasicStrokeArc(const TVMCode* code)
{
    StrokeCircleForm(code, raster_circle_arc);
}
void TVMachine::ExeBasicFillArc(const TVMCode* code)
{
    // A filled arc is a sector: its body, plus the sector's outline, including the radii, when a
    // fill colour is given.
    FillCircleForm(code, raster_circle_sector, raster_circle_sector_outline);
}
