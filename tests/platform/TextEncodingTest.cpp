/*
 * Checks conversion between UTF-8 and Shift-JIS or JIS through convert_to_utf8 and
 * convert_from_utf8. Both take the encoding, the text and a substitute byte, and may take a
 * pointer to a substitution count. The tests cover round trips of fixed samples, the JIS reader's
 * handling of shifts, substitution counts in both directions, and the NEC-selected rows. They also
 * try every two-byte pair in each encoding and run the converters in several threads at once. Each
 * count is set to 99 before a call, so a call that leaves it unwritten fails the check for 0 or
 * for the expected count.
 */
#include "platform/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using platform::convert_from_utf8;
using platform::convert_to_utf8;
using platform::TextEncoding;

// The byte given to every call to stand in for what cannot be converted; it appears as \x1A in the
// expected outputs.
constexpr char kSub = 0x1A;

// One text in its three forms. Both directions must match exactly, so the JIS form fixes where the
// writer puts its shifts.
struct Sample {
    const char* what;
    std::string utf8;
    std::string shiftJis;
    std::string jis;
};

// Each text in its three forms. JIS is as our writer produces it.
const std::vector<Sample>& samples()
{
    // Built once on the first call and shared by every test that reads it.
    static const std::vector<Sample> table = {
        {"ASCII with backslash and tilde", "10 A=7\\2:B$=\"~\"", "10 A=7\\2:B$=\"~\"", "10 A=7\\2:B$=\"~\""},
        {"kanji", "\xE6\xBC\xA2\xE5\xAD\x97", "\x8A\xBF\x8E\x9A", "\x1B$B4A;z\x1B(B"},
        {"kanji among ASCII",
         "A\xE6\xBC\xA2"
         "B",
         "A\x8A\xBF"
         "B",
         "A\x1B$B4A\x1B(BB"},
        {"half-width kana", "\xEF\xBD\xB1\xEF\xBE\x9D\xEF\xBD\xA1\xEF\xBE\x9F", "\xB1\xDD\xA1\xDF", "\xB1\xDD\xA1\xDF"},
        {"NEC circled digits", "\xE2\x91\xA0\xE2\x91\xB3", "\x87\x40\x87\x53", "\x1B$B-!-4\x1B(B"},
        {"full-width forms", "\xEF\xBC\xA1\xEF\xBD\x9E\xEF\xBF\xA5", "\x82\x60\x81\x60\x81\x8F", "\x1B$B#A!A!o\x1B(B"},
        {"kanji then kana", "\xE6\xBC\xA2\xEF\xBD\xB1", "\x8A\xBF\xB1", "\x1B$B4A\x1B(B\xB1"},
        {"line ends and NUL", std::string("a\r\n\0b", 5), std::string("a\r\n\0b", 5), std::string("a\r\n\0b", 5)},
    };
    return table;
}

// Any encoding other than ShiftJIS gets the JIS form; only these two are passed.
std::string encoded(const Sample& s, TextEncoding encoding)
{
    return encoding == TextEncoding::ShiftJIS ? s.shiftJis : s.jis;
}

// Used only for failure messages.
const char* name_of(TextEncoding encoding)
{
    return encoding == TextEncoding::ShiftJIS ? "Shift-JIS" : "JIS";
}

TEST(TextEncodingTest, SamplesConvertBothWaysWithoutSubstitutes)
{
    for (TextEncoding encoding : {TextEncoding::ShiftJIS, TextEncoding::JIS}) {
        for (const Sample& s : samples()) {
            // 99 cannot come out of a clean conversion, so it shows whether the call wrote the
            // count.
            std::size_t substitutions = 99;
            EXPECT_EQ(convert_to_utf8(encoding, encoded(s, encoding), kSub, &substitutions), s.utf8)
                << s.what << " from " << name_of(encoding);
            EXPECT_EQ(substitutions, 0u);
            substitutions = 99;
            // The writer's bytes are compared, not just what they read back as, so a change in
            // where shifts are placed fails here.
            EXPECT_EQ(convert_from_utf8(encoding, s.utf8, kSub, &substitutions), encoded(s, encoding))
                << s.what << " to " << name_of(encoding);
            EXPECT_EQ(substitutions, 0u);
        }
    }
}

