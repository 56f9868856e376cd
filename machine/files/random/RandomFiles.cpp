/*
 * Keeps the record state of each random-access file slot and applies FIELD, LSET/RSET, GET, PUT,
 * PRINT # and variable reassignment to it. Every method reaches a slot through Slot, which checks
 * the range, or RandomSlot, which also needs Opened to have been given a record length. Any
 * failure is thrown as a TRandomFileError. Field records which variable elements show which byte
 * ranges of a buffer, and SetField, Release, Exchange and Forget search those lists across all
 * slots. Get and Put move the whole buffer at byte (record − 1) × length with pread and pwrite.
 */
#include "machine/files/random/RandomFiles.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <unistd.h>

#include "foundation/WholeRecords.h"

namespace {

[[noreturn]] void fail(TRandomFileError::TKind kind)
{
    throw TRandomFileError{kind};
}

}  // namespace

std::string justified_text(std::string_view value, size_t width, bool right)
{
    // A value that is too long is cut at the right: "ABCDE" at width 3 gives "ABC".
    if (value.size() >= width) return std::string(value.substr(0, width));
    const std::string blanks(width - value.size(), ' ');
    // "AB" at width 5 gives "   AB" for RSET and "AB   " for LSET.
    return right ? blanks + std::string(value) : std::string(value) + blanks;
}

const TRandomFiles::TSlot& TRandomFiles::Slot(int slot) const
{
    if (slot < 0 || slot >= SLOT_COUNT) fail(TRandomFileError::IllegalFunctionCall);
    return mSlots[slot];
}

TRandomFiles::TSlot& TRandomFiles::Slot(int slot)
{
    if (slot < 0 || slot >= SLOT_COUNT) fail(TRandomFileError::IllegalFunctionCall);
    return mSlots[slot];
}

TRandomFiles::TSlot& TRandomFiles::RandomSlot(int slot)
{
    TSlot& s = Slot(slot);
    // A slot opened sequentially, or never opened, has Random false, which gives "Bad file mode".
    if (!s.Random) fail(TRandomFileError::BadFileMode);
    return s;
}

void TRandomFiles::Opened(int slot, std::optional<int32_t> recordLength)
{
    TSlot& s = Slot(slot);
    // The length is checked before the reset, so a rejected OPEN leaves the slot's earlier state
    // as it was.
    if (recordLength && (*recordLength < 1 || *recordLength > MAX_RECORD_LENGTH))
        fail(TRandomFileError::IllegalFunctionCall);
    // Reopening drops the fields, record number and PRINT # position of the slot's earlier file.
    s = TSlot{};
    if (!recordLength) return;
    s.Random = true;
    s.RecordLength = *recordLength;
    s.Buffer.assign(static_cast<size_t>(*recordLength), ' ');
}

const std::vector<TRandomFiles::TField>& TRandomFiles::Field(int slot, const std::vector<TFieldItem>& items)
{
    TSlot& s = RandomSlot(slot);
    std::vector<TField> laid;
    size_t offset = 0;
    for (const TFieldItem& item : items) {
        if (item.Width < 0) fail(TRandomFileError::IllegalFunctionCall);
        const auto width = static_cast<size_t>(item.Width);
        // All items are checked before anything changes, so an overflowing FIELD lays nothing. For
        // example, with record length 10 and widths 4, 4, 4, the third item reaches 12, which is
        // more than 10.
        if (offset + width > s.Buffer.size()) fail(TRandomFileError::FieldOverflow);
        laid.push_back({item.Var, item.Element, offset, width});
        offset += width;
    }
    // A variable shows one part of one buffer: FIELD moves it off any part it showed.
    for (TSlot& other : mSlots) {
        std::erase_if(other.Fields, [&](const TField& f) {
            return std::any_of(laid.begin(), laid.end(),
                               [&](const TField& l) { return l.Var == f.Var && l.Element == f.Element; });
        });
    }
    // New fields are appended, so fields from earlier FIELD statements on this slot stay and may
    // overlap them.
    s.Fields.insert(s.Fields.end(), laid.begin(), laid.end());
    return s.Fields;
}

std::string TRandomFiles::FieldText(int slot, const TField& field) const
{
    return Slot(slot).Buffer.substr(field.Offset, field.Width);
}

