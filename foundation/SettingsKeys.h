#pragma once
// The keys of the two settings files: one row per key, in the order the files hold
// them. These lists are the only place where a key is paired with its field; the
// records' Archive and Unarchive both read them (Common.cpp), so that a key written
// under one name cannot be looked for under another. Stored files rely on the key
// names: never rename one.
//
// KIVO_PREFS_KEYS(X) calls X(key, field, kind, meaning) per row of TPrefs, after the
// list of MIDI outputs, which is stored first under kMidiOutputsKey, once per name:
//   kind  Bool, Int32, Float, Int64: the member `field` of that type;
//         Family: a font family read through `field`() and written through Set`field`,
//         which cuts it to kMaxFontFamilyBytes;
//         Path: a folder's path read through `field`() and written through Set`field`;
//         a stored text that is neither empty nor absolute is not taken
//
// KIVO_EXIT_STATE_KEYS(X) calls X(key, field, kind, meaning) per row of TExitStates:
//   kind  Bool, Int32, Rect: the member `field` of that type;
//         Folder: a text, left out of the file while it is empty;
//         Version: the running program's version (gAppVer) is written, the stored
//         one is read into `field`

// clang-format off
#define KIVO_PREFS_KEYS(X) \
    X("BrkS", BreakAtStart,         Bool,   "a debugged run stops at its first line") \
    X("ASBR", AutoSaveBeforeRun,    Bool,   "save to \"AutoSave.bas\" before each run") \
    X("ASvR", AutoSaveRegularly,    Bool,   "save every AutoSaveInterval minutes") \
    X("Cv98", ConvertPC98Chars,     Bool,   "convert PC-98 characters of NEC JIS lists") \
    X("SSls", ShowSplash,           Bool,   "show the splash window at start") \
    X("USpC", UseSpeedControl,      Bool,   "pace the machine every SpeedControlInterval") \
    X("WdWp", WordWrap,             Bool,   "the editor wraps long lines") \
    X("DWFF", DebugFontFamily,      Family, "font family of the debug window") \
    X("MWFF", MainFontFamily,       Family, "font family of the main window") \
    X("RWFF", RunFontFamily,        Family, "font family of the run window") \
    X("ASvI", AutoSaveInterval,     Int32,  "minutes, 1 to 99") \
    X("CmpM", CompatMode,           Int32,  "0 auto, 2 DISK-BASIC, 3 DOS-BASIC") \
    X("DEnc", DefaultEncoding,      Int32,  "0 auto, 2 UTF-8, 3 Shift-JIS, 4 JIS") \
    X("SVol", SoundVolume,          Int32,  "percent, 0 to 200") \
    X("DWFS", DebugFontSize,        Float,  "points, 5 to 50") \
    X("MWFS", MainFontSize,         Float,  "points, 5 to 50") \
    X("RWFS", RunFontSize,          Float,  "points, 5 to 50") \
    X("MDly", MidiDelay,            Int64,  "microseconds, 0 to 3000000") \
    X("SpCI", SpeedControlInterval, Int64,  "microseconds, 100 to 10000000") \
    X("OldL", OldListings,          Bool,   "old listings run as N88-BASIC (86) ran them") \
    X("PrtF", PrinterFolder,        Path,   "folder of the old listings' printer files; empty: the default")

#define KIVO_EXIT_STATE_KEYS(X) \
    X("RptR", RepeatRun,            Bool,    "each normal end of a run asks for the next run") \
    X("MBrS", ShowMenuBar,          Bool,    "the run window shows its menu bar") \
    X("UDbg", UseDebugger,          Bool,    "runs go through the debugger") \
    X("_Ver", Version,              Version, "the version that saved the file") \
    X("MWPF", MainPanelFolder,      Folder,  "folder of the main window's file panels") \
    X("RWPF", RunPanelFolder,       Folder,  "folder of the run window's drive-folder panel") \
    X("DWFr", DebugWindowFrame,     Rect,    "frame of the debug window") \
    X("DWMv", DebugWindowMoved,     Bool,    "the user moved or sized the debug window to DWFr") \
    X("_WFr", MainWindowFrame,      Rect,    "frame of the main window") \
    X("RWFr", RunWindowFrame,       Rect,    "frame of the run window") \
    X("RWZm", RunWindowZoom,        Int32,   "the run window's zoom: 0 Fit, 1 to 4 the factor")
// clang-format on

// The key of the MIDI outputs the run view connects to, in order, one field per name.
inline constexpr const char* kMidiOutputsKey = "CoMO";
