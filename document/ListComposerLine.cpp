#include "document/ListComposerLine.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "document/ListComposerPairs.h"
#include "listfiles/KanjiShift.h"

namespace {

enum class TJisSet { Ascii, Roman, Kanji1983, Kanji1978 };

// The set a shift sequence selects. NEC's kanji in selects the 1983 set as ESC $ B
// does, its kanji out ASCII; before any shift a JIS list is in ASCII.
TJisSet set_of(std::string_view shift)
{
    if (shift == "\x1B(J") return TJisSet::Roman;
    if (shift == "\x1B$@") return TJisSet::Kanji1978;
    if (shift == "\x1B$B" || shift == BAS_KI_CODE) return TJisSet::Kanji1983;
    return TJisSet::Ascii;
}

bool same_set(const TJisState& a, const TJisState& b)
{
    return a.Kanji == b.Kanji && set_of(a.Shift) == set_of(b.Shift);
}

bool is_graphic(char c)
{
    return c >= 0x21 && c <= 0x7E;
}

// A character typed, as the list's encoder writes it, and the set it wrote it in.
struct TTypedUnit {
    std::string Bytes;
    bool Kanji = false;
    std::string Shift;
};

// A kanji fits only the set it was written in: a code of the 1983 set may be another
// character in the 1978 set. A single byte fits ASCII and JIS Roman alike, but for the
// two codes where they differ (backslash and yen, tilde and overline).
bool fits(const TTypedUnit& unit, const TJisState& state)
{
    if (unit.Kanji != state.Kanji) return false;
    const TJisSet set = set_of(state.Shift);
    if (set == set_of(unit.Shift)) return true;
    return !unit.Kanji && unit.Bytes != "\\" && unit.Bytes != "~";
}

std::vector<TTypedUnit> units_of(std::string_view bytes)
{
    std::vector<TTypedUnit> units;
    TJisState state;
    for (std::size_t at = 0; at < bytes.size();) {
        bool toKanji = false;
        const std::size_t shift = jis_shift_length(bytes.substr(at), &toKanji);
        if (shift > 0) {
            state = {toKanji, std::string(bytes.substr(at, shift))};
            at += shift;
            continue;
        }
        const std::size_t length =
            state.Kanji && is_graphic(bytes[at]) && at + 1 < bytes.size() && is_graphic(bytes[at + 1]) ? 2 : 1;
        units.push_back({std::string(bytes.substr(at, length)), state.Kanji && length == 2, state.Shift});
        at += length;
    }
    return units;
}

// A line read as its characters and, in JIS, the shift sequences between them.
struct TReadToken {
    bool Shift = false;
    std::string Bytes;
    std::string Text;  // a character's
    TJisState After;   // a shift's: the state it leaves
};

std::optional<std::vector<TReadToken>> tokens_of(const TOriginLine& line, const TJisState& start,
                                                 const TListCodec& codec)
{
    bool kanji = start.Kanji;
    std::vector<TReadCharacter> characters;
    codec.DecodeLine(line.Content, &kanji, &characters);
    const std::string_view bytes = line.Content;
    std::vector<TReadToken> tokens;
    // Every character and shift a token: the vector grows once.
    tokens.reserve(characters.size() + static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\x1B')));
    std::size_t at = 0;
    const auto take_shifts = [&] {
        bool toKanji = false;
        for (std::size_t length = 0;
             codec.Encoding() == LIST_ENCODING_JIS && (length = jis_shift_length(bytes.substr(at), &toKanji)) > 0;
             at += length) {
            const std::string shift(bytes.substr(at, length));
            tokens.push_back({true, shift, std::string(), {toKanji, shift}});
        }
    };
    for (TReadCharacter& character : characters) {
        take_shifts();
        if (bytes.substr(at, character.Bytes.size()) != character.Bytes) return std::nullopt;
        at += character.Bytes.size();
        tokens.push_back({false, std::move(character.Bytes), std::move(character.Text), {}});
    }
    take_shifts();
    if (at != bytes.size()) return std::nullopt;
    return tokens;
}

// Writes a JIS line: the tokens of the line read that are kept, and the characters
// typed between them, each in a set that holds it.
class TJisLineWriter {
public:
    TJisLineWriter(const std::vector<TReadToken>& tokens, const TJisState& readStart, const TJisState& start,
                   const TJisShifts& usual)
        : mTokens(tokens), mRead(readStart), mOut(start), mStart(start), mUsual(usual)
    {
        for (const TReadToken& token : tokens) mOwnShifts = mOwnShifts || token.Shift;
    }

    void Keep(std::size_t token)
    {
        PassTo(token);
        Flush(mPending.size());
        // A character read in ASCII reads the same in JIS Roman, but for two codes.
        if (!fits({mTokens[token].Bytes, mRead.Kanji, mRead.Shift}, mOut)) Restore();
        mBytes += mTokens[token].Bytes;
        mNext = token + 1;
    }

    void Delete(std::size_t token)
    {
        PassTo(token);
        mNext = token + 1;
        mDeleted = true;
    }

    void Type(const TTypedUnit& unit)
    {
        if (!fits(unit, mOut)) ShiftFor(unit);
        mBytes += unit.Bytes;
        if (mPending.empty()) mDeleted = false;
    }

    // The bytes, and where they leave the list: where the line read left it when it
    // shifts itself, else where it was before the line.
    std::string Finish(TJisState& state)
    {
        PassTo(mTokens.size());
        Flush(mPending.size());
        if (!mOwnShifts) mRead = mStart;
        Restore();
        state = mOut;
        return std::move(mBytes);
    }

private:
    // The shifts read before `token` wait until a character needs them.
    void PassTo(std::size_t token)
    {
        for (; mNext < token; ++mNext) {
            mPending.push_back(mNext);
            mRead = mTokens[mNext].After;
        }
    }

    // Writes the first `count` shifts waiting as they were read; where characters
    // between them were deleted, only what the last leaves, if the list is not there.
    void Flush(std::size_t count)
    {
        if (count == 0) return;
        const TReadToken& last = mTokens[mPending[count - 1]];
        if (!mDeleted) {
            for (std::size_t k = 0; k < count; ++k) mBytes += mTokens[mPending[k]].Bytes;
            mOut = last.After;
        } else if (!same_set(mOut, last.After)) {
            mBytes += last.Bytes;
            mOut = last.After;
        }
        mPending.erase(mPending.begin(), mPending.begin() + static_cast<std::ptrdiff_t>(count));
        if (mPending.empty()) mDeleted = false;
    }

    // Back to the set the line read is in here, after a character typed in another.
    void Restore()
    {
        if (same_set(mOut, mRead)) return;
        ShiftTo({mRead.Kanji, mRead.Shift.empty() ? mUsual.Out : mRead.Shift});
    }

    // Puts the list in a set that holds `unit`: the next shifts read where one leads
    // there, else a shift of the line's own (the nearest after, then before), else
    // the one the list's encoder wrote.
    void ShiftFor(const TTypedUnit& unit)
    {
        std::vector<std::size_t> ahead = mPending;
        for (std::size_t k = mNext; k < mTokens.size() && mTokens[k].Shift; ++k) ahead.push_back(k);
        for (std::size_t count = 1; count <= ahead.size(); ++count) {
            if (!fits(unit, mTokens[ahead[count - 1]].After)) continue;
            PassTo(ahead[count - 1] + 1);
            Flush(count);
            return;
        }
        for (std::size_t k = mNext; k < mTokens.size(); ++k)
            if (mTokens[k].Shift && fits(unit, mTokens[k].After)) return ShiftTo(mTokens[k].After);
        for (std::size_t k = mNext; k-- > 0;)
            if (mTokens[k].Shift && fits(unit, mTokens[k].After)) return ShiftTo(mTokens[k].After);
        ShiftTo({unit.Kanji, unit.Shift.empty() ? mUsual.Out : unit.Shift});
    }

    void ShiftTo(const TJisState& state)
    {
        // NEC's kanji out is read as a shift only after kanji: out of JIS Roman the
        // list goes back to ASCII by ESC ( B.
        const bool necOutOfRoman = !mOut.Kanji && state.Shift == BAS_KO_CODE;
        mOut = necOutOfRoman ? TJisState{false, "\x1B(B"} : state;
        mBytes += mOut.Shift;
    }

    const std::vector<TReadToken>& mTokens;
    TJisState mRead;  // where the line read stands after the tokens passed
    TJisState mOut;   // where the bytes written leave the list
    TJisState mStart;
    bool mOwnShifts = false;
    const TJisShifts& mUsual;
    std::size_t mNext = 0;              // the first token not passed
    std::vector<std::size_t> mPending;  // shifts passed, not yet written
    bool mDeleted = false;              // characters deleted since the last written
    std::string mBytes;
};

std::vector<std::string_view> characters_of(std::string_view line)
{
    std::vector<std::string_view> characters;
    for (std::size_t at = 0; at < line.size();) {
        const auto lead = static_cast<unsigned char>(line[at]);
        std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        length = std::min(length, line.size() - at);
        characters.push_back(line.substr(at, length));
        at += length;
    }
    return characters;
}

}  // namespace

TJisState jis_state_after(std::string_view bytes, TJisState state)
{
    for (std::size_t at = bytes.find('\x1B'); at != std::string_view::npos; at = bytes.find('\x1B', at + 1)) {
        bool toKanji = false;
        const std::size_t length = jis_shift_length(bytes.substr(at), &toKanji);
        if (length > 0) state = {toKanji, std::string(bytes.substr(at, length))};
    }
    return state;
}

TCodedLine compose_edited_line(std::string_view line, const TOriginLine* from, const TJisState& fromStart,
                               const TListCodec& codec, TJisState& state)
{
    const bool jis = codec.Encoding() == LIST_ENCODING_JIS;
    std::optional<std::vector<TReadToken>> read;
    if (from) read = tokens_of(*from, fromStart, codec);
    if (!read) read.emplace();
    const std::vector<TReadToken>& tokens = *read;

    // The characters of the two lines, each text a number, and the ones they share.
    std::unordered_map<std::string_view, int> ids;
    const auto id_of = [&](std::string_view text) {
        return ids.emplace(text, static_cast<int>(ids.size())).first->second;
    };
    std::vector<std::size_t> readCharacters;  // the token of each character read
    std::vector<int> readIds;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k].Shift) continue;
        readCharacters.push_back(k);
        readIds.push_back(id_of(tokens[k].Text));
    }
    const std::vector<std::string_view> characters = characters_of(line);
    std::vector<int> lineIds;
    for (const std::string_view character : characters) lineIds.push_back(id_of(character));
    std::vector<std::pair<std::size_t, std::size_t>> kept = common_subsequence(readIds, lineIds);
    kept.emplace_back(readIds.size(), lineIds.size());

    TCodedLine result;
    const TJisShifts usual = codec.UsualShifts();
    TJisLineWriter writer(tokens, from ? fromStart : state, state, usual);
    std::string bytes;
    std::size_t nextRead = 0;
    std::size_t nextTyped = 0;
    for (const auto& [i, j] : kept) {
        for (; nextRead < i; ++nextRead)
            if (jis) writer.Delete(readCharacters[nextRead]);
        if (nextTyped < j) {
            const std::size_t start = static_cast<std::size_t>(characters[nextTyped].data() - line.data());
            const std::size_t end =
                j < characters.size() ? static_cast<std::size_t>(characters[j].data() - line.data()) : line.size();
            TCodedLine typed = codec.EncodeLine(line.substr(start, end - start), false);
            if (!typed.Encoded) return typed;
            if (jis) {
                for (const TTypedUnit& unit : units_of(typed.Bytes)) writer.Type(unit);
            } else {
                bytes += typed.Bytes;
            }
            nextTyped = j;
        }
        if (i == readIds.size()) break;
        if (jis)
            writer.Keep(readCharacters[i]);
        else
            bytes += tokens[readCharacters[i]].Bytes;
        nextRead = i + 1;
        nextTyped = j + 1;
    }
    result.Encoded = true;
    result.Bytes = jis ? writer.Finish(state) : std::move(bytes);
    return result;
}
