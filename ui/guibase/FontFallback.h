#pragma once
// The family every window draws with when the one of the preferences is not
// installed: IPAGothic, which has the kana and kanji that fontconfig's own choice
// lacks.

inline constexpr const char* kFontFallbackFamily = "IPAGothic";
