#pragma once
// Which sanitizer a test program is built with, for the few tests that do less under
// one of them. GCC names each with a macro; Clang answers __has_feature.

#if defined(__SANITIZE_ADDRESS__)
#define KIVO_ADDRESS_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KIVO_ADDRESS_CHECKED 1
#endif
#endif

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
