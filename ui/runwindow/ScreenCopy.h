#pragma once
// What the Copy menu puts on the clipboard, made from what the session copies of the
// screen (session/RunScreen.h) without touching the clipboard: the screen's text, one
// graphics page, and the composition of graphics and text as the screen shows it
// (without the cursor).

#include <QFont>
#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

#include "session/RunScreen.h"

// Rows top to bottom, each ended by a line feed: an empty cell is a blank, a right
// half adds nothing, and the blanks after a row's last character are dropped.
std::string screen_copy_text(const TScreenSnapshot& wholeScreen);

// A page's true colours as graphics_page_pixels copies them, 640 × 400 unstretched.
// No page to show (no pixels) gives a black picture.
QImage graphics_page_image(const std::vector<uint32_t>& pixels);

// Graphics and text of the whole screen, drawn as the run view draws them.
QImage composition_image(const TScreenSnapshot& wholeScreen, const QFont& font);
