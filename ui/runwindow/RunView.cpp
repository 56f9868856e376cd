/*
 * The run window's view: a 640×400 back buffer that the session draws into, shown zoomed, with the
 * keyboard, mouse, clipboard and preference handling around one TRunSession. The constructor gives
 * the session this view as screen and glyph source, the held-key matrix and a lamp callback, then
 * starts the session and attaches the MIDI. ScreenUpdateRqtd may be called from any thread and
 * queues at most one DrawPending on the view's thread. DrawPending takes the changed area, renders
 * it into the back buffer and repaints that part, zoomed. Keys become bytes, control codes or
 * function keys for the session; preference messages apply gPrefs again.
 */
#include "ui/runwindow/RunView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <cctype>
#include <optional>

#include "foundation/AppVersion.h"
#include "foundation/Common.h"
#include "foundation/MidiOutMessages.h"
#include "foundation/PrefsMessages.h"
#include "platform/Locale.h"
#include "platform/SystemMessages.h"
#include "platform/qt/KeyMessages.h"
#include "session/BootBanner.h"
#include "session/DebugViewInterface.h"
#include "session/InstancePlace.h"
#include "ui/runwindow/RunFont.h"
#include "ui/runwindow/ScreenCopy.h"
#include "ui/runwindow/ScreenRenderer.h"
#include "ui/runwindow/ZoomedPicture.h"

namespace {

constexpr int kCursorBlinkMillis = 500;
// The whole 640×400 screen, used to copy all of its text.
constexpr TScreenRect kWholeScreen{0, 0, 640, 400};
// Glyphs are drawn 16×16 pixels, each row packed into the 16 bits of one uint16_t by GlyphRows.
constexpr int kGlyphSize = 16;

struct TSpecialKey {
    int qtKey;
    char byte;  // as the key buffer's translation expects it
};

// Keys without a printable character.
// clang-format off
constexpr TSpecialKey kSpecialKeys[] = {
    {Qt::Key_Home, 0x01},
    {Qt::Key_End, 0x04},
    {Qt::Key_Insert, 0x05},
    {Qt::Key_Backspace, 0x08},
    {Qt::Key_Tab, 0x09},
    {Qt::Key_Return, 0x0A},
    {Qt::Key_Enter, 0x0A},
    {Qt::Key_PageUp, 0x0B},
    {Qt::Key_PageDown, 0x0C},
    {Qt::Key_Escape, 0x1B},
    {Qt::Key_Left, 0x1C},
    {Qt::Key_Right, 0x1D},
    {Qt::Key_Up, 0x1E},
    {Qt::Key_Down, 0x1F},
    {Qt::Key_Delete, 0x7F},
};
// clang-format on

char special_key_byte(int qtKey)
{
    // Linear search of the table; a key that is not in it gives 0, which callers take as no
    // special key.
    for (const TSpecialKey& key : kSpecialKeys)
        if (key.qtKey == qtKey) return key.byte;
    return 0;
}

// The code the PC-98 gives a printable key typed with Ctrl: a letter 0x01 to 0x1A, @ and
// [ \ ] ^ _ 0x00 and 0x1B to 0x1F; other keys give none. Never the plain character.
std::optional<char> control_code_of(int32_t rawChar)
{
    // Example: 'c' (0x63) gives 0x63 - 0x61 + 1 = 3. Upper-case letters fall outside this range.
    if (rawChar >= 'a' && rawChar <= 'z') return static_cast<char>(rawChar - 'a' + 1);
    // Keeps the low five bits: '[' is 0x5B & 0x1F = 0x1B, and '@' is 0x40 & 0x1F = 0x00.
    if (rawChar == '@' || (rawChar >= '[' && rawChar <= '_')) return static_cast<char>(rawChar & 0x1F);
    return std::nullopt;
}

bool is_modifier_key(int qtKey)
{
    return qtKey == Qt::Key_Control || qtKey == Qt::Key_Shift || qtKey == Qt::Key_Alt || qtKey == Qt::Key_Meta ||
           qtKey == Qt::Key_AltGr || qtKey == Qt::Key_CapsLock;
}

// Only the left button (1) and the right button (2) are reported; any other button adds nothing to
// the mask.
int32_t buttons_of(Qt::MouseButtons buttons)
{
    int32_t mask = 0;
    if (buttons & Qt::LeftButton) mask |= 1;
    if (buttons & Qt::RightButton) mask |= 2;
    return mask;
}

// The session starts with these values read from gPrefs at construction; later changes arrive
// through the preference messages.
TRunSessionSettings session_settings()
{
    TRunSessionSettings settings;
    settings.CompatModePref = gPrefs.CompatMode.load();
    settings.Encoding = gPrefs.DefaultEncoding.load();
    settings.OldListings = gPrefs.OldListings.load();
    settings.PrinterFolder = gPrefs.PrinterFolder();
    return settings;
}

}  // namespace

