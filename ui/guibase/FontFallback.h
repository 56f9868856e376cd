#pragma once
// The family every window draws with when the one of the preferences is not
// installed: IPAGothic, which has the kana and kanji that fontconfig's own choice
// lacks.

#include <QString>
#include <QStringList>

inline constexpr const char* kFontFallbackFamily = "IPAGothic";

// `preferred` when it is installed, else `japanese` (IPAGothic) when that is, else a
// fixed-pitch family: a list's columns stay in line when the Japanese font is missing
// (the package only recommends it). The family fontconfig gives for "monospace" comes
// first when it draws with a fixed pitch, which not every one it gives does (Noto
// Sans Mono does not for Qt); else the first installed family that does.
QString installed_font_family(const QString& preferred,
                              const QString& japanese = QString::fromLatin1(kFontFallbackFamily));

// Whether `family` is installed and draws its letters, digits and marks all as wide.
// Japanese families with half-width Latin and full-width kanji do (IPAGothic), though
// Qt does not take them for fixed-pitch.
bool draws_half_widths_alike(const QString& family);

// The first of `families` that draws with a fixed pitch: Qt takes the font it finds
// for the name to be fixed-pitch, and its letters, digits and marks are all as wide;
// empty when none does.
QString first_fixed_pitch_family(const QStringList& families);
