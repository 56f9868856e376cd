// The members of TVMachine for the graphics statements: colour, screen modes, drawing,
// PAINT, ROLL, GET@, PUT@ and the mouse. Included inside the class, where they stood. No
// include guard: it is part of the class's body, never a header of its own.
static void InitFuncTableGraphics(TFuncTable& table);
// After a change of the graphics palette: converts the displayed page and
// redraws the whole screen.
void GrphPaletteChanged();
void ExeBasicColorProc1(const TVMCode* code);
void ExeBasicColorProc2(const TVMCode* code);
void ExeBasicInitColorPalette(const TVMCode* code);
void ExeBasicColorAt(const TVMCode* code);
void ExeBasicScreen(const TVMCode* code);
// Draws the pixels into the active page, within VIEW's viewport, and moves nothing else.
void DrawOnActivePage(const TRaster& raster, int8_t colour);
// VIEW's viewport and WINDOW's world coordinates; points are kept (the last point
// too) as pixels of the viewport.
TGraphicsView GraphView;
// The rows of the screen: 200 or 400.
int64_t ScreenRows() const;
// A coordinate operand: a whole pixel, or any number under WINDOW.
double PopCoordinate();
// The viewport pixel of the point (x, y), with STEP from `from`.
TGrphPoint MapPoint(double x, double y, bool step, const TGrphPoint& from) const;
// The page pixel of a viewport pixel, and the page rectangle of two.
TPagePixel PagePixelOf(const TGrphPoint& p) const;
TScreenRect PageRectOf(const TGrphPoint& a, const TGrphPoint& b) const;
void ExeBasicView(const TVMCode* code);
void ExeBasicWindow(const TVMCode* code);
// Marks a page rectangle for redrawing and updates the screen.
void GrphChanged(const TScreenRect& pageRect);
// A colour operand: omitted gives `fallback`, else the low 8 bits of its integer.
int8_t PopColour(int8_t fallback);
// LINE's operands; fill is −1 when there is no fill colour.
void GetLineOption(long count, TGrphPoint* first, TGrphPoint* second, int8_t* colour, int32_t* fill);
// CIRCLE's operands as a shape, with the centre after STEP; fill may be null.
void GetCircleOption(long count, TCircleShape* shape, int8_t* colour, int32_t* fill);
void DrawCircle(const TCircleShape& shape, const TRaster& body, const TRaster* outline, int8_t colour, int32_t fill);
void StrokeCircleForm(const TVMCode* code, void (*outlineOf)(TRaster&, const TCircleShape&));
void FillCircleForm(const TVMCode* code, void (*bodyOf)(TRaster&, const TCircleShape&),
                    void (*outlineOf)(TRaster&, const TCircleShape&));
// LINE without a fill: the pixels that `raster` gives between the two corners.
using TCornerRaster = void (*)(TRaster&, int64_t, int64_t, int64_t, int64_t);
void DrawLineShape(const TVMCode* code, TCornerRaster raster);
void ExeBasicPSet(const TVMCode* code);
void ExeBasicPReset(const TVMCode* code);
void ExeBasicPointFunc1(const TVMCode* code);
void ExeBasicPointFunc2(const TVMCode* code);
void ExeBasicPointProc(const TVMCode* code);
void ExeBasicLine(const TVMCode* code);
void ExeBasicStrokeRect(const TVMCode* code);
void ExeBasicFillRect(const TVMCode* code);
void ExeBasicStrokeEllipse(const TVMCode* code);
void ExeBasicFillEllipse(const TVMCode* code);
void ExeBasicStrokeArc(const TVMCode* code);
void ExeBasicFillArc(const TVMCode* code);
void ExeBasicPaint(const TVMCode* code);
void ExeBasicRoll(const TVMCode* code);
// The image PUT@ draws for element `key` of v: the stored one, else one built from
// the integer array's picture, charged and stored; nothing when the run was stopped
// while it was built.
TPixelImageRef PutAtImage(TVarInfo* v, int32_t key);
// Draws the image with its top left at the viewport pixel `at`; the redrawn rectangle
// reaches `right` and `bottom` pixels beyond it.
void PutImageOnActivePage(const TPixelImage& image, const TGrphPoint& at, TPutMode mode, float right, float bottom);
void ExeBasicGetAt(const TVMCode* code);
void ExeBasicPutAtProc1(const TVMCode* code);
void ExeBasicPutAtProc2(const TVMCode* code);
void ExeBasicMouseFunc(const TVMCode* code);
void ExeBasicMouseProc(const TVMCode* code);
void ExeBasicCallMouse(const TVMCode* code);
TMouseState Mouse;