// With no alert sink given, the view's own mOwnAlerts is used, so mAlerts is never null.
TRunView::TRunView(platform::Rect frame, TAlertSink* alerts, std::unique_ptr<TRunMidiPorts> midi)
    : TBasicView(frame, "RunView", 0), mAlerts(alerts != nullptr ? alerts : &mOwnAlerts),
      mBackBuffer(640, 400, QImage::Format_RGB32)
{
    // The screen is 640×400 pixels, and the view is never made smaller than that.
    resize(640, 400);
    setMinimumSize(640, 400);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_OpaquePaintEvent);
    mBackBuffer.fill(Qt::black);

    // The session gets this view for drawing and glyph lookup, the held-key matrix for INP, and a
    // callback that forwards drive-lamp changes.
    TRunWindowHost host;
    host.Screen = this;
    host.Glyphs = this;
    host.Keyboard = &mHeldKeys;
    host.Lamps = [this](int drive, int delta) { SetFDDAccessLampRqtd(drive, delta); };
    mSession = std::make_unique<TRunSession>(host, mAlerts, session_settings());
    mSession->SetDriveFolderHint(run_window_drive_hint);
    std::string error;
    mSession->Start(error);  // nothing can fail on the real clock
    // Whenever the session reports it is ready, the title and the speed control are brought up to
    // date from its state and gPrefs.
    mSession->SetReadyListener([this] {
        SetWinTitle();
        SetUseSpeedControl();
    });
    // Without ports passed in, the ALSA ports are made. TRunMidi needs the session, so it is built
    // after it.
    mMidi = std::make_unique<TRunMidi>(midi ? std::move(midi) : make_alsa_run_midi_ports(), *mSession);
    // Also passes the font's height to the session, which must exist by now.
    SetFontFamilyAndSize();

    mCursorBlink.setInterval(kCursorBlinkMillis);
    QObject::connect(&mCursorBlink, &QTimer::timeout, this, [this] { CursorBlinkRqtd(); });
}

TRunView::~TRunView()
{
    mCursorBlink.stop();
    // The machine and the alarm end before the widget goes, so no thread posts to it.
    mSession.reset();
    // The MIDI goes only after the session, whose player plays through its output.
    mMidi.reset();
}

TMidCode* TRunView::MidCode()
{
    return &mSession->MidCode();
}

bool TRunView::RunEnded() const
{
    return mSession->MachineEnded();
}

void TRunView::SetUseSpeedControl()
{
    mSession->SetSpeedControl(gPrefs.UseSpeedControl.load());
}

// From the next run on; the title says so at once.
void TRunView::SetOldListings()
{
    mSession->SetOldListings(gPrefs.OldListings.load());
    SetWinTitle();
}

// From the next run on.
void TRunView::SetPrinterFolder()
{
    mSession->SetPrinterFolder(gPrefs.PrinterFolder());
}

// --- messages, attachment, title ---

void TRunView::MessageReceived(platform::Message* message)
{
    switch (message->what) {
    case kCtrlKeyDownMessage: CtrlKeyDown(*message); break;
    case kCopyTextMessage: MItemCopyTextClicked(); break;
    case kCopyGraphicMessage: MItemCopyGrphClicked(*message); break;
    case kCopyCompositionMessage: MItemCopyCompositionClicked(); break;
    case kOpenPrinterFileMessage: MItemPrinterOutputClicked(); break;
    case kPrefsSpeedControlChanged: SetUseSpeedControl(); break;
    case kPrefsOldListingsChanged: SetOldListings(); break;
    case kPrefsPrinterFolderChanged: SetPrinterFolder(); break;
    case kRefsReceivedMessage:
    case kSetDrvFolderMessage: RefsReceived(*message); break;
    case kEjectDrvFolderMessage: MItemEjectClicked(*message); break;
    case platform::kMidiRosterNotice: mMidi->MidiEvent(*message); break;
    case kPrefMidiOutChanged: mMidi->PrefMidiOutChanged(*message); break;
    // A new font also redraws the whole screen, since every cell already drawn used the old one.
    case kPrefsRunFontChanged:
        SetFontFamilyAndSize();
        mSession->RedrawWholeScreen();
        break;
    default: TBasicView::MessageReceived(message); break;
    }
}

