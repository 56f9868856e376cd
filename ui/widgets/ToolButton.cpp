/*
 * Draws a tool bar button from state-indexed images plus a label, and turns mouse events into
 * press and hot flags, sending its message on a release inside its bounds. Sizing runs MinWidth
 * and the image height through ResizeToBounds, then CalcDrawPoints places the image at 3,3 and the
 * label's baseline after the divider. Radio groups come from the bar: GetBrothers gathers the
 * items between the nearest separators, and SetValue and SetRadioMode spread changes across them.
 * Missing state images are derived on the first showing.
 */
#include "ui/widgets/ToolButton.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/widgets/ToolBar.h"
#include "ui/widgets/ToolImageQt.h"
#include "ui/widgets/logic/ToolButtonLook.h"

namespace {

QColor qcolor(const rgb_color& c)
{
    return QColor(c.red, c.green, c.blue, c.alpha);
}

// The inclusive right or bottom edge of an image's bounds; -1 without an image
// never counts, callers check for the image first.
float right_edge(const ToolImage& image)
{
    // An image 16 wide gives 15, so a divider of 21 and a label starting at 24.
    return static_cast<float>(image.width - 1);
}
float bottom_edge(const ToolImage& image)
{
    return static_cast<float>(image.height - 1);
}

}  // namespace

TToolButton::TToolButton(const std::string& name, std::optional<ToolImage> image, const std::string& label,
                         const platform::Message& message, uint32_t behavior, QWidget* parent)
    : QWidget(parent), mBehavior(behavior), mLabel(label), mMessage(message)
{
    setObjectName(QString::fromStdString(name));
    mImages[kStateOff] = std::move(image);
    // The divider is set only when there is an image; without one it stays 0.
    if (mImages[kStateOff]) mDivider = right_edge(*mImages[kStateOff]) + 6;
    ResizeToPreferred();
    mTip = std::make_unique<WidgetToolTip>(name);
}

TToolButton::TToolButton(const std::string& name, std::optional<ToolImage> image, const platform::Message& message,
                         uint32_t behavior, QWidget* parent)
    : TToolButton(name, std::move(image), "", message, behavior, parent)
{}

TToolButton::TToolButton(SeparatorTag, QWidget* parent) : QWidget(parent)
{
    ResizeToPreferred();
    mTip = std::make_unique<WidgetToolTip>("");
}

TToolButton::~TToolButton() = default;

void TToolButton::ResizeToBounds(float right, float bottom)
{
    // Edges are inclusive: right 21 makes a width of 22.
    resize(static_cast<int>(std::ceil(right)) + 1, static_cast<int>(std::ceil(bottom)) + 1);
}

float TToolButton::MinWidth() const
{
    // Image 16 wide: 15 + 6 = 21; a label adds its advance plus 6.
    float width = mImages[kStateOff] ? right_edge(*mImages[kStateOff]) + 6 : 0;
    if (!mLabel.empty())
        width += static_cast<float>(QFontMetricsF(font()).horizontalAdvance(QString::fromStdString(mLabel))) + 6;
    return width;
}

void TToolButton::ResizeToPreferred()
{
    QFontMetricsF metrics(font());
    float text = static_cast<float>(metrics.ascent() + metrics.descent());
    float image = mImages[kStateOff] ? bottom_edge(*mImages[kStateOff]) : 0;
    // Image 16 high, font 14 high: max(14, 15) + 6 = 21, so 22 pixels tall: 3 + 16 + 3 around the
    // image.
    ResizeToBounds(MinWidth(), std::max(text, image) + 6);
    CalcDrawPoints();
}

void TToolButton::CalcDrawPoints()
{
    QFontMetricsF metrics(font());
    const float bottom = static_cast<float>(height() - 1);
    mImagePoint = QPointF(3, 3);
    // Centres the text vertically: height 22, ascent 11, descent 3 gives 11 + (21 − 14) × 0.5 =
    // 14.5.
    mLabelPoint = QPointF(mDivider + 3, metrics.ascent() + (bottom - metrics.ascent() - metrics.descent()) * 0.5);
    update();
}

