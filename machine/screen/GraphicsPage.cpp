/*
 * Keeps each plane of a page as one value until its bits are first asked for, then makes the plane
 * once and fills it with that value. The flags are set with release and read with acquire, so
 * IndexAt, ColourAt, UniformColour and Fill can choose between the value and the plane without
 * making it.
 */
#include "machine/screen/GraphicsPage.h"

#include <algorithm>

TGraphicsPage::TGraphicsPage() = default;

uint8_t* TGraphicsPage::IndexPlane() const
{
    // make_unique_for_overwrite leaves the elements unset, so this fill with the value so far
    // keeps the picture unchanged when the plane appears.
    std::call_once(mIndexMade, [this] {
        mIndex = std::make_unique_for_overwrite<uint8_t[]>(GRPH_PIXELS);
        std::fill_n(mIndex.get(), GRPH_PIXELS, mIndexValue.load(std::memory_order_relaxed));
        mIndexExists.store(true, std::memory_order_release);
    });
    return mIndex.get();
}

uint32_t* TGraphicsPage::ColourPlane() const
{
    std::call_once(mColourMade, [this] {
        mColour = std::make_unique_for_overwrite<uint32_t[]>(GRPH_PIXELS);
        std::fill_n(mColour.get(), GRPH_PIXELS, mColourValue.load(std::memory_order_relaxed));
        mColourExists.store(true, std::memory_order_release);
    });
    return mColour.get();
}

uint8_t TGraphicsPage::IndexAt(int32_t x, int32_t y) const
{
    std::lock_guard<std::mutex> lock(mIndexLock);
    // Reading a pixel of a plane not yet made returns the plane's value and leaves the plane
    // unmade.
    if (!mIndexExists.load(std::memory_order_acquire)) return mIndexValue.load(std::memory_order_relaxed);
    return mIndex[y * GRPH_WIDTH + x];
}

uint32_t TGraphicsPage::ColourAt(int32_t x, int32_t y) const
{
    std::lock_guard<std::mutex> lock(mColourLock);
    if (!mColourExists.load(std::memory_order_acquire)) return mColourValue.load(std::memory_order_relaxed);
    return mColour[y * GRPH_WIDTH + x];
}

std::optional<uint32_t> TGraphicsPage::UniformColour() const
{
    if (mColourExists.load(std::memory_order_acquire)) return std::nullopt;
    return mColourValue.load(std::memory_order_relaxed);
}

void TGraphicsPage::Fill(uint8_t index, uint32_t word)
{
    {
        std::lock_guard<std::mutex> lock(mIndexLock);
        // A plane that exists is rewritten in full; before that only its value changes, so filling
        // never makes a plane.
        if (mIndexExists.load(std::memory_order_acquire))
            std::fill_n(mIndex.get(), GRPH_PIXELS, index);
        else
            mIndexValue.store(index, std::memory_order_relaxed);
    }
    std::lock_guard<std::mutex> lock(mColourLock);
    if (mColourExists.load(std::memory_order_acquire))
        std::fill_n(mColour.get(), GRPH_PIXELS, word);
    else
        mColourValue.store(word, std::memory_order_relaxed);
}
