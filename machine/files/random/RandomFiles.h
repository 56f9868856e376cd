#pragma once
// The random-access side of the 15 file slots: for each slot opened for records
// (OPEN "R", or OPEN without FOR under old listings) its record length, its record
// buffer, the record GET or PUT used last, and the string variables FIELD laid on the
// buffer.
//
// The buffer is the truth: FIELD, LSET, RSET, GET and the MID$ statement copy the parts
// of the buffer into the variables laid on it, so that a variable reads as its part of
// the record; PUT writes the buffer. A variable given a new value by LET, INPUT or READ
// leaves the buffer alone and is taken off it (Release), as in the Microsoft family,
// where the assignment moves the variable off the buffer; SWAP exchanges two variables'
// places.
//
// Every failure is a TRandomFileError naming the run-time error.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TVarInfo;

struct TRandomFileError {
    enum TKind { BadRecordNumber, FieldOverflow, BadFileMode, IllegalFunctionCall };
    TKind Kind;
};

class TRandomFiles {
public:
    static constexpr int SLOT_COUNT = 15;
    static constexpr int32_t DEFAULT_RECORD_LENGTH = 128;
    static constexpr int32_t MAX_RECORD_LENGTH = 32767;
    // Records are numbered from 1; the last one a file may have.
    static constexpr int64_t MAX_RECORD = (int64_t{1} << 24) - 1;

    // A part of the record buffer that a string variable (one element of it) shows.
    struct TField {
        TVarInfo* Var;
        int32_t Element;
        size_t Offset;
        size_t Width;
    };
    // A FIELD item: its width and the variable laid on it.
    struct TFieldItem {
        int32_t Width;
        TVarInfo* Var;
        int32_t Element;
    };

    // Slot `slot` (0 to 14) was opened: for records of `recordLength` bytes when given
    // (1 to MAX_RECORD_LENGTH, else "Illegal function call"), else sequentially.
    void Opened(int slot, std::optional<int32_t> recordLength);
    bool IsRandom(int slot) const { return Slot(slot).Random; }

    // FIELD: lays the items on the buffer from its start; their widths may not add up
    // to more than the record ("FIELD overflow"). Gives the fields laid, whose variables
    // the caller sets to their parts (FieldText).
    const std::vector<TField>& Field(int slot, const std::vector<TFieldItem>& items);
    // The text of a field: its part of the buffer.
    std::string FieldText(int slot, const TField& field) const;

    // GET: reads record `record` (the one after the last one used when not given) of
    // the file open on descriptor `fd` into the buffer; a record past the end, or the
    // part of one, reads as blanks. Gives the fields to set.
    const std::vector<TField>& Get(int slot, int fd, std::optional<int64_t> record);
    // PUT: writes the buffer as record `record` (as for Get); past the end it extends
    // the file. False when the file refused the write; a part of the record the file
    // took at its end is cut off again.
    bool Put(int slot, int fd, std::optional<int64_t> record);

    // LSET and RSET of a string variable: when one of the slots has the element in a
    // field, the value goes into that part of the buffer, blank-filled on the right
    // (LSET) or on the left (RSET) and cut to the width, and that slot comes back: every
    // field laid on the part, by any FIELD, shows the new text (Fields, FieldText).
    // Otherwise nothing happens and nothing comes back.
    std::optional<int> SetField(const TVarInfo* var, int32_t element, std::string_view value, bool right);
    const std::vector<TField>& Fields(int slot) const { return Slot(slot).Fields; }

    // PRINT # to a slot opened for records: the text goes into the buffer after what
    // PRINT # put there since the last GET, as much of it as fits; a buffer so filled
    // to its end is "FIELD overflow", as in the Microsoft family.
    void Print(int slot, std::string_view text);
    // The bytes PRINT # put into the buffer since the last GET.
    size_t Printed(int slot) const { return Slot(slot).Printed; }

    // A plain assignment to the element: it shows no part of any buffer any more. True
    // while another element of `var` still shows one.
    bool Release(const TVarInfo* var, int32_t element);
    // SWAP: each element takes the other's parts (none when it had none).
    void Exchange(TVarInfo* a, int32_t elementA, TVarInfo* b, int32_t elementB);
    // Whether an element of `var` shows a part of a buffer.
    bool Laid(const TVarInfo* var) const;

    // DIM made the array `var` again: no buffer shows its old elements any more.
    void Forget(const TVarInfo* var);

    // LOC: the record GET or PUT used last (0 before the first).
    int64_t LastRecord(int slot) const { return Slot(slot).Record; }
    // The bytes of a record of the slot.
    int32_t RecordLength(int slot) const { return Slot(slot).RecordLength; }

private:
    struct TSlot {
        bool Random = false;
        int32_t RecordLength = 0;
        std::string Buffer;
        int64_t Record = 0;
        size_t Printed = 0;
        std::vector<TField> Fields;
    };
    const TSlot& Slot(int slot) const;
    TSlot& Slot(int slot);
    TSlot& RandomSlot(int slot);
    int64_t RecordToUse(TSlot& s, std::optional<int64_t> record) const;

    TSlot mSlots[SLOT_COUNT];
};

// LSET's and RSET's text: `value` blank-filled on the right (LSET) or on the left
// (RSET), or cut at the right, to `width` bytes.
std::string justified_text(std::string_view value, size_t width, bool right);