void TRunView::AttachedToWindow()
{
    mCursorBlink.start();
    SetWinTitle();
    // The menus of both drives are brought up to date once the view is in a window.
    SendUpdateMenuDrvFolder(0);
    SendUpdateMenuDrvFolder(1);
    setFocus();
    ShowBootStr();
}

void TRunView::LanguageChanged()
{
    SetWinTitle();
}

std::string run_window_title(int32_t compatMode, bool oldListings)
{
    std::string mode;
    // Modes 2 and 3 add their translated name; any other mode adds none. Example: mode 2 with old
    // listings gives "DISK-BASIC (Old Listings) - ", then the application name and "(Run Window)".
    switch (compatMode) {
    case 2: mode = platform::get_string("DISK-BASIC"); break;
    case 3: mode = platform::get_string("DOS-BASIC"); break;
    default: break;
    }
    if (oldListings) mode += " " + platform::get_string("(Old Listings)");
    return mode + " - " + kRunAppName + " " + platform::get_string("(Run Window)");
}

std::string TRunView::WinTitle() const
{
    return instance_title(run_window_title(mSession->CompatMode(), mSession->OldListings()), mInstance);
}

void TRunView::SetInstance(int instance)
{
    mInstance = instance;
    SetWinTitle();
}

void TRunView::SetWinTitle()
{
    // Does nothing while the view has no window, as while it is being built.
    if (TBasicWindow* window = Window()) window->setWindowTitle(QString::fromStdString(WinTitle()));
}

void TRunView::SetFontFamilyAndSize()
{
    // The glyph font is the same family at a fixed 16 px. It is swapped under mGlyphLock because
    // GlyphRows reads it under the same lock.
    mFont = run_font_from_prefs();
    mSession->SetFontHeight(font_height_of(mFont));
    QFont glyphFont = mFont;
    glyphFont.setPixelSize(kGlyphSize);
    std::lock_guard<std::mutex> lock(mGlyphLock);
    mGlyphFont = glyphFont;
}

void TRunView::ShowBootStr()
{
    mSession->ShowBootBanner(kRunAppName, gAppVer, host_free_memory_kbytes());
}

// --- drawing ---

void TRunView::ScreenUpdateRqtd(const TScreenRect&)
{
    // The area is taken when the drawing runs, so one post covers every request
    // made before it.
    if (mUpdatePending.exchange(true)) return;
    // exchange returns the old flag, so only the first request after a drawing posts; the queued
    // call runs DrawPending on the view's thread.
    QMetaObject::invokeMethod(
        this, [this] { DrawPending(); }, Qt::QueuedConnection);
}

void TRunView::DrawPending()
{
    // The flag is cleared before the changes are taken, so a request that arrives during the
    // drawing posts a new DrawPending instead of being lost.
    mUpdatePending.store(false);
    const TScreenRect area = mSession->TakeScreenChanges(mCursorDrawnAt);
    if (area.IsEmpty()) return;
    const TScreenSnapshot shot = mSession->SnapshotScreen(area);
    {
        QPainter painter(&mBackBuffer);
        render_screen(painter, shot, area, mFont, true);
    }
    // -1 means no cursor is on the back buffer. Otherwise the cursor's index is kept, so
    // CursorBlinkRqtd keeps redrawing until the cursor is gone.
    mCursorDrawnAt = shot.CsrShown && shot.CsrBlink ? shot.CsrIdx : -1;
    // Only the changed area is repainted, converted to view coordinates through the current zoom.
    update(view_rect_of(mZoom, screen_pixels_of(area)));
}

void TRunView::CursorBlinkRqtd()
{
    // Draws when the session reports that the blink changed, or when a cursor is still drawn on
    // the back buffer.
    if (mSession->BlinkCursor() || mCursorDrawnAt >= 0) DrawPending();
}

void TRunView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    paint_zoomed(painter, mBackBuffer, mZoom, size(), event->rect());
}

void TRunView::SetZoomChoice(TZoomChoice choice)
{
    mZoomChoice = choice;
    LayOutPicture();
}

void TRunView::SetFillsView(bool fills)
{
    mFillsView = fills;
    LayOutPicture();
}

void TRunView::LayOutPicture()
{
    // When filling, the picture takes the whole view; otherwise it uses the chosen zoom.
    mZoom = mFillsView ? filled_layout(width(), height()) : zoom_layout(width(), height(), mZoomChoice);
    update();
}