// The reader takes forms the writer never makes: other shifts, kana in 7-bit and 8-bit form, and
// control bytes and spaces inside kanji mode. It reads a kanji mode that is never closed, and
// passes through an unknown or cut-short escape unchanged, all with no substitution.
TEST(TextEncodingTest, JisReaderFollowsEveryShift)
{
    struct Case {
        const char* what;
        std::string jis;
        std::string utf8;
    };
    const std::vector<Case> cases = {
        {"old kanji shift", "\x1B$@4A\x1B(B", "\xE6\xBC\xA2"},
        {"roman shift keeps backslash and tilde", "\x1B$B4A\x1B(J\\~", "\xE6\xBC\xA2\\~"},
        {"7-bit kana", "\x1B(I1]\x1B(BA",
         "\xEF\xBD\xB1\xEF\xBE\x9D"
         "A"},
        {"8-bit kana inside kanji mode", "\x1B$B4A\xB1", "\xE6\xBC\xA2\xEF\xBD\xB1"},
        {"line end and space inside kanji mode", "\x1B$B4A\n 4A", "\xE6\xBC\xA2\n \xE6\xBC\xA2"},
        {"unclosed kanji mode", "\x1B$B4A", "\xE6\xBC\xA2"},
        {"NEC row 13 and full-width tilde", "\x1B$B-b!A", "\xE2\x84\x96\xEF\xBD\x9E"},
        {"unknown escape passes through", "\x1BKA", "\x1BKA"},
        {"escape cut short", "A\x1B$", "A\x1B$"},
    };
    for (const Case& c : cases) {
        std::size_t substitutions = 99;
        EXPECT_EQ(convert_to_utf8(TextEncoding::JIS, c.jis, kSub, &substitutions), c.utf8) << c.what;
        EXPECT_EQ(substitutions, 0u) << c.what;
    }
}

// Each expected count equals the number of \x1A bytes in the expected output. The first case has
// five bytes between A and B, each replaced, which gives 5.
TEST(TextEncodingTest, UnconvertibleInputBecomesTheSubstituteByte)
{
    struct Case {
        const char* what;
        TextEncoding encoding;
        std::string source;
        std::string utf8;
        std::size_t substitutions;
    };
    // In the unassigned JIS pair case, only the one pair becomes the substitute; the bytes around
    // it come through as they are.
    const std::vector<Case> cases = {
        {"Shift-JIS bytes without a character", TextEncoding::ShiftJIS,
         "A\x80\xA0\xFD\xFE\xFF"
         "B",
         "A\x1A\x1A\x1A\x1A\x1A"
         "B",
         5},
        {"Shift-JIS lead byte at the end", TextEncoding::ShiftJIS, "A\x8A", "A\x1A", 1},
        {"Shift-JIS lead byte before a line end", TextEncoding::ShiftJIS, "\x8A\n", "\x1A\n", 1},
        {"Shift-JIS pair without a mapping", TextEncoding::ShiftJIS, "\x85\x40Z", "\x1AZ", 1},
        {"JIS half pair at the end", TextEncoding::JIS, "\x1B$B4A4", "\xE6\xBC\xA2\x1A", 1},
        {"JIS unassigned pair", TextEncoding::JIS, "\x1B$B\x7F\x7F\x22\x7F", "\x7F\x7F\x1A\x7F", 1},
        {"JIS pair in an empty row", TextEncoding::JIS, "\x1B$B)!", "\x1A", 1},
        {"JIS high bytes outside the kana", TextEncoding::JIS, "\x80\xA0\xE0\xFF", "\x1A\x1A\x1A\x1A", 4},
        {"JIS 7-bit kana mode letter", TextEncoding::JIS, "\x1B(Ia", "\x1A", 1},
    };
    for (const Case& c : cases) {
        std::size_t substitutions = 99;
        EXPECT_EQ(convert_to_utf8(c.encoding, c.source, kSub, &substitutions), c.utf8) << c.what;
        EXPECT_EQ(substitutions, c.substitutions) << c.what;
    }
}

