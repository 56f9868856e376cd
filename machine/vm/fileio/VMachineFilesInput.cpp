// Reading sequential files: the item reader of INPUT # and LINE INPUT #, the
// character reader of INPUT$, and the file form of INPUT$. All of them read through
// the read-ahead buffer, ask for the stop request before each new fill of it and hold
// what they read within the run's memory budget.

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/CharColor.h"
#include "language/VarInfo.h"
#include "machine/devices/BasicRsrc.h"
#include "machine/files/FileReadAhead.h"
#include "machine/text/TextMeasure.h"
#include "machine/vm/KeptText.h"
#include "machine/vm/RuntimeErrorKeys.h"
#include "machine/vm/VMachine.h"

namespace {

// Item delimiters: space ; , CR LF, or in line mode CR LF only. Data files of old
// listings split texts at commas and line ends only, as the PC-98 did. A number ends at
// a blank as well, in both; the blanks after it and the delimiter that follows them
// (one of the hard ones, which a blank is not) end it together, so that the blank
// PRINT # writes after a number is no item of its own.
constexpr const char ITEM_DELIMS[] = " ;,\r\n";
constexpr const char ITEM_HARD_DELIMS[] = ";,\r\n";
constexpr const char LINE_DELIMS[] = "\r\n";
constexpr const char PC98_ITEM_DELIMS[] = ",\r\n";
constexpr const char PC98_NUMBER_DELIMS[] = " ,\r\n";

bool is_delim(char c, const char* delims)
{
    return c != '\0' && std::strchr(delims, c) != nullptr;
}

// A DISK-BASIC data file holds kanji between ESC K and ESC H, and their JIS bytes may be
// a comma or a quote: within such a run no byte ends an item or its quotes. The state
// after an item's bytes so far, and stepped on by each byte taken after them.
class TKanjiRun {
public:
    TKanjiRun(bool shifts, std::string_view item) : mShifts(shifts)
    {
        if (!shifts) return;
        for (const char b : item) Take(b);
    }
    // Whether `b`, the next byte, is inside a run: any byte but a line end.
    bool Holds(char b) const { return mOpen && b != '\r' && b != '\n'; }
    void Take(char b)
    {
        if (!mShifts) return;
        // A line end closes a run that was never closed.
        if (b == '\r' || b == '\n') mOpen = false;
        if (mEscape && b == 'K') mOpen = true;
        if (mEscape && b == 'H') mOpen = false;
        mEscape = b == '\x1B';
    }

private:
    bool mShifts;
    bool mOpen = false;
    bool mEscape = false;
};

}  // namespace

void TVMachine::MoveReadText(std::string& text, size_t room)
{
    // A piece is copied in well under a millisecond.
    constexpr size_t PIECE = size_t{1} << 20;
    std::string moved;
    moved.reserve(std::max(room, text.size()));
    for (size_t done = 0; done < text.size(); done += PIECE) {
        if (done != 0 && StopRequested()) {
            text = std::string();
            throw TReadDropped{};
        }
        moved.append(text, done, PIECE);
    }
    text.swap(moved);
}

void TVMachine::AppendReadText(std::string& text, std::string_view bytes, size_t alsoHeld)
{
    if (bytes.size() > text.capacity() - text.size()) [[unlikely]] {
        const size_t room = std::max(2 * text.capacity(), text.size() + bytes.size());
        CheckNewBlock(kept_text::HeldFor(room), alsoHeld + kept_text::Held(text));
        MoveReadText(text, room);
    }
    text.append(bytes);
}

void TVMachine::TrimReadText(std::string& text, size_t alsoHeld)
{
    if (!kept_text::TooRoomy(text)) return;
    CheckNewBlock(kept_text::HeldFor(text.size()), alsoHeld + kept_text::Held(text));
    MoveReadText(text, text.size());
}