void TRunView::resizeEvent(QResizeEvent* event)
{
    TBasicView::resizeEvent(event);
    LayOutPicture();
}

bool TRunView::GlyphRows(const std::string& utf8, uint16_t rows[16]) const
{
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    const QList<uint> codes = text.toUcs4();
    // Empty text has no glyph.
    if (codes.isEmpty()) return false;
    std::lock_guard<std::mutex> lock(mGlyphLock);
    const QFontMetrics metrics(mGlyphFont);
    // Only the first character counts; the rest of the string is ignored.
    if (!metrics.inFontUcs4(codes.front())) return false;
    QImage glyph(kGlyphSize, kGlyphSize, QImage::Format_RGB32);
    glyph.fill(Qt::white);
    {
        QPainter painter(&glyph);
        painter.setFont(mGlyphFont);
        painter.setPen(Qt::black);
        // The baseline is placed at the font's ascent, so the glyph starts at the top row of the
        // image.
        painter.drawText(QPointF(0, metrics.ascent()),
                         QString::fromUcs4(reinterpret_cast<const char32_t*>(&codes.front()), 1));
    }
    for (int y = 0; y < kGlyphSize; ++y) {
        uint16_t bits = 0;
        const QRgb* line = reinterpret_cast<const QRgb*>(glyph.constScanLine(y));
        for (int x = 0; x < kGlyphSize; ++x)
            if (qGray(line[x]) < 128) bits |= static_cast<uint16_t>(0x8000u >> x);
        rows[y] = bits;
    }
    return true;
}

// --- keys ---

void TRunView::KeyDown(const std::string& bytes)
{
    if (bytes.empty()) return;
    mSession->TypeKeys(bytes);
    // A first byte of 0x04, which the table above gives the End key, also presses the session's
    // help key after typing.
    if (bytes[0] == 0x04) mSession->PressHelpKey();
}

void TRunView::CtrlKeyDown(const platform::Message& message)
{
    int32_t byte = 0;
    // Only a raw_char from 1 to 0x7F is taken; a missing field or any other value drops the
    // message.
    if (message.FindInt32("raw_char", &byte) != platform::kOk || byte <= 0 || byte > 0x7F) return;
    if (byte == platform::kFunctionKeyChar) {
        // The byte stands for a function key, which "key" names.
        int32_t key = 0;
        message.FindInt32("key", &key);
        // kF1Key itself gives n = 1; only 1 to 10 are passed on, and any other key is dropped.
        const int n = key - platform::kF1Key + 1;
        if (n >= 1 && n <= 10) FuncKeyDown(n);
        return;
    }
    // With no program running Ctrl+R and Ctrl+Q have no one to go to: they run the list
    // again and quit, as in the main window.
    if (std::toupper(byte) == 'R' && mSession->MachineEnded()) {
        if (TBasicWindow* window = Window()) window->PostMessage(kRunListAgainMessage);
        return;
    }
    if (std::toupper(byte) == 'Q' && mSession->MachineEnded()) {
        if (TBasicWindow* window = Window()) window->PostMessage(kQuitApplicationMessage);
        return;
    }
    // Ctrl+C presses the stop key whether or not a program runs.
    if (std::toupper(byte) == 'C') {
        mSession->PressStopKey();
        return;
    }
    // Keys without a character of their own (arrows, Return) keep their codes.
    if (byte < 0x20 || byte == 0x7F) {
        KeyDown(std::string(1, static_cast<char>(byte)));
        return;
    }
    // Any other printable byte becomes a control code; a byte that control_code_of gives no code
    // for is dropped.
    if (const std::optional<char> code = control_code_of(byte)) mSession->TypeControlCode(*code);
}

void TRunView::FuncKeyDown(int n)
{
    mSession->PressFuncKey(n);
}

namespace {

// A key as the debugger's keys are named ("F5", "Shift+F11").
std::string debug_key_text(const QKeyEvent* event)
{
    // PortableText names keys the same way whatever the locale.
    return QKeySequence(event->keyCombination()).toString(QKeySequence::PortableText).toStdString();
}

}  // namespace

bool TRunView::IsDebugKey(const QKeyEvent* event) const
{
    return mDebugKeys != nullptr && mDebugKeys->TakesDebugKey(debug_key_text(event));
}