void TToolButton::SetLabel(const std::string& label)
{
    mLabel = label;
    ResizeToPreferred();
}

void TToolButton::SetDivider(float divider)
{
    mDivider = divider;
    CalcDrawPoints();
}

void TToolButton::SetAlignment(Alignment first, Alignment second)
{
    mFirstAlignment = first;
    mSecondAlignment = second;
    CalcDrawPoints();
}

void TToolButton::AdjustDivider()
{
    if (mImages[kStateOff]) mDivider = right_edge(*mImages[kStateOff]) + 6;
}

int32_t TToolButton::SetTip(const std::string& tip)
{
    return mTip->Tip().SetTip(tip);
}

std::string TToolButton::Tip() const
{
    return mTip->Tip().Tip();
}

void TToolButton::SetValue(int32_t value)
{
    // Any nonzero value is stored as 1.
    int32_t newValue = value != 0 ? 1 : 0;
    if (value == mValue) return;
    mValue = newValue;
    // Only turning on clears the group; a brother set to 0 does not spread again.
    if (mValue == 1 && mRadioMode) {
        std::vector<TToolButton*> brothers;
        GetBrothers(&brothers);
        for (auto* brother : brothers) brother->SetValue(0);
    }
    update();
}

int32_t TToolButton::SetRadioMode(bool on)
{
    // The early return ends the spreading: a brother calling back finds the state already set.
    if (on == mRadioMode) return 0;
    if (on && mBehavior == kPushBehavior) return -1;
    mRadioMode = on;
    // Turning radio mode on starts every member off.
    if (on) SetValue(0);
    std::vector<TToolButton*> brothers;
    GetBrothers(&brothers);
    for (auto* brother : brothers) brother->SetRadioMode(on);
    return 0;
}

void TToolButton::GetBrothers(std::vector<TToolButton*>* brothers) const
{
    if (!mBar) return;
    const int32_t index = mBar->IndexOf(const_cast<TToolButton*>(this));
    // Leftwards down to the nearest separator, then rightwards: for D in [A, B, |, C, D] the
    // result is [C].
    for (int32_t i = index - 1; i >= 0; --i) {
        TToolButton* item = mBar->ItemAt(i);
        if (dynamic_cast<TSeparatorButton*>(item)) break;
        brothers->push_back(item);
    }
    for (int32_t i = index + 1; i < mBar->CountItems(); ++i) {
        TToolButton* item = mBar->ItemAt(i);
        if (dynamic_cast<TSeparatorButton*>(item)) break;
        brothers->push_back(item);
    }
}

int32_t TToolButton::SetImage(int32_t state, const ToolImage* image)
{
    if (state < 0 || state >= kToolButtonStates) return -1;
    if (state != kStateOff) {
        // A state image needs a normal image of the same size to go with.
        if (!mImages[kStateOff] || !image) return -1;
        if (image->width != mImages[kStateOff]->width || image->height != mImages[kStateOff]->height) return -1;
    }
    if (image)
        mImages[state] = *image;
    else
        mImages[state].reset();
    // A new normal image moves the divider; clearing it keeps the divider but still resizes.
    if (state == kStateOff) {
        if (image) mDivider = right_edge(*image) + 6;
        ResizeToPreferred();
    }
    update();
    return 0;
}

int32_t TToolButton::SetDefaultImages()
{
    return DeriveMissingImages(&mImages);
}

ToolButtonState TToolButton::DrawingState() const
{
    bool disabled = !isEnabled() || (mBar && !mBar->IsEnabled());
    // Pressed and still inside shows as on, so dragging off the button pops it out again.
    bool on = mValue != 0 || (mPressed && mHot);
    return tool_button_state(disabled, on, mHot);
}