int64_t TRandomFiles::RecordToUse(TSlot& s, std::optional<int64_t> record) const
{
    // Record starts at 0, so a first GET or PUT without a number uses record 1.
    const int64_t number = record ? *record : s.Record + 1;
    // MAX_RECORD is 2^24 − 1, which is 16777215.
    if (number < 1 || number > MAX_RECORD) fail(TRandomFileError::BadRecordNumber);
    return number;
}

const std::vector<TRandomFiles::TField>& TRandomFiles::Get(int slot, int fd, std::optional<int64_t> record)
{
    TSlot& s = RandomSlot(slot);
    const int64_t number = RecordToUse(s, record);
    const off_t at = static_cast<off_t>((number - 1) * s.RecordLength);
    // The read goes into a fresh blank buffer, so whatever a short read leaves unfilled stays as
    // spaces.
    std::string read(s.Buffer.size(), ' ');
    size_t got = 0;
    while (got < read.size()) {
        const ssize_t n = ::pread(fd, read.data() + got, read.size() - got, at + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        // Zero bytes (end of file) or an error ends the loop.
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    // What lies past the end stays blank.
    s.Buffer = std::move(read);
    s.Record = number;
    // Only GET resets the PRINT # position; PUT leaves it where it is.
    s.Printed = 0;
    return s.Fields;
}

bool TRandomFiles::Put(int slot, int fd, std::optional<int64_t> record)
{
    TSlot& s = RandomSlot(slot);
    const int64_t number = RecordToUse(s, record);
    const off_t at = static_cast<off_t>((number - 1) * s.RecordLength);
    size_t put = 0;
    while (put < s.Buffer.size()) {
        const ssize_t n = ::pwrite(fd, s.Buffer.data() + put, s.Buffer.size() - put, at + static_cast<off_t>(put));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A record is in the file whole or not at all.
            cut_back_at_end(fd, at + static_cast<off_t>(put), at);
            return false;
        }
        put += static_cast<size_t>(n);
    }
    // The record number moves only on success, so after a failed PUT an unnumbered PUT tries the
    // same record again.
    s.Record = number;
    return true;
}

std::optional<int> TRandomFiles::SetField(const TVarInfo* var, int32_t element, std::string_view value, bool right)
{
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        TSlot& s = mSlots[slot];
        for (const TField& f : s.Fields) {
            if (f.Var != var || f.Element != element) continue;
            // The search stops at the first field that holds the element.
            s.Buffer.replace(f.Offset, f.Width, justified_text(value, f.Width, right));
            return slot;
        }
    }
    return std::nullopt;
}

void TRandomFiles::Print(int slot, std::string_view text)
{
    TSlot& s = RandomSlot(slot);
    // With a buffer of 10 bytes, Printed at 7 and the text "ABCDE", taken is 3.
    const size_t taken = std::min(text.size(), s.Buffer.size() - s.Printed);
    s.Buffer.replace(s.Printed, taken, text.substr(0, taken));
    s.Printed += taken;
    // The bytes that fit are stored first. In that example Printed reaches 10, which throws even
    // though the text filled the buffer exactly.
    if (s.Printed == s.Buffer.size()) fail(TRandomFileError::FieldOverflow);
}

bool TRandomFiles::Release(const TVarInfo* var, int32_t element)
{
    for (TSlot& s : mSlots)
        std::erase_if(s.Fields, [&](const TField& f) { return f.Var == var && f.Element == element; });
    return Laid(var);
}

void TRandomFiles::Exchange(TVarInfo* a, int32_t elementA, TVarInfo* b, int32_t elementB)
{
    for (TSlot& s : mSlots) {
        for (TField& f : s.Fields) {
            // The else-if keeps a field just moved to b from being moved back in the same step.
            if (f.Var == a && f.Element == elementA) {
                f.Var = b;
                f.Element = elementB;
            } else if (f.Var == b && f.Element == elementB) {
                f.Var = a;
                f.Element = elementA;
            }
        }
    }
}

bool TRandomFiles::Laid(const TVarInfo* var) const
{
    return std::any_of(std::begin(mSlots), std::end(mSlots), [&](const TSlot& s) {
        return std::any_of(s.Fields.begin(), s.Fields.end(), [&](const TField& f) { return f.Var == var; });
    });
}

void TRandomFiles::Forget(const TVarInfo* var)
{
    // Removes the fields of every element of var in every slot.
    for (TSlot& s : mSlots) std::erase_if(s.Fields, [&](const TField& f) { return f.Var == var; });
}
