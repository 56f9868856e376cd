// The members of TVMachine for drives, file names and the files (fileio/): sequential
// files, and under the old-listings setting KILL, NAME, LOF, LOC, the further OPEN forms,
// random files and the printer. Included inside the class, where they stood. No include
// guard: it is part of the class's body, never a header of its own.
// --- drives, file names and sequential files (VMachineFiles*.cpp) ---
// The drive number of a BASIC file name, 1 to 14; other numbers are bad.
int32_t DriveNumber(const std::string& name);
// A copy of the drive's folder path; an empty folder is offline.
std::string DriveFolderPath(int32_t drive);
// A BASIC file name resolved inside its drive folder: the drive, the host path,
// and what `look` (given the open drive folder and the name's file part) found.
struct TResolvedName {
    int32_t Drive = 0;
    std::string Path;
    TBeneathOpen Found;
};
using TLookBeneath = std::function<TBeneathOpen(int dirFd, const std::string& file)>;
// The one resolver of OPEN, RUN "file" and CHAIN, so that a fault gets the same
// error whichever statement meets it: a bad drive number and an offline drive
// their own; an empty name or no entry at the name "File not found" (unless
// `missingAllowed`); a file another slot holds "File already open"; a control
// byte in the name, a name that leads out of the folder or to something other
// than a regular file (the drive folder itself included), and any other failure
// "Cannot open file".
TResolvedName ResolveFileName(const std::string& name, const TLookBeneath& look, bool missingAllowed);
// The host path of a BASIC file name (for RUN "file" and CHAIN), resolved as
// ResolveFileName resolves it.
std::string FullPathFName(const std::string& name, bool mustExist);
// The open file of number n; bad numbers and closed slots are run-time errors.
TKivoFile& OpenFileOfNumber(int32_t n);
// The open file `n`, for reading or for writing.
TKivoFile& OpenFileToUse(int32_t n, bool writing);

// --- old listings: KILL, NAME, LOF, LOC and the further OPEN forms
// (VMachineOldFiles.cpp), random files (VMachineRandomFiles.cpp), the printer
// (VMachinePrinter.cpp). Their codes are compiled only under the setting. ---
static void InitFuncTableOldListings(TFuncTable& table);
void ExeBasicKill(const TVMCode* code);
void ExeBasicName(const TVMCode* code);
void ExeBasicLof(const TVMCode* code);
void ExeBasicLoc(const TVMCode* code);
void ExeBasicOpenRecords(const TVMCode* code);
void ExeBasicOpenLetter(const TVMCode* code);
// Opens file n (pushed after its name) as OPEN with `mode` does, then makes its slot
// one for records of `recordLength` bytes when given.
void OpenForOldListings(int32_t mode, std::optional<int32_t> recordLength);
void ExeBasicField(const TVMCode* code);
void ExeBasicLset(const TVMCode* code);
void ExeBasicRset(const TVMCode* code);
void SetFieldVariable(bool right);
// The element's text, changed in place (the MID$ statement), written over its part of
// the record buffer when it shows one; the fields on that buffer are set again.
void WriteFieldInPlace(TVarInfo* v, int32_t element);
void StoreFieldTexts(int slot);
// A store to an element of `v`, a variable a FIELD laid on a record buffer: the element
// leaves the buffer, as a plain assignment (LET, INPUT, READ) takes a field variable off
// it in the Microsoft family, and later LSETs, GETs and PRINT #s leave its value alone.
void LeaveRecordBuffer(TVarInfo* v, int32_t element);
// SWAP of two strings, one of them laid on a record buffer: each takes the other's
// text, and its place on a buffer with it.
void SwapOnRecordBuffers(TVarInfo* a, int32_t elementA, TStackData& valueA, TVarInfo* b, int32_t elementB,
                         TStackData& valueB);