// Both encodings must give the same count for each input. Stray or overlong bytes count one for
// each byte, while the cut-short and surrogate cases count one for the whole sequence.
TEST(TextEncodingTest, UnrepresentableUtf8BecomesTheSubstituteByte)
{
    struct Case {
        const char* what;
        std::string utf8;
        std::string shiftJis;
        std::string jis;
        std::size_t substitutions;
    };
    const std::vector<Case> cases = {
        {"emoji",
         "A\xF0\x9F\x98\x80"
         "B",
         "A\x1A"
         "B",
         "A\x1A"
         "B",
         1},
        {"hangul", "\xEA\xB0\x80", "\x1A", "\x1A", 1},
        {"yen sign is no backslash", "\xC2\xA5", "\x1A", "\x1A", 1},
        {"stray continuation bytes", "\x80\x80", "\x1A\x1A", "\x1A\x1A", 2},
        {"character cut short", "\xE6\xBC", "\x1A", "\x1A", 1},
        {"cut short before ASCII",
         "\xE6"
         "A",
         "\x1A"
         "A",
         "\x1A"
         "A",
         1},
        {"overlong slash", "\xC0\xAF", "\x1A\x1A", "\x1A\x1A", 2},
        {"surrogate", "\xED\xA0\x80", "\x1A", "\x1A", 1},
        {"substitute between kanji", "\xE6\xBC\xA2\xF0\x9F\x98\x80\xE6\xBC\xA2", "\x8A\xBF\x1A\x8A\xBF",
         "\x1B$B4A\x1A"
         "4A\x1B(B",
         1},
    };
    for (const Case& c : cases) {
        std::size_t substitutions = 99;
        EXPECT_EQ(convert_from_utf8(TextEncoding::ShiftJIS, c.utf8, kSub, &substitutions), c.shiftJis) << c.what;
        EXPECT_EQ(substitutions, c.substitutions) << c.what;
        substitutions = 99;
        EXPECT_EQ(convert_from_utf8(TextEncoding::JIS, c.utf8, kSub, &substitutions), c.jis) << c.what;
        EXPECT_EQ(substitutions, c.substitutions) << c.what;
    }
}

