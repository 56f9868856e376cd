// Under the old-listings setting a text is the PC-98's bytes: what CHR$, ASC, a list's
// codes, a random record, a data file and MKS$ give, through the headless driver, in
// DISK-BASIC and DOS-BASIC mode, with the fast paths and without them; and without the
// setting the UTF-8 rules stay.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/TempFolder.h"
#include "tests/e2e/HeadlessProcess.h"

namespace {

// One run's input and what it must leave; each case is run twice, with and without fusion, and
// must give the same screen and files both times.
struct TBytesCase {
    const char* what;
    const char* mode;                          // "disk" or "dos"
    const char* encoding;                      // the list's
    std::string list;                          // the list's bytes
    std::vector<std::string> shown;            // the screen's first lines, blanks at their ends cut
    std::map<std::string, std::string> files;  // files the run leaves in drive 1, byte for byte
    // Only the last case in cases() sets this to false, to check that the UTF-8 rules still hold
    // without the setting.
    bool oldListings = true;
};

// Splits the driver's output at '\n' and cuts carriage returns and blanks from each line's end, so
// " 1 -1 \r" compares as " 1 -1"; an empty output gives no lines.
std::vector<std::string> screen_lines(const std::string& out)
{
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Reads the whole file in binary, so CR LF and NUL bytes stay as written; a file that cannot be
// opened reads as an empty string, which fails against any expected bytes.
std::string file_bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Four half-width kana fill the 4-byte field exactly; K.DAT must then hold the bytes B1 to B4, one
// per kana, and ASC gives 177, which is 0xB1.
const std::string RECORD_OF_KANA =
    "10 OPEN \"R\",#1,\"K.DAT\",4:FIELD #1,4 AS F$:LSET F$=\"ｱｲｳｴ\":PUT #1,1:GET #1,1:PRINT F$;LEN(F$);ASC(F$)\n";
const std::string GRAPHICS_WRITTEN =
    "10 OPEN \"O\",#1,\"G.DAT\":PRINT #1,CHR$(&H87);CHR$(&H98);\"A\";CHR$(&HE0):CLOSE\n"
    "20 OPEN \"I\",#1,\"G.DAT\":LINE INPUT #1,L$:PRINT L$=CHR$(&H87)+CHR$(&H98)+\"A\"+CHR$(&HE0);LEN(L$)\n";
// CVS of the bytes 00 00 00 81 prints 1, and MKS$(1)=X$ prints -1; the trailing ';' after MKS$(1)
// keeps PRINT # from adding CR LF, so M.DAT must be exactly those four bytes.
const std::string BINARY_BY_CHR = "10 X$=CHR$(0)+CHR$(0)+CHR$(0)+CHR$(&H81):PRINT CVS(X$);MKS$(1)=X$\n"
                                  "20 OPEN \"O\",#1,\"M.DAT\":PRINT #1,MKS$(1);:CLOSE\n";

// A list that writes the text `codes` to C.DAT and prints its length.
std::string codes_written(const std::string& codes)
{
    // The written line ends with CR LF from PRINT #, and the printed LEN counts what the mode
    // stores: in DOS mode six kanji codes give 12; in DISK mode the same text prints 16, which is
    // ESC K, 12 code bytes and ESC H.
    return "10 A$=\"" + codes + "\":OPEN \"O\",#1,\"C.DAT\":PRINT #1,A$:CLOSE:PRINT LEN(A$)\r\n";
}

std::vector<TBytesCase> cases()
{
    // The DISK and DOS cases differ where a kanji is stored differently: in DISK mode "漢" has LEN
    // 6 and ASC 27 (0x1B, the ESC that starts its shift sequence), while in DOS mode it is two
    // bytes with ASC 138 (0x8A).
    return {
        {"every CHR$ gives its byte back to ASC",
         "disk",
         "utf8",
         "10 FOR I=0 TO 255:IF ASC(CHR$(I))<>I THEN N=N+1\n20 NEXT:PRINT N;LEN(CHR$(&HFF))\n",
         {" 0  1"},
         {}},
        {"every CHR$ gives its byte back to ASC",
         "dos",
         "utf8",
         "10 FOR I=0 TO 255:IF ASC(CHR$(I))<>I THEN N=N+1\n20 NEXT:PRINT N;LEN(CHR$(&HFF))\n",
         {" 0  1"},
         {}},
        {"a kana is one byte, a kanji the mode's",
         "disk",
         "utf8",
         "10 PRINT ASC(\"ｱ\");ASC(\"漢\");LEN(\"漢\")\n",
         {" 177  27  6"},
         {}},
        {"a kana is one byte, a kanji the mode's",
         "dos",
         "utf8",
         "10 PRINT ASC(\"ｱ\");ASC(\"漢\");LEN(\"漢\")\n",
         {" 177  138  2"},
         {}},
        {"a Shift-JIS list's kana", "dos", "sjis", "10 PRINT ASC(\"\xB1\")\n", {" 177"}, {}},
        {"kana in a record", "disk", "utf8", RECORD_OF_KANA, {"ｱｲｳｴ 4  177"}, {{"K.DAT", "\xB1\xB2\xB3\xB4"}}},
        {"kana in a record", "dos", "utf8", RECORD_OF_KANA, {"ｱｲｳｴ 4  177"}, {{"K.DAT", "\xB1\xB2\xB3\xB4"}}},
        {"a record the PC-98 wrote in Shift-JIS",
         "dos",
         "utf8",
         "10 OPEN \"R\",#1,\"J.DAT\",4:FIELD #1,4 AS F$:LSET F$=CHR$(&H8A)+CHR$(&HBF)+CHR$(&H8E)+CHR$(&H9A)\n"
         "20 PUT #1,1:GET #1,1:PRINT F$;LEN(F$);F$=\"漢字\"\n",
         {"漢字 4 -1"},
         {{"J.DAT", "\x8A\xBF\x8E\x9A"}}},
        {"one-byte graphics in a data file",
         "disk",
         "utf8",
         GRAPHICS_WRITTEN,
         {"-1  4"},
         {{"G.DAT", "\x87\x98\x41\xE0\r\n"}}},
        {"one-byte graphics in a data file",
         "dos",
         "utf8",
         GRAPHICS_WRITTEN,
         {"-1  4"},
         {{"G.DAT", "\x87\x98\x41\xE0\r\n"}}},
        {"MKS$ bytes built by CHR$",
         "disk",
         "utf8",
         BINARY_BY_CHR,
         {" 1 -1"},
         {{"M.DAT", std::string("\0\0\0\x81", 4)}}},
        {"MKS$ bytes built by CHR$",
         "dos",
         "utf8",
         BINARY_BY_CHR,
         {" 1 -1"},
         {{"M.DAT", std::string("\0\0\0\x81", 4)}}},
        {"a Shift-JIS list's lone byte",
         "disk",
         "sjis",
         "10 PRINT ASC(\"\x80\");LEN(\"\x80\");STRING$(3,ASC(\"\x80\"))=STRING$(3,128)\n",
         {" 128  1 -1"},
         {}},
        {"a Shift-JIS list's lone byte",
         "dos",
         "sjis",
         "10 PRINT ASC(\"\x80\");LEN(\"\xFD\");ASC(\"\xA0\")\n",
         {" 128  1  160"},
         {}},
        {"a JIS list's one-byte graphic",
         "disk",
         "jis",
         "10 PRINT \"\x87\";ASC(\"\x87\");\"\x80\"=CHR$(128)\n",
         {"█ 135 -1"},
         {}},
        {"the glyph of a one-byte code, and a blank for one whose glyph is not known",
         "disk",
         "utf8",
         "10 PRINT CHR$(&H95);CHR$(&HFF);\"X\";ASC(CHR$(&H95)+\"X\")\n",
         {"─ X 149"},
         {}},
        {"two one-byte codes that make a pair",
         "dos",
         "utf8",
         "10 A$=CHR$(&H88)+CHR$(&H9F):PRINT A$;A$=\"亜\";LEN(A$)\n",
         {"亜-1  2"},
         {}},
        {"a count that ends inside a kanji keeps the bytes it reaches",
         "dos",
         "utf8",
         "10 B$=\"亜\":PRINT LEN(MID$(B$,2,1));ASC(MID$(B$,2,1));ASC(LEFT$(B$,1));ASC(RIGHT$(B$,1))\n"
         "20 X$=MID$(B$,2,1):K=ASC(LEFT$(B$,1))*256+ASC(X$)\n"
         "30 PRINT HEX$(K);LEFT$(B$,1)+MID$(B$,2)=B$;\"Z\"+MID$(B$,2,1)=CHR$(90)+CHR$(&H9F)\n"
         "40 PRINT INSTR(B$,CHR$(&H9F));INSTR(2,\"A亜亜\",\"亜\");INSTR(3,\"A亜亜\",\"亜\")\n",
         {" 1  159  136  159", "889F-1 -1", " 2  2  4"},
         {}},
        {"a count that ends inside a kanji keeps the bytes it reaches",
         "disk",
         "utf8",
         "10 B$=\"亜\":PRINT "
         "LEN(B$);ASC(MID$(B$,3,1));ASC(MID$(B$,4,1));ASC(RIGHT$(B$,1));MID$(B$,1,4)+MID$(B$,5)=B$\n",
         {" 6  48  33  72 -1"},
         {}},
        // 唖 and 穐 are JIS 30 22 and 30 2C, 、 21 22: a quote and a comma inside the run.
        {"kanji whose JIS bytes are a quote or a comma, read by INPUT #",
         "disk",
         "utf8",
         "10 OPEN \"O\",#1,\"W.DAT\":WRITE #1,\"唖穐、\",\"X\":PRINT #1,\"A穐B,C\":CLOSE\n"
         "20 OPEN \"I\",#1,\"W.DAT\":INPUT #1,A$,B$,C$,D$:PRINT A$=\"唖穐、\";B$;C$=\"A穐B\";D$\n",
         {"-1 X-1 C"},
         {{"W.DAT", "\"\x1BK0\"0,!\"\x1BH\",\"X\"\r\nA\x1BK0,\x1BHB,C\r\n"}}},
        // Rows 85 to 88 and 93 to 94 have no character; a user-defined code has no JIS code.
        {"a JIS list's codes of rows 85 to 94, written to a file",
         "dos",
         "jis",
         codes_written("\x1B$Bu!v!x~}!~~y!\x1B(B"),
         {" 12"},
         {{"C.DAT", "\xEB\x40\xEB\x9F\xEC\xFC\xEF\x40\xEF\xFC\xED\x40\r\n"}}},
        {"a JIS list's codes of rows 85 to 94, written to a file",
         "disk",
         "jis",
         codes_written("\x1B$Bu!v!x~}!~~y!\x1B(B"),
         {" 16"},
         {{"C.DAT", "\x1BKu!v!x~}!~~y!\x1BH\r\n"}}},
        {"a Shift-JIS list's user-defined codes and those of rows 85 to 94, written to a file",
         "dos",
         "sjis",
         codes_written("\xF0\x40\xF9\xFC\xEB\x40\xEF\xFC\xED\x40\xFA\x40"),
         {" 12"},
         {{"C.DAT", "\xF0\x40\xF9\xFC\xEB\x40\xEF\xFC\xED\x40\xFA\x40\r\n"}}},
        {"a Shift-JIS list's codes of rows 85 to 94, written to a file",
         "disk",
         "sjis",
         codes_written("\xEB\x40\xEF\xFC\xED\x40"),
         {" 10"},
         {{"C.DAT", "\x1BKu!~~y!\x1BH\r\n"}}},
        {"the UTF-8 rules without the setting",
         "disk",
         "utf8",
         "10 PRINT ASC(\"ｱ\");ASC(\"█\")\n",
         {" 239  226"},
         {},
         false},
    };
}

TEST(OldListingsPc98Bytes, TextsAreThePc98sBytesWhereverAProgramSeesThem)
{
    for (const TBytesCase& c : cases()) {
        // --no-fusion turns the fast paths off, so the same byte rules are checked on both the
        // fused and the plain route.
        for (const bool fusion : {true, false}) {
            // Labels every failure inside the two loops with the case, its mode and whether fusion
            // was off, since one test body runs them all.
            SCOPED_TRACE(std::string(c.what) + ", " + c.mode + (fusion ? "" : ", no fusion"));
            TTempFolder folder("kivo-pc98-bytes");
            // Drive 1 is a subfolder, so the list T.BAS stays outside it and the drive holds only
            // the files the program writes.
            const std::filesystem::path drive = folder.Path() / "drive";
            std::filesystem::create_directory(drive);
            const std::string list = (folder.Path() / "T.BAS").string();
            std::ofstream(list, std::ios::binary) << c.list;
            // --pipe is passed for every case; the mode and the list's encoding come from the
            // case.
            std::vector<std::string> args = {
                "--pipe", "--mode", c.mode, "--encoding", c.encoding, "--drive", "1=" + drive.string()};
            if (c.oldListings) args.push_back("--old-listings");
            if (!fusion) args.push_back("--no-fusion");
            args.push_back(list);
            const THeadlessOutcome outcome = run_headless_process(args);
            EXPECT_EQ(outcome.status, 0) << outcome.out << outcome.err;
            const std::vector<std::string> shown = screen_lines(outcome.out);
            // Stops this run before the loop below would index past the end of a shorter screen.
            ASSERT_GE(shown.size(), c.shown.size()) << outcome.out;
            // Only the case's leading lines are compared, so the trailing "Ok" and anything after
            // them go unchecked.
            for (std::size_t k = 0; k < c.shown.size(); ++k) EXPECT_EQ(shown[k], c.shown[k]) << outcome.out;
            // Each listed file must match byte for byte; files the run writes that the case does
            // not list are not checked.
            for (const auto& [name, bytes] : c.files) EXPECT_EQ(file_bytes(drive / name), bytes) << name;
        }
    }
}

}  // namespace