void TVMachine::InputFromFile(int32_t n, const std::vector<bool>& numbers, std::vector<std::string>& items,
                              bool lineMode)
{
    const auto wanted = static_cast<long>(numbers.size());
    items.clear();
    TKivoFile& file = OpenFileOfNumber(n);
    // The reading stops with the run: a stop is asked for before each new fill of the
    // buffer, so a long line ends within one buffer's worth of bytes.
    TFileReadAhead reader(file, [this] { return StopRequested(); });
    // The items read so far and the growing one are held outside the budget until they
    // are stored: a new block for the item must fit in what the budget has left.
    size_t itemsHeld = 0;
    std::string item;
    const auto add = [&](std::string_view bytes) { AppendReadText(item, bytes, itemsHeld); };
    // The bytes that go into an item as they are, taken in runs.
    // On the PC-98 an item begins after blanks (a blank line is an empty item, as in
    // the whole Microsoft family), and text after an item's closing quote, past its
    // blanks, is the next item.
    const bool pc98Items = file.ShiftJisData() && !lineMode;
    // LINE INPUT # of a PC-98 data file takes the line as it is, blanks and quotes.
    const bool quotesOpen = !(file.ShiftJisData() && lineMode);
    const char* textDelims = lineMode ? LINE_DELIMS : pc98Items ? PC98_ITEM_DELIMS : ITEM_DELIMS;
    const char* numberDelims = pc98Items ? PC98_NUMBER_DELIMS : textDelims;
    const char* hardDelims = pc98Items ? PC98_ITEM_DELIMS : ITEM_HARD_DELIMS;
    // The delimiters of the item being read, and whether a double quote may open it.
    // A number of a PC-98 data file is never in quotes, as the Microsoft family reads
    // it: a quote is one of its characters and it still ends at a blank, so `" 10"` is
    // the two items `"` and `10"`, which read 0 and 10.
    const char* delims = textDelims;
    bool quotesMean = quotesOpen;
    const auto plain = [&delims, &quotesMean](char b) { return (b != '"' || !quotesMean) && !is_delim(b, delims); };
    // A line end inside quotes is read as its carriage return alone in a PC-98 data
    // file, as the Microsoft family reads it: the line feed after it is passed over.
    const auto quoted = [pc98Items](char b) { return b != '"' && !(pc98Items && b == '\r'); };
    const bool kanjiShifts = pc98Items && DiskBasicMode();
    // The bytes after the item's that `more` takes, and any byte of a kanji run.
    const auto takeMore = [&](auto more) {
        TKanjiRun run(kanjiShifts, item);
        add(reader.TakeWhile([&run, &more](char b) {
            if (!run.Holds(b) && !more(b)) return false;
            run.Take(b);
            return true;
        }));
    };
    const auto inKanjiRun = [&](char b) { return kanjiShifts && TKanjiRun(true, item).Holds(b); };
    // An item of a PC-98 data file that is not in quotes ends without its trailing
    // blanks, as the Microsoft family reads it ("12 ," is "12").
    bool inQuotes = false;
    const auto finish = [&] {
        if (pc98Items && !inQuotes) {
            while (!item.empty() && item.back() == ' ') item.pop_back();
        }
        inQuotes = false;
        TrimReadText(item, itemsHeld);
        itemsHeld += kept_text::Held(item);
        items.push_back(std::move(item));
        item.clear();
    };
    try {
        char c;
        while (static_cast<long>(items.size()) < wanted) {
            const bool number = !lineMode && numbers[items.size()];
            delims = number ? numberDelims : textDelims;
            quotesMean = quotesOpen && !(pc98Items && number);
            if (!reader.Next(&c)) break;
            const auto skipped = [quotesOpen](char b) { return b == ' ' && quotesOpen; };
            if (skipped(c) && item.empty()) {
                bool got;
                do {
                    got = reader.Next(&c);
                } while (got && skipped(c));
                if (!got) break;
            }
            // In a PC-98 data file a quote opens a text only at its start: inside one
            // it is a character of the item, as the Microsoft family reads it.
            if (c == '"' && quotesMean && (!pc98Items || item.empty())) {
                inQuotes = true;
                bool closed = false;
                while (reader.Next(&c)) {
                    if (c == '"' && !inKanjiRun(c)) {
                        closed = true;
                        break;
                    }
                    add({&c, 1});
                    if (c == '\r' && pc98Items) {
                        char next;
                        if (reader.Next(&next) && next != '\n') reader.Unread();
                    }
                    takeMore(quoted);
                }
                if (!closed || !reader.Next(&c)) break;
                if (pc98Items) {
                    // Blanks after the closing quote are passed over; other text there
                    // begins the next item ("AB"CD is AB and CD).
                    while (c == ' ' && reader.Next(&c)) {}
                    if (c == ' ') break;
                    if (!is_delim(c, textDelims)) {
                        reader.Unread();
                        finish();
                        continue;
                    }
                }
            } else if (number && c == ' ' && !item.empty()) {
                bool got;
                do {
                    got = reader.Next(&c);
                } while (got && c == ' ');
                if (got && !is_delim(c, hardDelims)) {
                    reader.Unread();
                    c = ' ';
                }
            }
            if (is_delim(c, delims) && !inKanjiRun(c)) {
                finish();
                if (c == '\r') {
                    char next;
                    if (reader.Next(&next) && next != '\n') reader.Unread();
                }
            } else {
                add({&c, 1});
                takeMore(plain);
            }
            if (reader.AtEnd()) break;
        }
        // A stop drops the item being read.
        if (!reader.Stopped() && !item.empty()) finish();
    } catch (const TReadDropped&) {}
}

