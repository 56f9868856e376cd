#pragma once
// What a list was read from, line by line: the bytes of each line and the text the
// editor showed for it, the list's encoding, line end and end mark, so that a save
// writes every line the user did not edit back with the bytes it was read from.
//
// A line is lossy when its text cannot give its bytes back: it holds characters
// without a Unicode form (shown as 〓), bytes that are not UTF-8 (shown as U+FFFD),
// NUL or Control-Z bytes, or PC-98 characters read as stand-ins. Such a line is kept
// only while it is untouched.

#include <cstdint>
#include <string>
#include <vector>

#include "document/ListLineEncoder.h"
#include "listformat/RawListLines.h"

struct TLoadedList;  // listfiles/ListLoader.h

struct TOriginLine {
    std::string Shown;    // the line as the editor showed it, without its line feed
    std::string Content;  // the bytes it was read from, without its line end
    std::string End;      // its line end as read; empty for the last line
    bool Lossy = false;
};

class TListOrigin {
public:
    // Nothing read: a new list, a restored backup, a binary-saved list. Every line is
    // new, written in the save format's encoding with its usual line end.
    TListOrigin() = default;
    // The list read from `raw` as `loaded` (with "Cv98" `convertPc98`). Empty when the
    // two do not hold the same lines (never expected; then nothing is kept).
    static TListOrigin FromRead(const TRawListLines& raw, const TLoadedList& loaded, bool convertPc98);

    bool Empty() const { return mLines.empty(); }
    // LIST_ENCODING_UTF8, _SHIFT_JIS or _JIS.
    int32_t Encoding() const { return mEncoder.Encoding(); }
    const std::vector<TOriginLine>& Lines() const { return mLines; }
    // The line end of new and edited lines: the one most lines end with.
    const std::string& LineEnd() const { return mLineEnd; }
    // The Control-Z bytes that closed the file.
    const std::string& EndMark() const { return mEndMark; }
    bool ConvertPc98() const { return mConvertPc98; }
    const TListLineEncoder& Encoder() const { return mEncoder; }
    bool HasLossyLines() const;
    // How many characters without a Unicode form (〓) and bytes that are not UTF-8
    // (U+FFFD) the lossy lines show.
    int64_t UnconvertibleShown() const;
    int64_t NotUtf8Shown() const;

    // The origin of a list just written: `lines` as written, in `encoding`.
    static TListOrigin Written(std::vector<TOriginLine> lines, const TListLineEncoder& encoder, std::string lineEnd,
                               std::string endMark, bool convertPc98);

private:
    std::vector<TOriginLine> mLines;
    TListLineEncoder mEncoder;
    std::string mLineEnd = "\n";
    std::string mEndMark;
    bool mConvertPc98 = false;
};

// The usual line end of an encoding: CR LF for the PC-98's, LF for UTF-8.
std::string usual_line_end(int32_t encoding);
// The encoding request that reads a list written in `encoding` back.
int32_t encoding_of_conversion(int32_t conversion);
// How many times `mark` (a UTF-8 character) stands in `text`.
int64_t count_marks(const std::string& text, const char* mark);
