/*
 * Works out where dialogs go relative to the main window's frame, always 20 pixels below its top.
 * A dialog goes either at the frame's left edge or, if it must leave the line numbers visible,
 * against the right edge or just past it. The place_ functions compute that point and pass it to
 * the window's IntelligentMoveTo.
 */
#include "ui/appdialogs/DialogPlacement.h"

#include "ui/guibase/GUIBase.h"

namespace {

constexpr float kBelowMainTop = 20;
// Between the line numbers and a dialog beside them.
constexpr float kClearOfNumbers = 16;

}  // namespace

platform::Rect dialog_frame_below(const platform::Rect& mainFrame)
{
    return platform::Rect{mainFrame.left, mainFrame.top + kBelowMainTop, mainFrame.right, mainFrame.bottom};
}

void place_dialog(TBasicWindow* dialog, const platform::Rect& mainFrame)
{
    dialog->IntelligentMoveTo(platform::Point{mainFrame.left, mainFrame.top + kBelowMainTop});
}

platform::Point dialog_place_clear_of(const platform::Rect& mainFrame, float width, float numbersRight)
{
    const float right = mainFrame.right - width + 1;
    // The dialog's right edge is aligned with the main window's, and it is used only if its left
    // edge is at least 16 past the numbers. With right 600 and numbersRight 350, width 200 gives
    // 401, which is at least 366, so 401 is used; width 300 gives 301, so the dialog goes to 601
    // instead.
    const float left = right >= numbersRight + kClearOfNumbers ? right : mainFrame.right + 1;
    return platform::Point{left, mainFrame.top + kBelowMainTop};
}

void place_dialog_clear_of(TBasicWindow* dialog, const platform::Rect& mainFrame, float numbersRight)
{
    const float width = static_cast<float>(dialog->width());
    dialog->IntelligentMoveTo(dialog_place_clear_of(mainFrame, width, numbersRight));
}