TVMachine::TFileChars TVMachine::InputDlFromFile(int32_t n, int32_t count)
{
    TKivoFile& file = OpenFileOfNumber(n);
    TFileChars got;
    if (count <= 0) return got;
    const auto wanted = static_cast<size_t>(count);
    TFileReadAhead reader(file, [this] { return StopRequested(); });
    // The text's measure as LEN counts it is kept as the text grows: in DISK-BASIC mode
    // a shift code counts on entering and leaving each run of full-width characters,
    // and `units` leaves out the closing one of a run the text ends in.
    constexpr size_t UNIT = 2;
    const bool diskMode = DiskBasicMode();
    size_t units = 0;
    bool run = false;
    const auto measure = [&] { return units + (diskMode && run ? UNIT : 0); };
    try {
        std::string& text = got.text;
        char c;
        while (measure() < wanted) {
            if (!reader.Next(&c)) break;
            if (static_cast<unsigned char>(c) < 0x80) {
                // A run of ASCII bytes, one unit each, taken while the count wants more.
                if (run && diskMode) units += UNIT;
                run = false;
                size_t more = wanted - units - 1;
                const std::string_view rest = reader.TakeWhile([&more](char b) {
                    if (more == 0 || static_cast<unsigned char>(b) >= 0x80) return false;
                    --more;
                    return true;
                });
                AppendReadText(text, {&c, 1}, 0);
                AppendReadText(text, rest, 0);
                units += 1 + rest.size();
                continue;
            }
            // A character of several bytes: its lead and the bytes that can continue it,
            // as many as the lead calls for; a byte that cannot is left for the next one.
            char character[8];
            size_t length = 0;
            character[length++] = c;
            const int more = char_bytes(c) - 1;
            for (int i = 0; i < more && reader.Next(&c); ++i) {
                if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
                    reader.Unread();
                    break;
                }
                character[length++] = c;
            }
            // What LEN makes of these bytes: a byte that starts no valid sequence is a
            // character of one unit, the rest after it too.
            const std::string_view bytes(character, length);
            for (size_t k = 0; k < length;) {
                const text_measure::TCharStep step = text_measure::char_step(bytes, k);
                const bool full = step.cls == text_measure::TCharClass::FullWidth;
                if (full != run && diskMode) units += UNIT;
                run = full;
                units += full ? UNIT : 1;
                k += step.bytes;
            }
            AppendReadText(text, bytes, 0);
        }
        if (reader.Stopped()) return {std::string(), 0, true};
        TrimReadText(text, 0);
    } catch (const TReadDropped&) {
        return {std::string(), 0, true};
    }
    got.units = measure();
    return got;
}

