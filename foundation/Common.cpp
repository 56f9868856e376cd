#include "foundation/Common.h"

#include "foundation/SettingsKeys.h"

#include <algorithm>

using platform::Message;
using platform::status_t;

// Built in this order before main and destroyed in the reverse order after it; the
// kana table of gAppPrivacy is made from HALF_KANA_STR, which is complete by then
// (an inline variable defined in a header included above).
TKivoAppPrivacy gAppPrivacy;
TInterAppPrefs gIAPs;
TExitStates gExitStates;
TPrefs gPrefs;

std::string fit_font_family(std::string_view name)
{
    if (name.size() <= kMaxFontFamilyBytes) return std::string(name);
    size_t cut = kMaxFontFamilyBytes;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    return std::string(name.substr(0, cut));
}

// How a field of each kind in the key lists (SettingsKeys.h) is written into a
// message and read back from one; a row becomes `s |= KIVO_ADD_<kind>(key, field);`.
// The readers use the look-ups that Unarchive defines before it goes through a list.
#define KIVO_ADD_Bool(key, field) into->AddBool(key, field)
#define KIVO_ADD_Int32(key, field) into->AddInt32(key, field)
#define KIVO_ADD_Int64(key, field) into->AddInt64(key, field)
#define KIVO_ADD_Float(key, field) into->AddFloat(key, field)
#define KIVO_ADD_Rect(key, field) into->AddRect(key, field)
#define KIVO_ADD_Family(key, field) into->AddString(key, field())
#define KIVO_ADD_Path(key, field) into->AddString(key, field())
#define KIVO_ADD_Folder(key, field) (field.empty() ? 0 : into->AddString(key, field))
#define KIVO_ADD_Version(key, field) into->AddString(key, gAppVer)
#define KIVO_ADD_ROW(key, field, kind, meaning) s |= KIVO_ADD_##kind(key, field);

#define KIVO_FIND_Bool(key, field) boolean(key, field)
#define KIVO_FIND_Int32(key, field) int32(key, field)
#define KIVO_FIND_Int64(key, field) int64(key, field)
#define KIVO_FIND_Float(key, field) real(key, field)
#define KIVO_FIND_Rect(key, field) FindRect(archive, key, &field)
#define KIVO_FIND_Family(key, field) family(key, &TPrefs::Set##field)
#define KIVO_FIND_Path(key, field) path(key, &TPrefs::Set##field)
#define KIVO_FIND_Folder(key, field) FindString(archive, key, &field)
#define KIVO_FIND_Version(key, field) FindString(archive, key, &field)
#define KIVO_FIND_ROW(key, field, kind, meaning) s |= KIVO_FIND_##kind(key, field);

// ---- TPrefs

std::string TPrefs::DebugFontFamily() const
{
    return mTexts.Get().debugFontFamily;
}
std::string TPrefs::MainFontFamily() const
{
    return mTexts.Get().mainFontFamily;
}
std::string TPrefs::RunFontFamily() const
{
    return mTexts.Get().runFontFamily;
}
void TPrefs::SetDebugFontFamily(std::string_view name)
{
    mTexts.Update([&](Texts& t) { t.debugFontFamily = fit_font_family(name); });
}
void TPrefs::SetMainFontFamily(std::string_view name)
{
    mTexts.Update([&](Texts& t) { t.mainFontFamily = fit_font_family(name); });
}
void TPrefs::SetRunFontFamily(std::string_view name)
{
    mTexts.Update([&](Texts& t) { t.runFontFamily = fit_font_family(name); });
}
std::string TPrefs::PrinterFolder() const
{
    return mTexts.Get().printerFolder;
}
void TPrefs::SetPrinterFolder(std::string_view folder)
{
    mTexts.Update([&](Texts& t) { t.printerFolder = std::string(folder); });
}
std::vector<std::string> TPrefs::MidiOutputs() const
{
    return mTexts.Get().midiOutputs;
}
void TPrefs::SetMidiOutputs(std::vector<std::string> names)
{
    mTexts.Update([&](Texts& t) { t.midiOutputs = std::move(names); });
}

status_t TPrefs::Archive(Message* into, bool) const
{
    if (!into) return platform::kBadValue;
    status_t s = 0;
    for (const std::string& name : MidiOutputs()) s |= into->AddString(kMidiOutputsKey, name);
    KIVO_PREFS_KEYS(KIVO_ADD_ROW)
    return s;
}

namespace {

// A path of a folder as the settings keep it: absolute, without a NUL, or empty.
bool is_empty_or_absolute_path(std::string_view text)
{
    return text.empty() || (text.front() == '/' && text.find('\0') == std::string_view::npos);
}

// A look-up into a shared field: the field changes only when the key was found.
template <typename T, typename Find>
status_t find_into(platform::CopyableAtomic<T>& field, Find find)
{
    T value = field;
    status_t s = find(&value);
    if (s == platform::kOk) field = value;
    return s;
}

}  // namespace

