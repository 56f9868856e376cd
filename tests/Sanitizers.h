#pragma once
// Which sanitizer a test program is built with, for the few tests that do less under
// one of them.

// True under ThreadSanitizer.
#if defined(__SANITIZE_THREAD__)
inline constexpr bool kThreadChecked = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
inline constexpr bool kThreadChecked = true;
#else
inline constexpr bool kThreadChecked = false;
#endif
#else
inline constexpr bool kThreadChecked = false;
#endif