bool TRunView::event(QEvent* event)
{
    // A key the debugger takes comes here as a key press, not as a key of the window.
    if (event->type() == QEvent::ShortcutOverride && IsDebugKey(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return TBasicView::event(event);
}

void TRunView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (IsDebugKey(event)) {
        mDebugKeys->DebugKeyDown(debug_key_text(event), std::nullopt);
        return;
    }
    // Auto-repeats are not pressed into the matrix again. Modifiers are recorded there before the
    // typing path ignores them.
    if (!event->isAutoRepeat()) mHeldKeys.Press(key);
    if (is_modifier_key(key)) return;
    // With Ctrl held, the key goes through the window first; only when there is no window is it
    // handled here at once.
    if (event->modifiers() & Qt::ControlModifier) {
        // Through the window's queue, where its key filter makes it 'ctkd'.
        const platform::Message keyDown = platform::key_down_message(*event);
        if (TBasicWindow* window = Window())
            window->PostMessage(keyDown, this);
        else
            CtrlKeyDown(keyDown);
        return;
    }
    // F1 to F10 become function keys 1 to 10.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F10) {
        FuncKeyDown(key - Qt::Key_F1 + 1);
        return;
    }
    if (const char byte = special_key_byte(key)) {
        KeyDown(std::string(1, byte));
        return;
    }
    // For plain keys, each code point of the event's text is typed as UTF-8, skipping code points
    // below 0x20.
    for (const uint code : event->text().toUcs4()) {
        if (code < 0x20) continue;
        KeyDown(QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1).toStdString());
    }
}

void TRunView::keyReleaseEvent(QKeyEvent* event)
{
    // Auto-repeat releases are ignored, so a held key stays held in the matrix.
    if (!event->isAutoRepeat()) mHeldKeys.Release(event->key());
}

void TRunView::inputMethodEvent(QInputMethodEvent* event)
{
    // Committed input-method text is typed one character at a time, in UTF-8.
    for (const uint code : event->commitString().toUcs4())
        KeyDown(QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1).toStdString());
    event->accept();
}

void TRunView::focusOutEvent(QFocusEvent* event)
{
    // Releases that happen elsewhere never reach the view.
    mHeldKeys.ReleaseAll();
    TBasicView::focusOutEvent(event);
}

// Tab is a key of the emulated machine, not a move to the next widget.
bool TRunView::focusNextPrevChild(bool)
{
    return false;
}

// --- mouse ---

TGrphPoint TRunView::ScreenPointOf(const QMouseEvent* event) const
{
    // The event position is mapped back through the current zoom to screen coordinates.
    const TZoomPoint at = screen_point_of(mZoom, event->position().x(), event->position().y());
    return TGrphPoint{static_cast<float>(at.x), static_cast<float>(at.y)};
}

void TRunView::mousePressEvent(QMouseEvent* event)
{
    TBasicView::mousePressEvent(event);
    // The buttons held after the press are kept, because a Qt release event's buttons() no longer
    // includes the button released.
    mMouseButtons = buttons_of(event->buttons());
    const int32_t buttons = mMouseButtons;
    const TGrphPoint where = ScreenPointOf(event);
    mSession->PressMouseButtons(buttons, where);
}

void TRunView::mouseReleaseEvent(QMouseEvent* event)
{
    TBasicView::mouseReleaseEvent(event);
    // The release reports the buttons recorded at the last press.
    const int32_t buttons = mMouseButtons;
    const TGrphPoint where = ScreenPointOf(event);
    mSession->ReleaseMouseButtons(buttons, where);
}

void TRunView::mouseMoveEvent(QMouseEvent* event)
{
    TBasicView::mouseMoveEvent(event);
    const TGrphPoint where = ScreenPointOf(event);
    mSession->MoveMouse(where);
}

// --- copying ---

void TRunView::MItemCopyTextClicked()
{
    const std::string text = screen_copy_text(mSession->SnapshotScreen(kWholeScreen));
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

void TRunView::MItemCopyGrphClicked(const platform::Message& message)
{
    int32_t page = 0;
    // A missing GrphPage, or one outside -1 to 3, copies nothing.
    if (message.FindInt32("GrphPage", &page) != platform::kOk || page < -1 || page > 3) return;
    QGuiApplication::clipboard()->setImage(graphics_page_image(mSession->GraphicsPagePixels(page)));
}

void TRunView::MItemCopyCompositionClicked()
{
    // The whole screen as composed, rendered with the current font.
    QGuiApplication::clipboard()->setImage(composition_image(mSession->WholeScreen(), mFont));
}