TEST(TextEncodingTest, NecSelectedKanjiHaveOneCodeInEachEncoding)
{
    // U+7E8A is an IBM extension: code page 932 has it twice, NEC's selection at 0xED40
    // (the PC-98's, JIS 0x7921 in row 89) and IBM's own at 0xFA5C. Both read as it; it is
    // written as the PC-98's code in Shift-JIS and JIS alike, and read back from both.
    const std::string kanji = "\xE7\xBA\x8A";
    EXPECT_EQ(convert_from_utf8(TextEncoding::ShiftJIS, kanji, kSub), "\xED\x40");
    EXPECT_EQ(convert_to_utf8(TextEncoding::ShiftJIS, "\xFA\x5C", kSub), kanji);
    EXPECT_EQ(convert_to_utf8(TextEncoding::ShiftJIS, "\xED\x40", kSub), kanji);
    EXPECT_EQ(convert_from_utf8(TextEncoding::JIS, kanji, kSub), "\x1B$By!\x1B(B");
    EXPECT_EQ(convert_to_utf8(TextEncoding::JIS, "\x1B$By!\x1B(B", kSub), kanji);
    // Every code of rows 89 to 92 that has a character reads back from what is written
    // of it, the same row and cell in JIS and Shift-JIS; a kanji is written as its own
    // code, a sign NEC's selection repeats from JIS X 0208 (￢, ⅰ) as that code.
    int codes = 0;
    int ideographs = 0;
    // Rows 0x79 to 0x7C, each with cells 0x21 to 0x7E: 94 codes a row, 376 in all.
    for (uint32_t row = 0x79; row <= 0x7C; ++row) {
        for (uint32_t cell = 0x21; cell <= 0x7E; ++cell) {
            // The pair is wrapped in the kanji shift and the shift back, as the writer does it.
            const std::string jis = std::string("\x1B$B") + static_cast<char>(row) + static_cast<char>(cell) + "\x1B(B";
            std::size_t missed = 0;
            const std::string text = convert_to_utf8(TextEncoding::JIS, jis, kSub, &missed);
            // Codes that hold no character are left out of the count and the checks.
            if (missed != 0) continue;
            ++codes;
            const std::string jisWritten = convert_from_utf8(TextEncoding::JIS, text, kSub);
            const std::string sjisWritten = convert_from_utf8(TextEncoding::ShiftJIS, text, kSub);
            // Eight bytes are the three of the kanji shift, the pair and the three of the shift
            // back. Shift-JIS needs just the pair.
            ASSERT_EQ(jisWritten.size(), 8u) << std::hex << row << cell;
            ASSERT_EQ(sjisWritten.size(), 2u) << std::hex << row << cell;
            EXPECT_EQ(convert_to_utf8(TextEncoding::JIS, jisWritten, kSub), text);
            EXPECT_EQ(convert_to_utf8(TextEncoding::ShiftJIS, sjisWritten, kSub), text);
            // Bytes 3 and 4 form the JIS code written, first byte high, so it can be compared with
            // the row and cell.
            const uint32_t written =
                static_cast<unsigned char>(jisWritten[3]) << 8 | static_cast<unsigned char>(jisWritten[4]);
            // jis_of_shift_jis maps the Shift-JIS pair to a JIS code. Equality shows both
            // encodings chose the same row and cell.
            EXPECT_EQ(platform::jis_of_shift_jis(static_cast<unsigned char>(sjisWritten[0]) << 8 |
                                                 static_cast<unsigned char>(sjisWritten[1])),
                      written);
            // A lead byte from 0xE4 to 0xEF starts a three-byte UTF-8 sequence. The listed texts
            // and those starting \xEF\xBC are left out, and only the rest must be written at the
            // code they were read from.
            const bool ideograph =
                static_cast<unsigned char>(text[0]) >= 0xE4 && static_cast<unsigned char>(text[0]) <= 0xEF;
            if (ideograph && text != "\xEF\xBF\xA2" && text != "\xEF\xBF\xA4" && text.substr(0, 2) != "\xEF\xBC") {
                ++ideographs;
                EXPECT_EQ(written, row << 8 | cell) << text;
            }
        }
    }
    EXPECT_EQ(codes, 374);  // NEC's selection: 0xED40 to 0xEEEC and 0xEEEF to 0xEEFC
    // Most of the 374 codes must count as ideographs, so the check against row and cell is not
    // vacuous.
    EXPECT_GE(ideographs, 350);
    // A user-defined code has no JIS pair.
    std::size_t substitutions = 0;
    // The whole three-byte sequence becomes one substitute, and the count is 1.
    EXPECT_EQ(convert_from_utf8(TextEncoding::JIS, "\xEE\x80\x80", kSub, &substitutions), "\x1A");
    EXPECT_EQ(substitutions, 1u);
}

TEST(TextEncodingTest, JisWriterOfOneKanjiBeginsWithTheKanjiShift)
{
    // The machine's JIS$ takes the two bytes after ESC $ B as the character's code.
    const std::string jis = convert_from_utf8(TextEncoding::JIS, "\xE6\xBC\xA2", kSub);
    // Stops before substr on a shorter result, so the two checks below stay in range.
    ASSERT_GE(jis.size(), 5u);
    EXPECT_EQ(jis.substr(0, 3), "\x1B$B");
    EXPECT_EQ(jis.substr(3, 2), "4A");
}

