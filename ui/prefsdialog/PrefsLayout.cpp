/*
 * Defines the dialog's two tables. kPrefsControls has one row per control: its parent, name, kind
 * and frame, the message it sends, and, for labelled fields, the divider. The message is 0 for no
 * message, or for lists whose items carry their own. The view makes the controls in row order,
 * each inside its parent's control, so every parent's row comes first: the four pages, then each
 * box before what sits in it. The Help, Defaults, Cancel and OK buttons sit in the view itself,
 * below the tab view's frame, and send the dialog codes. Both counts follow from the array sizes.
 */
#include "ui/prefsdialog/PrefsLayout.h"

#include "foundation/PrefsMessages.h"  // '_hlp'
#include "ui/guibase/DialogBase.h"     // '_ok', '_cnc', '_dfl'

namespace {
using K = PrefsControlKind;
namespace M = prefs_msg;
}  // namespace

// clang-format off
const PrefsControlRow kPrefsControls[] = {
    // parent       name                        kind            frame                   what                         divider
    {"PrefView",    "Font",                     K::Page,        {0, 0, 415, 245},       0,                           0},
    {"PrefView",    "Edit",                     K::Page,        {0, 0, 415, 245},       0,                           0},
    {"PrefView",    "Sound",                    K::Page,        {0, 0, 415, 245},       0,                           0},
    {"PrefView",    "Etc.",                     K::Page,        {0, 0, 415, 245},       0,                           0},
    {"Font",        "MFieldMainWinFontFamily",  K::MenuField,   {10, 10, 295, 35},      M::MainFontFamilyChosen,     100},
    {"Font",        "TxtCtrlMainWinFontSize",   K::TextControl, {305, 10, 405, 29},     M::MainFontSizeEdited,       52},
    {"Font",        "MFieldRunWinFontFamily",   K::MenuField,   {10, 40, 295, 65},      M::RunFontFamilyChosen,      100},
    {"Font",        "TxtCtrlRunWinFontSize",    K::TextControl, {305, 40, 405, 59},     M::RunFontSizeEdited,        52},
    {"Font",        "MFieldDebugWinFontFamily", K::MenuField,   {10, 70, 295, 95},      M::DebugFontFamilyChosen,    100},
    {"Font",        "TxtCtrlDebugWinFontSize",  K::TextControl, {305, 70, 405, 89},     M::DebugFontSizeEdited,      52},
    {"Edit",        "BoxOpen",                  K::Box,         {10, 15, 405, 90},      0,                           0},
    {"BoxOpen",     "MFieldDefaultEncoding",    K::MenuField,   {10, 20, 296.25f, 45},  M::EncodingChosen,           0},
    {"BoxOpen",     "CBoxConvert98",            K::CheckBox,    {10, 45, 32, 63},       M::Convert98Clicked,         0},
    {"Edit",        "CBoxWordWrap",             K::CheckBox,    {10, 100, 32, 120},     M::WordWrapClicked,          0},
    {"Edit",        "BoxAutoSave",              K::Box,         {10, 130, 405, 205},    0,                           0},
    {"BoxAutoSave", "CBoxAutoSaveRegular",      K::CheckBox,    {10, 20, 110, 38},      M::AutoSaveRegularClicked,   0},
    {"BoxAutoSave", "TxtCtrlAutoSaveInterval",  K::TextControl, {110, 20, 180, 39},     M::AutoSaveIntervalEdited,   3},
    {"BoxAutoSave", "StrViewAutoSaveInterval",  K::StringView,  {189, 22, 193, 36},     0,                           0},
    {"BoxAutoSave", "CBoxAutoSaveBeforeRun",    K::CheckBox,    {10, 45, 110, 63},      M::AutoSaveBeforeRunClicked, 0},
    {"Sound",       "MFieldMidiOut",            K::PortsField,  {10, 10, 210, 35},      M::MidiOutChosen,            120},
    {"Sound",       "TxtCtrlMidiLatency",       K::TextControl, {10, 40, 210, 59},      M::MidiLatencyEdited,        120},
    {"Sound",       "TxtCtrlSsgVolume",         K::TextControl, {10, 70, 210, 89},      M::SsgVolumeEdited,          120},
    {"Etc.",        "CBoxShowSplash",           K::CheckBox,    {10, 10, 32, 28},       M::ShowSplashClicked,        0},
    {"Etc.",        "CBoxBreakAtStart",         K::CheckBox,    {10, 35, 32, 53},       M::BreakAtStartClicked,      0},
    {"Etc.",        "CBoxSpeedControl",         K::CheckBox,    {10, 60, 32, 78},       M::SpeedControlClicked,      0},
    {"Etc.",        "SliderSpeedControl",       K::Slider,      {25, 85, 305, 131},     M::SpeedSliderMoved,         0},
    {"Etc.",        "TxtCtrlSpeedControl",      K::TextControl, {315, 100, 375, 119},   M::SpeedIntervalEdited,      3},
    {"Etc.",        "StrViewSpeedControl",      K::StringView,  {380, 105, 384, 119},   0,                           0},
    {"Etc.",        "MFieldCompatiMode",        K::MenuField,   {10, 141, 207.5f, 166}, M::CompatModeChosen,         0},
    {"Etc.",        "CBoxOldListings",          K::CheckBox,    {10, 170, 32, 188},     M::OldListingsClicked,       0},
    {"Etc.",        "TxtCtrlPrinterFolder",     K::PathField,   {25, 215, 405, 234},    0,                           0},
    {"Etc.",        "ButtonPrinterChoose",      K::Button,      {230, 189, 310, 209},   M::PrinterChooseClicked,     0},
    {"Etc.",        "ButtonPrinterDefault",     K::Button,      {315, 189, 405, 209},   M::PrinterDefaultClicked,    0},
    {"PrefView",    "ButtonHelp",               K::Button,      {20, 285, 100, 307},    kHelpMessage,                0},
    {"PrefView",    "ButtonDefault",            K::Button,      {110, 285, 190, 307},   kDefaultsMessage,            0},
    {"PrefView",    "ButtonCancel",             K::Button,      {225, 285, 305, 307},   kCancelMessage,              0},
    {"PrefView",    "ButtonOK",                 K::Button,      {315, 285, 395, 307},   kOkMessage,                  0},
};
// clang-format on
const int kPrefsControlCount = static_cast<int>(sizeof kPrefsControls / sizeof kPrefsControls[0]);

