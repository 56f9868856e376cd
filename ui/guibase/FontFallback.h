#pragma once
// The family every window draws with when the one of the preferences is not
// installed: IPAGothic, which has the kana and kanji that fontconfig's own choice
// lacks.

#include <QString>

inline constexpr const char* kFontFallbackFamily = "IPAGothic";

// `preferred` when it is installed, else `japanese` (IPAGothic) when that is, else
// the fixed-pitch family fontconfig gives for "monospace": a list's columns stay in
// line when the Japanese font is missing (the package only recommends it).
QString installed_font_family(const QString& preferred,
                              const QString& japanese = QString::fromLatin1(kFontFallbackFamily));