TEST(TextEncodingTest, EveryShiftJisPairThatConvertsComesBack)
{
    int converted = 0;
    // Lead bytes 0x81 to 0x9F and 0xE0 to 0xFC, 60 of them. Trail bytes 0x40 to 0xFC without 0x7F,
    // 188 of them. That gives 11280 pairs, of which more than 7000 must convert.
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead > 0x9F && lead < 0xE0) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F) continue;
            const std::string sjis = {static_cast<char>(lead), static_cast<char>(trail)};
            std::size_t substitutions = 0;
            const std::string utf8 = convert_to_utf8(TextEncoding::ShiftJIS, sjis, kSub, &substitutions);
            // A pair that needs a substitute is skipped, not counted as a failure.
            if (substitutions != 0) continue;
            ++converted;
            const std::string back = convert_from_utf8(TextEncoding::ShiftJIS, utf8, kSub, &substitutions);
            EXPECT_EQ(substitutions, 0u) << "pair " << std::hex << lead << trail;
            // Compares characters, not bytes. A character with two codes, such as 0xFA5C in the
            // NEC test, comes back as the other pair.
            EXPECT_EQ(convert_to_utf8(TextEncoding::ShiftJIS, back, kSub), utf8)
                << "pair " << std::hex << lead << trail;
        }
    }
    EXPECT_GT(converted, 7000);
}

TEST(TextEncodingTest, EveryJisPairThatConvertsComesBack)
{
    // Row by row through the whole two-byte plane: a pair that converts to a
    // character must give back a pair that converts to the same character.
    int converted = 0;
    // 94 first bytes by 94 second bytes gives 8836 pairs.
    for (int first = 0x21; first <= 0x7E; ++first) {
        for (int second = 0x21; second <= 0x7E; ++second) {
            // The pair is left unclosed, which the reader takes as shown in
            // JisReaderFollowsEveryShift.
            const std::string jis = {'\x1B', '$', 'B', static_cast<char>(first), static_cast<char>(second)};
            std::size_t substitutions = 0;
            const std::string utf8 = convert_to_utf8(TextEncoding::JIS, jis, kSub, &substitutions);
            if (substitutions != 0) continue;
            ++converted;
            const std::string back = convert_from_utf8(TextEncoding::JIS, utf8, kSub, &substitutions);
            EXPECT_EQ(substitutions, 0u) << "pair " << std::hex << first << second;
            EXPECT_EQ(convert_to_utf8(TextEncoding::JIS, back, kSub), utf8) << "pair " << std::hex << first << second;
        }
    }
    // JIS X 0208 with NEC's row 13 has well over 6000 characters.
    EXPECT_GT(converted, 6000);
}

}  // namespace

namespace {

TEST(TextEncodingTest, ThreadsConvertAtTheSameTimeWithoutSharingState)
{
    // Each thread keeps its own converters; a shared one would mix shift states.
    std::string longText;
    // 200 lines mixing kanji, kana and an NEC sign. Each conversion runs long enough to overlap
    // the other threads and crosses shifts in JIS.
    for (int i = 0; i < 200; ++i) longText += "10 A$=\"\xE6\xBC\xA2\xEF\xBD\xB1\xE2\x91\xA0\"\n";
    // Computed on this thread before any other starts, so each thread only reads the expected
    // results.
    const std::string expectedJis = convert_from_utf8(TextEncoding::JIS, longText, kSub);
    const std::string expectedSjis = convert_from_utf8(TextEncoding::ShiftJIS, longText, kSub);

    std::vector<std::thread> threads;
    // Each thread writes only its own element, so the counts need no lock.
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                // (round + t) % 2 alternates the encoding each round, and neighbouring threads
                // start on different ones. Both encodings are therefore converted at the same time
                // in every round.
                const TextEncoding encoding = (round + t) % 2 == 0 ? TextEncoding::JIS : TextEncoding::ShiftJIS;
                const std::string& expected = encoding == TextEncoding::JIS ? expectedJis : expectedSjis;
                if (convert_from_utf8(encoding, longText, kSub) != expected ||
                    convert_to_utf8(encoding, expected, kSub) != longText)
                    ++failures[t];
            }
        });
    }
    // All threads finish before failures is read.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}

}  // namespace