// The labels, applied in row order by SetViewLabel; a page's row names its tab. A null letter
// leaves the text alone, as for the box titles, the units, the printer folder's label, Cancel and
// OK. A letter may repeat across pages, as "R" does for the run window's font and for Save before
// run. The tab letters F, E, A and T are tried before the base view's keys. The fit says how the
// control is resized once its text is set. The "Save every" row is followed at once by the
// interval row's move, before the unit row below it is fitted.
const PrefsLabelRow kPrefsLabels[] = {
    // name                        key                                                          letter  fit
    {"Font", "Font", "F", PrefsFit::None},
    {"MFieldMainWinFontFamily", "Main Window: ", "M", PrefsFit::None},
    {"TxtCtrlMainWinFontSize", "Size: ", "1", PrefsFit::None},
    {"MFieldRunWinFontFamily", "Run Window: ", "R", PrefsFit::None},
    {"TxtCtrlRunWinFontSize", "Size: ", "2", PrefsFit::None},
    {"MFieldDebugWinFontFamily", "Debug Window: ", "B", PrefsFit::None},
    {"TxtCtrlDebugWinFontSize", "Size: ", "3", PrefsFit::None},
    {"Edit", "Edit", "E", PrefsFit::None},
    {"BoxOpen", "Open Program List", nullptr, PrefsFit::None},
    {"MFieldDefaultEncoding", "Default Encoding: ", "N", PrefsFit::Divider},
    {"CBoxConvert98", "Convert PC-98-only characters to stand-ins (JIS only)", "9", PrefsFit::CheckBox},
    {"CBoxWordWrap", "Word wrap in edit window", "W", PrefsFit::CheckBox},
    {"BoxAutoSave", "Automatically Save Program List", nullptr, PrefsFit::None},
    {"CBoxAutoSaveRegular", "Save every ", "I", PrefsFit::CheckBox},
    {"StrViewAutoSaveInterval", "minutes", nullptr, PrefsFit::Unit},
    {"CBoxAutoSaveBeforeRun", "Save before run", "R", PrefsFit::CheckBox},
    {"Sound", "Sound", "A", PrefsFit::None},
    {"MFieldMidiOut", "MIDI OUT: ", "O", PrefsFit::None},
    {"TxtCtrlMidiLatency", "MIDI Latency [ms]: ", "L", PrefsFit::None},
    {"TxtCtrlSsgVolume", "SSG Volume [%]: ", "S", PrefsFit::None},
    {"Etc.", "Etc.", "T", PrefsFit::None},
    {"CBoxShowSplash", "Show splash window", "P", PrefsFit::CheckBox},
    {"CBoxBreakAtStart", "Break at start (using debugger)", "B", PrefsFit::CheckBox},
    {"CBoxSpeedControl", "Control running speed", "S", PrefsFit::CheckBox},
    {"StrViewSpeedControl", "[us]", nullptr, PrefsFit::Unit},
    {"MFieldCompatiMode", "Compatibility Mode: ", "C", PrefsFit::Divider},
    {"CBoxOldListings", "Run old listings as N88-BASIC (86) did", "L", PrefsFit::CheckBox},
    {"TxtCtrlPrinterFolder", "Printer folder: ", nullptr, PrefsFit::None},
    {"ButtonPrinterChoose", "Choose...", "H", PrefsFit::None},
    {"ButtonPrinterDefault", "Use Default", "U", PrefsFit::None},
    {"ButtonHelp", "Help", "F1", PrefsFit::None},
    {"ButtonDefault", "Defaults", "D", PrefsFit::None},
    {"ButtonCancel", "Cancel", nullptr, PrefsFit::None},
    {"ButtonOK", "OK", nullptr, PrefsFit::None},
};
// Derived from the array size like kPrefsControlCount, so a row added above is counted with no
// further change. SetViewLabel walks this many rows and skips any name that has no control, so a
// row naming a control the view did not make is passed over. The slider's three texts have no rows
// here: their keys are separate constants, set after the loop.
const int kPrefsLabelCount = static_cast<int>(sizeof kPrefsLabels / sizeof kPrefsLabels[0]);