int32_t TPrefs::Unarchive(const Message& archive)
{
    std::vector<std::string> outputs = MidiOutputs();
    std::string name;
    for (int32_t i = 0; FindString(archive, kMidiOutputsKey, i, &name) == platform::kOk; ++i) outputs.push_back(name);
    SetMidiOutputs(std::move(outputs));

    auto boolean = [&](const char* key, Shared<bool>& field) {
        return find_into(field, [&](bool* v) { return FindBool(archive, key, v); });
    };
    auto int32 = [&](const char* key, Shared<int32_t>& field) {
        return find_into(field, [&](int32_t* v) { return FindInt32(archive, key, v); });
    };
    auto real = [&](const char* key, Shared<float>& field) {
        return find_into(field, [&](float* v) { return FindFloat(archive, key, v); });
    };
    auto int64 = [&](const char* key, Shared<int64_t>& field) {
        return find_into(field, [&](int64_t* v) { return FindInt64(archive, key, v); });
    };
    // A family name too long for its field is cut at a character boundary.
    auto family = [&](const char* key, void (TPrefs::*set)(std::string_view)) {
        std::string text;
        status_t s = FindString(archive, key, &text);
        if (s == platform::kOk) (this->*set)(text);
        return s;
    };
    // A path is empty or absolute; any other text leaves the field as it was.
    auto path = [&](const char* key, void (TPrefs::*set)(std::string_view)) {
        std::string text;
        status_t s = FindString(archive, key, &text);
        if (s != platform::kOk) return s;
        if (!is_empty_or_absolute_path(text)) return platform::kBadValue;
        (this->*set)(text);
        return s;
    };

    status_t s = 0;
    KIVO_PREFS_KEYS(KIVO_FIND_ROW)
    // A period of 0 would make the automatic-save timer fire without pause.
    AutoSaveInterval = std::clamp<int32_t>(AutoSaveInterval, kMinAutoSaveInterval, kMaxAutoSaveInterval);
    return s;
}

// ---- TExitStates

TExitStates::TExitStates()
{
    MainWindowFrame = platform::Rect{5, 24, 500, 300};
    RunWindowFrame = platform::Rect{25, 44, 520, 320};
    // To the right of the run window (640 wide with its screen), so that neither hides the other.
    DebugWindowFrame = platform::Rect{675, 44, 1170, 320};
}

status_t TExitStates::Archive(Message* into, bool) const
{
    if (!into) return platform::kBadValue;
    status_t s = 0;
    KIVO_EXIT_STATE_KEYS(KIVO_ADD_ROW)
    return s;
}

int32_t TExitStates::Unarchive(const Message& archive)
{
    auto boolean = [&](const char* key, platform::CopyableAtomic<bool>& field) {
        return find_into(field, [&](bool* v) { return FindBool(archive, key, v); });
    };
    auto int32 = [&](const char* key, platform::CopyableAtomic<int32_t>& field) {
        return find_into(field, [&](int32_t* v) { return FindInt32(archive, key, v); });
    };
    status_t s = 0;
    KIVO_EXIT_STATE_KEYS(KIVO_FIND_ROW)
    MainWindowFrameSaved = archive.HasField("_WFr");
    RunWindowFrameSaved = archive.HasField("RWFr");
    DebugWindowFrameSaved = archive.HasField("DWFr");
    return s;
}

// ---- TKivoAppPrivacy

TKivoAppPrivacy::TKivoAppPrivacy()
{
    SortedKanaTable.reserve(HALF_KANA_STR.size() / 3);
    for (size_t at = 0; at + 3 <= HALF_KANA_STR.size(); at += 3) SortedKanaTable.push_back(HALF_KANA_STR.substr(at, 3));
    // std::string compares its bytes as unsigned char, which is the order wanted.
    std::sort(SortedKanaTable.begin(), SortedKanaTable.end());
}

// ---- Continuations

int32_t add_next_msg(Message* request, const Message& next, const platform::Handler* target)
{
    if (!request) return 0;
    request->AddMessage("NextMsg", next);
    request->AddMessenger("NextMsgTgt", platform::Messenger(target));
    return 0;
}

void add_next_msg(Message* request, const Message& source)
{
    Message next;
    platform::Messenger target;
    if (source.FindMessage("NextMsg", &next) != platform::kOk) return;
    if (source.FindMessenger("NextMsgTgt", &target) != platform::kOk) return;
    if (!request) return;
    request->AddMessage("NextMsg", next);
    request->AddMessenger("NextMsgTgt", target);
}

bool send_next_msg(const Message& request)
{
    Message next;
    if (request.FindMessage("NextMsg", &next) != platform::kOk) return false;
    platform::Messenger target;
    request.FindMessenger("NextMsgTgt", &target);
    target.SendMessage(next);
    return true;
}