void TVMachine::InputDlFromFileForm()
{
    const int32_t n = PopInt();
    const TKivoFile& file = OpenFileToUse(n, false);
    Rsrc->SetFDDAccessLampByFileDesc(n);
    const int32_t count = PopInt();
    if (file.ShiftJisData()) {
        InputBytesFromDataFile(n, count);
        return;
    }
    TFileChars got = InputDlFromFile(n, count);
    // A stopped read ends the run: its statement must not go on with a text cut short.
    if (got.stopped) GiveUpForStop();
    if (got.units < static_cast<size_t>(std::max(count, 0))) throw RuntimeException2(RTE_INPUT_PAST_END);
    PushOwnedString(std::move(got.text));
}

void TVMachine::InputBytesFromDataFile(int32_t n, int32_t count)
{
    // INPUT$ of a PC-98 data file takes its bytes; a pair cut at the end leaves its
    // first byte a one-byte code.
    const auto wanted = static_cast<size_t>(std::max(count, 0));
    CheckNewText(wanted);
    TFileReadAhead reader(OpenFileOfNumber(n), [this] { return StopRequested(); });
    std::string bytes;
    char c;
    while (bytes.size() < wanted && reader.Next(&c)) {
        bytes += c;
        size_t more = wanted - bytes.size();
        bytes += reader.TakeWhile([&more](char) {
            if (more == 0) return false;
            --more;
            return true;
        });
    }
    if (reader.Stopped()) GiveUpForStop();
    if (bytes.size() < wanted) throw RuntimeException2(RTE_INPUT_PAST_END);
    PushOwnedString(text_of_pc98_bytes(bytes, Pc98Form()));
}

std::vector<std::string> TVMachine::ReadFileItems(int32_t n, const std::vector<bool>& numbers, bool lineMode,
                                                  bool keepsPartial)
{
    const TKivoFile& file = OpenFileToUse(n, false);
    Rsrc->SetFDDAccessLampByFileDesc(n);
    std::vector<std::string> items;
    InputFromFile(n, numbers, items, lineMode);
    const auto wanted = static_cast<long>(numbers.size());
    if (file.ShiftJisData()) {
        for (std::string& item : items) item = text_of_pc98_bytes(item, Pc98Form());
    }
    // When the machine has been told to stop, the items read whole are taken as they
    // are and the run ends after the statement.
    const bool complete = lineMode ? !items.empty() : static_cast<long>(items.size()) >= wanted;
    if (!complete && !StopRequested() && !(keepsPartial && file.ShiftJisData()))
        throw RuntimeException2(RTE_INPUT_PAST_END);
    return items;
}

void TVMachine::ExeBasicInputSh(const TVMCode* code)
{
    const long count = code->Operand.Long;
    std::vector<TStackData> vars;
    std::vector<int32_t> counts;
    SheltVar(count, &vars, &counts);
    const int32_t n = PopInt();
    std::vector<bool> numbers;
    for (const TTokenKind kind : TargetKinds(vars, counts)) numbers.push_back(kind != tkString);
    // In a data file of old listings the items read before the file ran out are stored,
    // and then the file's end is an error, as in the Microsoft family.
    const std::vector<std::string> items = ReadFileItems(n, numbers, false, true);
    AssignInputDatas(items, &vars, &counts);
    if (items.size() < numbers.size() && !StopRequested()) throw RuntimeException2(RTE_INPUT_PAST_END);
}

std::vector<TTokenKind> TVMachine::TargetKinds(const std::vector<TStackData>& vars, const std::vector<int32_t>& counts)
{
    // The last variable's reference comes first, each one its variable and then what
    // was pushed before it down to its start.
    std::vector<TTokenKind> kinds(counts.size());
    size_t at = 0;
    for (size_t k = 0; k < counts.size(); ++k) {
        if (at >= vars.size() || vars[at].type != sdVar || vars[at].value.var == nullptr)
            throw RuntimeException2(RTE_INTERNAL_ERROR);
        kinds[counts.size() - 1 - k] = vars[at].value.var->VarType;
        at += static_cast<size_t>(counts[k]) + 1;
    }
    return kinds;
}

void TVMachine::ExeBasicLineInputSh(const TVMCode*)
{
    std::vector<TStackData> vars;
    std::vector<int32_t> counts;
    SheltVar(1, &vars, &counts);
    const int32_t n = PopInt();
    AssignInputDatas(ReadFileItems(n, {false}, true), &vars, &counts);
}
