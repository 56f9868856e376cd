#pragma once
// What a run may keep, and a compiled list may take, when the holder does not set
// less: far above what a real program keeps. Written here once; the run's budget, the
// compiler and the headless driver's option all take it from here.

#include <cstddef>

inline constexpr std::size_t kDefaultMemoryLimit = std::size_t{1} << 30;
