#pragma once
// What a list was read from, line by line: the bytes of each line and the text the
// editor shows for it, the list's encoding, line end and end mark, so that a save
// writes every line the user did not edit back with the bytes it was read from (its
// own line end, and in a JIS list its own shifts).
//
// The text holds every code the line was read from as a character (ListCodec.h), so
// an edited line too is written back code for code.

#include <cstdint>
#include <string>
#include <vector>

#include "document/ListCodec.h"
#include "document/ListLineEncoder.h"
#include "listformat/RawListLines.h"

struct TLoadedList;  // listfiles/ListLoader.h

struct TOriginLine {
    std::string Shown;    // the line as the editor shows it, without its line feed
    std::string Content;  // the bytes it was read from, without its line end
    std::string End;      // its line end as read; empty for the last line
};

class TListOrigin {
public:
    // Nothing read: a new list, a binary-saved list. Every line is new, written in
    // the save format's encoding with its usual line end.
    TListOrigin() = default;
    // The list read from `raw` as `loaded` (with "Cv98" `convertPc98`): the encoding
    // is the one the read chose. Empty for a binary-saved list.
    static TListOrigin FromRead(const TRawListLines& raw, const TLoadedList& loaded, bool convertPc98);
    // The list read from `raw` in `encoding`, its codes told with `encoder` (learnt
    // from `raw` when not given).
    static TListOrigin FromLines(const TRawListLines& raw, int32_t encoding, bool convertPc98,
                                 const TListLineEncoder* encoder = nullptr);

    bool Empty() const { return mLines.empty(); }
    // LIST_ENCODING_UTF8, _SHIFT_JIS or _JIS.
    int32_t Encoding() const { return mEncoder.Encoding(); }
    const std::vector<TOriginLine>& Lines() const { return mLines; }
    // The editor's text: the lines' texts joined by line feeds.
    std::string Text() const;
    // The line end of new and edited lines: the one most lines end with.
    const std::string& LineEnd() const { return mLineEnd; }
    // The Control-Z bytes that closed the file.
    const std::string& EndMark() const { return mEndMark; }
    bool ConvertPc98() const { return mConvertPc98; }
    const TListLineEncoder& Encoder() const { return mEncoder; }
    // Reads and writes the list's codes.
    TListCodec Codec(bool ownCodes = true) const { return TListCodec(mEncoder, mConvertPc98, ownCodes); }

    // The lines of the versions read or written before this one in this encoding, the
    // most recent first: a text the user brings back (Undo after a save) is written as
    // the version that held it, and a line brought back is found among them by its text.
    const std::vector<std::vector<TOriginLine>>& Earlier() const { return mEarlier; }
    // Takes `before`'s lines and earlier versions as earlier versions of this one.
    void RememberEarlier(const TListOrigin& before);

private:
    std::vector<TOriginLine> mLines;
    std::vector<std::vector<TOriginLine>> mEarlier;
    TListLineEncoder mEncoder;
    std::string mLineEnd = "\n";
    std::string mEndMark;
    bool mConvertPc98 = false;
};

// The usual line end of an encoding: CR LF for the PC-98's, LF for UTF-8.
std::string usual_line_end(int32_t encoding);
// The encoding request that reads a list written in `encoding` back.
int32_t encoding_of_conversion(int32_t conversion);