void TToolButton::paintEvent(QPaintEvent*)
{
    const ToolButtonState state = DrawingState();
    const ToolButtonLook look = tool_button_look(state);
    QPainter painter(this);
    const int right = width() - 1;
    const int bottom = height() - 1;
    painter.fillRect(rect(), look.panelFace ? palette().color(QPalette::Window) : qcolor(look.face));
    const bool flat = mBar && mBar->IsFlat();
    // Sunken looks swap the border colours, putting the dark one on the top and left.
    if (tool_button_draws_edges(state, flat)) {
        const rgb_color topLeft = look.sunken ? COLOR_DARK_BORDER : COLOR_BRIGHT_BORDER;
        const rgb_color bottomRight = look.sunken ? COLOR_BRIGHT_BORDER : COLOR_DARK_BORDER;
        painter.setPen(qcolor(topLeft));
        painter.drawLine(0, bottom, 0, 0);
        painter.drawLine(0, 0, right, 0);
        painter.setPen(qcolor(bottomRight));
        painter.drawLine(right, 0, right, bottom);
        painter.drawLine(right, bottom, 0, bottom);
    }
    // The state's offset moves image and label together.
    const QPointF offset(look.offset, look.offset);
    if (mImages[state]) painter.drawImage(mImagePoint + offset, qimage_from_tool_image(*mImages[state]));
    painter.setPen(qcolor(look.label));
    painter.drawText(mLabelPoint + offset, QString::fromStdString(mLabel));
}

void TToolButton::showEvent(QShowEvent*)
{
    // Attached runs once, on the first showing, not on later ones.
    if (mAttached) return;
    mAttached = true;
    Attached();
}

void TToolButton::Attached()
{
    mTip->SetTarget(this);
    SetDefaultImages();
}

bool TToolButton::InBounds(const QPointF& point) const
{
    return rect().contains(point.toPoint());
}

void TToolButton::SetHot(bool hot)
{
    if (hot == mHot) return;
    mHot = hot;
    update();
}

void TToolButton::mousePressEvent(QMouseEvent* event)
{
    if (!isVisible() || !isEnabled()) {
        // Ignored presses go on to the parent widget.
        event->ignore();
        return;
    }
    // Qt keeps sending the pointer's moves here until the button is released.
    mPressed = true;
    update();
}

void TToolButton::mouseMoveEvent(QMouseEvent* event)
{
    // While pressed, crossing the edge lights the button up or off as entering and
    // leaving would.
    if (mPressed) SetHot(InBounds(event->position()));
}

void TToolButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!isVisible() || !mPressed) return;
    mPressed = false;
    // A release outside cancels without sending the message.
    if (!InBounds(event->position())) {
        update();
        return;
    }
    if (mBehavior == kToggleBehavior) {
        // A radio toggle already on stays on and sends nothing.
        if (mRadioMode && mValue == 1) {
            update();
            return;
        }
        mTip->Tip().Hide();
        SetValue(mValue == 0 ? 1 : 0);
        Invoke();
    } else {
        mTip->Tip().Hide();
        update();
        Invoke();
    }
}

void TToolButton::enterEvent(QEnterEvent*)
{
    if (!isVisible()) return;
    if (!mPressed) {
        // Without a press in progress, it lights only in the active window and with no mouse
        // button held, so a drag begun elsewhere does not light it.
        if (!window()->isActiveWindow() || QGuiApplication::mouseButtons() != Qt::NoButton) return;
    }
    SetHot(true);
}

void TToolButton::leaveEvent(QEvent*)
{
    if (isVisible()) SetHot(false);
}

void TToolButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange) {
        // Turning the window inactive puts the light out; turning it active lights the button if
        // the pointer is over it.
        if (!window()->isActiveWindow())
            SetHot(false);
        else if (rect().contains(mapFromGlobal(QCursor::pos())))
            SetHot(true);
    }
    QWidget::changeEvent(event);
}

void TToolButton::Invoke()
{
    mTarget.SendMessage(mMessage);
}

TSeparatorButton::TSeparatorButton(float height, QWidget* parent) : TToolButton(SeparatorTag{}, parent)
{
    ResizeToBounds(8, height);
}

void TSeparatorButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    const int bottom = height() - 1;
    painter.setPen(qcolor(COLOR_DARK_BORDER));
    // A dark and a bright line side by side at x 4 and 5 of the 9-pixel width.
    painter.drawLine(4, 0, 4, bottom);
    painter.setPen(qcolor(COLOR_BRIGHT_BORDER));
    painter.drawLine(5, 0, 5, bottom);
}
