#include "session/ControlZReading.h"

#include <algorithm>

#include "document/ListCodes.h"

namespace {

constexpr unsigned char CONTROL_Z = 0x1A;

}  // namespace

TControlZReading::TControlZReading(std::string_view text)
{
    mPartEnd = std::min(text.find(static_cast<char>(CONTROL_Z)), text.size());
    mPart = text.substr(0, mPartEnd);
    mText.reserve(mPart.size());
    size_t copied = 0;
    for (size_t at = mPart.find('\xF3'); at != std::string_view::npos; at = mPart.find('\xF3', at + 1)) {
        size_t length = 0;
        if (list_code_at(mPart, at, &length) != CONTROL_Z) continue;
        mText.append(mPart, copied, at - copied);
        mHeld.push_back(at);
        copied = at + length;
        at = copied - 1;
    }
    mText.append(mPart, copied, std::string_view::npos);
}

std::string TControlZReading::Apply(const std::vector<TReadEdit>& edits) const
{
    const size_t standIn = list_code_text(CONTROL_Z).size();
    std::string out;
    out.reserve(mPart.size() + edits.size() * 4);
    size_t from = 0;  // in the editor's text
    size_t read = 0;  // in the reading, where `from` stands
    size_t held = 0;  // the next stand-in
    const auto heldHere = [&] { return held < mHeld.size() && mHeld[held] == from; };
    // Copies the reading up to `to`, with the stand-ins before it and those at `to`.
    const auto copyTo = [&](size_t to) {
        for (;;) {
            if (heldHere()) {
                out.append(mPart, from, standIn);
                from += standIn;
                ++held;
            } else if (read < to) {
                out += mPart[from++];
                ++read;
            } else {
                return;
            }
        }
    };
    // Passes over the reading up to `to`; the stand-ins within follow the new text.
    const auto replaceTo = [&](size_t to, const std::string& with) {
        out += with;
        while (read < to) {
            if (heldHere()) {
                out.append(mPart, from, standIn);
                from += standIn;
                ++held;
            } else {
                ++from;
                ++read;
            }
        }
    };
    for (const TReadEdit& edit : edits) {
        copyTo(edit.At);
        replaceTo(edit.At + edit.Length, edit.With);
    }
    copyTo(mText.size());
    return out;
}