void PrintIntoRecord(int slot, std::string_view text, bool zoneComma);
// MKI$, MKS$ and MKD$ push their bytes as a text; CVI, CVS and CVD take a text's bytes.
void PushBinaryNumber(const std::string& bytes);
std::string BinaryNumberBytes(const TStackData& text) const;
void ExeBasicGet(const TVMCode* code);
void ExeBasicPut(const TVMCode* code);
// The record number of GET # or PUT #, 1 to TRandomFiles::MAX_RECORD.
int64_t PopRecordNumber();
// The run-time error of a failure of the random files.
TException RandomFileException(const TRandomFileError& error);
void ExeBasicMkiDl(const TVMCode* code);
void ExeBasicMksDl(const TVMCode* code);
void ExeBasicMkdDl(const TVMCode* code);
void ExeBasicCvi(const TVMCode* code);
void ExeBasicCvs(const TVMCode* code);
void ExeBasicCvd(const TVMCode* code);
void ExeBasicLprint(const TVMCode* code);
void ExeBasicLprintUsing(const TVMCode* code);
void ExeBasicLprintUsingItem(const TVMCode* code);
void ExeBasicLlist(const TVMCode* code);
void ExeBasicLpos(const TVMCode* code);
void PrintToPrinter(std::string_view text);
void EndPrinterLine();
// INPUT$(count, #n) of a Shift-JIS data file: count bytes, converted.
void InputBytesFromDataFile(int32_t n, int32_t count);
// What PRINT USING, PRINT # USING or LPRINT USING prints of the value on top: the
// format's text before the value's field, the field, and the text after it. The value
// comes off; the place in the format beneath it moves on. `failure` names the run-time
// error that stopped an old listing's field, after the text before it
// (VMachineConsole.cpp).
std::string PopUsingPiece(const char** failure);
// The end of the statement: the format and the place in it come off.
void PopUsingFormat();
std::string HashUsingPiece(std::string_view format, std::size_t* position, const TStackData& item);
std::string OldUsingPiece(std::string_view format, std::size_t* position, const TStackData& item, const char** failure);
// Reads the items of INPUT # (or the line of LINE INPUT #) from file n into items:
// one item for each entry of `numbers`, which is true where the item goes into a
// number (a number ends at a blank too). When the stop check ends the reading, the
// item being read is dropped, never copied, and the items before it are kept.
void InputFromFile(int32_t n, const std::vector<bool>& numbers, std::vector<std::string>& items, bool lineMode);
// What INPUT$ reads from a file: whole characters until the text measures the
// count asked for as LEN counts it, or the file ends.
struct TFileChars {
    std::string text;
    std::size_t units = 0;  // the text's measure
    bool stopped = false;   // the stop check ended the reading; the text is dropped
};
TFileChars InputDlFromFile(int32_t n, int32_t count);
// A text being read from a file, held outside the budget with `alsoHeld` bytes
// more: appends bytes, taking a larger block only when it fits in what the budget
// has left. The text moves to the larger block in pieces with the stop check
// between; a stop drops it there and throws TReadDropped.
struct TReadDropped {};
void AppendReadText(std::string& text, std::string_view bytes, size_t alsoHeld);
// A text read whole keeps no more room than a variable's text may have; its move
// to a block of its size stops as the growth does.
void TrimReadText(std::string& text, size_t alsoHeld);
// Moves text to a block of `room` bytes (TReadDropped on a stop).
void MoveReadText(std::string& text, size_t room);
// INPUT$(count, #n): pops the file number, then the count; pushes the text.
void InputDlFromFileForm();
// The items of INPUT # (or the line of LINE INPUT #) from file n, with its checks,
// lamp and the error for a file that ends too soon.
// Items of the file; fewer than wanted is "Input past end", but in a data file of old
// listings when `keepsPartial`, whose caller then stores them first.
std::vector<std::string> ReadFileItems(int32_t n, const std::vector<bool>& numbers, bool lineMode,
                                       bool keepsPartial = false);
// For each variable reference SheltVar set aside, in the statement's order, the
// kind of its variable.
std::vector<TTokenKind> TargetKinds(const std::vector<TStackData>& vars, const std::vector<int32_t>& counts);
void WriteItemToFile(const TVMCode* code, bool writeForm);
// Writes `text` to file n, or into its record; a comma's padding to the next print zone
// in its place when `zoneComma`.
void WriteTextToFile(int32_t n, std::string_view text, bool zoneComma);
// A FILES field: the text cut as LEFT$ cuts and padded to `width` columns.
std::string FilesField(const std::string& text, long width) const;
void ExeBasicFiles(const TVMCode* code);
void ExeBasicOpen(const TVMCode* code);
void ExeBasicClose(const TVMCode* code);
void ExeBasicEof(const TVMCode* code);
void ExeBasicPrintSh(const TVMCode* code);
void ExeBasicPrintShUsing(const TVMCode* code);
void ExeBasicPrintShUsingItem(const TVMCode* code);
void ExeBasicWriteSh(const TVMCode* code);
