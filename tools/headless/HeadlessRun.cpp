#include "tools/headless/HeadlessRun.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <unistd.h>

#include "foundation/AlertSink.h"
#include "foundation/Common.h"
#include "foundation/PrinterFolder.h"
#include "machine/devices/BasicRsrc.h"
#include "machine/devices/ScreenText.h"
#include "machine/host/HeadlessHost.h"
#include "machine/music/MidiRecorder.h"
#include "machine/music/SimulatedMusicClock.h"
#include "machine/screen/FrameGlyphs.h"
#include "platform/Locale.h"
#include "platform/SettingsFolder.h"
#include "session/RunSession.h"
#include "tools/headless/HeadlessStdinTypist.h"
#include "tools/headless/HeadlessStopSignals.h"
#include "tools/headless/HeadlessTextStream.h"
#include "tools/headless/HeadlessTypist.h"
#include "tools/pngwriter/PngWriter.h"

namespace {

namespace fs = std::filesystem;

// Every alert goes to the error stream as it is shown, without waiting for anyone.
class TStreamAlertSink : public TAlertSink {
public:
    explicit TStreamAlertSink(std::ostream& err) : mErr(err) {}
    void ShowAlert(const std::string& text) override
    {
        std::lock_guard<std::mutex> lock(mLock);
        mErr << text;
        if (text.empty() || text.back() != '\n') mErr << '\n';
        mErr.flush();
        ++mCount;
    }
    size_t Count() const
    {
        std::lock_guard<std::mutex> lock(mLock);
        return mCount;
    }

private:
    mutable std::mutex mLock;
    std::ostream& mErr;
    size_t mCount = 0;
};

// An empty folder of its own for drive 1 when none is given; removed at the end.
class TTemporaryFolder {
public:
    bool Create(std::string& error)
    {
        std::string pattern = (fs::temp_directory_path() / "kivo-headless-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            error = "cannot create a temporary drive folder";
            return false;
        }
        mPath = pattern;
        return true;
    }
    ~TTemporaryFolder()
    {
        std::error_code ignored;
        if (!mPath.empty()) fs::remove_all(mPath, ignored);
    }
    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
};

// The displayed graphics page, as the screen shows it behind the text, as a PNG file.
bool write_page_png(const std::string& path, const TBasicRsrc& rsrc, std::ostream& err)
{
    // ComposeGraphics writes every word.
    const auto words = std::make_unique_for_overwrite<uint32_t[]>(static_cast<size_t>(TBasicRsrc::SCREEN_WIDTH) *
                                                                  TBasicRsrc::SCREEN_HEIGHT);
    rsrc.ComposeGraphics(words.get());
    std::string error;
    if (!write_png_rgb(path, words.get(), TBasicRsrc::SCREEN_WIDTH, TBasicRsrc::SCREEN_HEIGHT, TBasicRsrc::SCREEN_WIDTH,
                       &error)) {
        err << "kivo-headless: cannot write the page " << path << ": " << error << '\n';
        return false;
    }
    return true;
}

bool write_midi_log(const std::string& path, const TMidiRecorder& recorder, std::ostream& err)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const TMidiEvent& event : recorder.Events()) out << FormatMidiEvent(event) << '\n';
    out.flush();
    if (!out) {
        err << "kivo-headless: cannot write the MIDI log " << path << '\n';
        return false;
    }
    return true;
}

bool write_midi_file(const std::string& path, const std::string& bytes, std::ostream& err)
{
    if (platform::write_file_atomically(path, bytes) != platform::kOk) {
        err << "kivo-headless: cannot write the MIDI file " << path << '\n';
        return false;
    }
    return true;
}

// One run request as a line of the error stream: its fields, a host path inside a
// drive folder written with the drive's prefix ("2:PROG.BAS").
std::string describe_run_request(const TRunRequest& request, const std::map<int, std::string>& drives)
{
    std::string text = "kivo-headless: run request";
    if (request.LineNum) text += " LineNum=" + std::to_string(*request.LineNum);
    if (request.Label) text += " Label=" + *request.Label;
    if (request.FileName) {
        std::string name = *request.FileName;
        for (const auto& [number, folder] : drives) {
            const std::string prefix = fs::absolute(folder).string() + "/";
            if (name.rfind(prefix, 0) == 0) {
                name = std::to_string(number) + ":" + name.substr(prefix.size());
                break;
            }
        }
        text += " FileName=" + name;
    }
    if (request.Merge) text += " Merge=true";
    if (request.ROpt) text += " ROpt=true";
    if (request.NotFore) text += " NotFore=true";
    return text;
}

// How often a run's screen is looked at in a pipe: a fifth of the time it must stand
// still, so that it goes out soon after.
constexpr std::chrono::milliseconds WATCH_EVERY = THeadlessTextStream::STILL_FOR / 5;

// The end of a run, for the threads that work beside it: each sleeps until its next
// look or the end, whichever comes first, so that none of them outlasts the run.
class TRunEndFlag {
public:
    void Set()
    {
        {
            std::lock_guard<std::mutex> lock(mLock);
            mEnded = true;
        }
        mSignal.notify_all();
    }
    bool IsSet() const
    {
        std::lock_guard<std::mutex> lock(mLock);
        return mEnded;
    }
    // Sleeps for `time` or until the end; true once the end has come.
    bool SleepFor(std::chrono::milliseconds time)
    {
        std::unique_lock<std::mutex> lock(mLock);
        return mSignal.wait_for(lock, time, [this] { return mEnded; });
    }

private:
    mutable std::mutex mLock;
    std::condition_variable mSignal;
    bool mEnded = false;
};

void watch_screen(const TBasicRsrc& rsrc, THeadlessTextStream& stream, TRunEndFlag& ended)
{
    while (!ended.SleepFor(WATCH_EVERY)) {
        std::lock_guard<std::recursive_mutex> screen(rsrc.ScrLock);
        stream.ShowWhenStill(rsrc, std::chrono::steady_clock::now());
    }
}

}  // namespace

int run_headless(const THeadlessOptions& options, std::ostream& out, std::ostream& err, THeadlessStopSignals* signals)
{
    // One time-out for the whole chain of runs, so that a list that runs itself again
    // ends too. It covers reading the list, and the compiles and the preparations of
    // the runs.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(options.TimeoutSeconds));
    std::map<int, std::string> drives = options.Drives;
    for (const auto& [number, folder] : drives) {
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) {
            err << "kivo-headless: drive " << number << ": not a folder: " << folder << '\n';
            return HEADLESS_BAD_ARGUMENTS;
        }
    }
    TTemporaryFolder drive1;
    if (drives.count(1) == 0) {
        std::string error;
        if (!drive1.Create(error)) {
            err << "kivo-headless: " << error << '\n';
            return HEADLESS_BAD_ARGUMENTS;
        }
        drives[1] = drive1.Path();
    }

    THeadlessScreenUpdates screenUpdates;
    THeadlessDriveLamps lamps;
    TFrameGlyphs glyphs;  // no screen font here
    TDeviceHost host;
    host.Screen = &screenUpdates;
    host.Lamps = &lamps;
    host.Glyphs = &glyphs;
    TStreamAlertSink alerts(err);
    THeadlessTextStream stream(out);
    if (options.Pipe) host.TextStream = &stream;
    // Standard input types for the program in a pipe, unless keys were given.
    std::optional<THeadlessStdinTypist> stdinTypist;
    if (options.Pipe && !options.KeysGiven && !::isatty(STDIN_FILENO)) stdinTypist.emplace(STDIN_FILENO);
    // Made once the session's clock exists, and gone only after the session's player.
    std::optional<TMidiRecorder> midi;
    TRunSessionSettings settings;
    settings.CompatModePref = options.CompatModePref;
    settings.Encoding = options.Encoding;
    settings.SimulatedClock = options.SimulatedClock;
    settings.LocalTime = options.LocalTime;
    settings.Fusion = options.Fusion;
    settings.OldListings = options.OldListings;
    settings.PrinterFolder = options.PrinterFolder ? *options.PrinterFolder : default_printer_folder();
    if (options.MemoryLimit) settings.MemoryLimit = *options.MemoryLimit;
    TRunSession session(host, &alerts, settings);
    TBasicRsrc& rsrc = session.Rsrc();
    rsrc.DrvFolders.SetHowToSet(
        [](int32_t drive) { return "give it one with --drive " + std::to_string(drive) + "=DIR"; });
    for (const auto& [number, folder] : drives) {
        if (!rsrc.DrvFolders.Set(number - 1, fs::absolute(folder).string())) {
            err << "kivo-headless: drive " << number << ": cannot use " << folder << '\n';
            return HEADLESS_BAD_ARGUMENTS;
        }
    }
    session.SetDeadline(deadline);
    // A stop signal stops the run as the run window's Kill does; the session is there
    // until the guard lets go of it.
    const auto stopped = [signals] { return signals != nullptr && signals->Caught() != 0; };
    if (signals != nullptr) signals->OnSignal([&session] { session.StopRun(); });
    const std::unique_ptr<THeadlessStopSignals, void (*)(THeadlessStopSignals*)> forget(signals,
                                                                                        [](THeadlessStopSignals* held) {
                                                                                            if (held != nullptr)
                                                                                                held->OnSignal({});
                                                                                        });
    // The list as the editor would hold it after opening the file.
    int result = HEADLESS_ENDED;
    {
        std::string note;
        std::string refusal;
        switch (session.OpenList(options.ListPath, &note, &refusal)) {
        case TListOpened::Loaded: break;
        case TListOpened::Unreadable:
        case TListOpened::BadBinSave:
        case TListOpened::NotText: err << "kivo-headless: " << refusal << '\n'; return HEADLESS_BAD_ARGUMENTS;
        case TListOpened::Stopped: result = HEADLESS_TIMEOUT; break;
        case TListOpened::TooLarge: result = HEADLESS_COMPILE_ERROR; break;
        }
        if (!note.empty()) err << "kivo-headless: " << note << '\n';
    }
    midi.emplace(session.Simulated());
    session.PlayMusicThrough(&*midi);
    // The file's time starts with the run.
    if (options.MidiFile) session.StartMusicRecording(session.Clock().NowMicros());
    if (std::string error; !session.Start(error)) {
        err << "kivo-headless: " << error << '\n';
        return HEADLESS_BAD_ARGUMENTS;
    }

    TRunRequest request;  // the first run starts at the list's first line
    for (bool firstRun = true; result == HEADLESS_ENDED; firstRun = false) {
        std::string note;
        const size_t alertsBefore = alerts.Count();
        const TRunPrepared prepared = session.PrepareRun(request, &note);
        if (!note.empty()) err << "kivo-headless: " << note << '\n';
        if (prepared == TRunPrepared::CompileFailed) {
            // An empty list compiles without an error but gives no program to run: the
            // one named here, or the one a RUN "file" or CHAIN loaded.
            if (alerts.Count() == alertsBefore)
                err << "kivo-headless: " << request.FileName.value_or(options.ListPath)
                    << ": the list holds no program\n";
            result = HEADLESS_COMPILE_ERROR;
            break;
        }
        if (prepared == TRunPrepared::Stopped) {
            // The time-out came while the list was compiled.
            result = HEADLESS_TIMEOUT;
            break;
        }
        if (prepared == TRunPrepared::Ready) {
            if (const std::string idle = session.RunNote(); !idle.empty()) err << "kivo-headless: " << idle << '\n';
        }
        if (prepared == TRunPrepared::LoadFailed) {
            // The program asked for a list that cannot be had: its run failed.
            result = HEADLESS_RUNTIME_ERROR;
            break;
        }
        // The keys of --keys, typed once the first run has started. Those it leaves
        // unread go with the key buffer, which is emptied before every later run as
        // the run window empties it.
        THeadlessTypist typist(firstRun ? options.Keys : std::string(), [&session](int n) { session.PressFuncKey(n); });
        typist.Begin(session.Clock(), session.Simulated());
        // On the simulated clock the keys of the first moment are in the buffer before
        // the machine starts: else a machine that asks for a key before the typing
        // thread has run would wait a poll for it, or not, as the threads happen to run.
        if (session.Simulated() != nullptr) typist.TypeInto(rsrc);
        // A signal taken before the machine was made finds none to stop.
        if (stopped()) break;
        if (!session.RunBasic(request)) {
            result = HEADLESS_RUNTIME_ERROR;
            break;
        }
        TRunEndFlag ended;
        std::thread typing([&] {
            const auto runEnded = [&ended] { return ended.IsSet(); };
            typist.Run(rsrc, runEnded);
            if (stdinTypist) stdinTypist->Run(rsrc, runEnded);
        });
        // In a pipe the screen is looked at while the run goes on, so that a prompt or
        // a progress line goes out once the screen stands still.
        std::optional<std::thread> watching;
        if (options.Pipe) watching.emplace([&] { watch_screen(rsrc, stream, ended); });
        const TRunEnd end = session.WaitForRun(deadline);
        ended.Set();
        typist.Wake();
        if (stdinTypist) stdinTypist->Wake();
        typing.join();
        if (watching) watching->join();
        if (end.TimedOut)
            result = HEADLESS_TIMEOUT;
        else
            result = end.ExitValue == 0 ? HEADLESS_ENDED : HEADLESS_RUNTIME_ERROR;

        // The run's requests are reported; after a normal end the first is followed
        // as the editor follows it.
        std::optional<TRunRequest> next;
        for (const TRunRequest& made : session.TakeRunRequests()) {
            err << describe_run_request(made, drives) << '\n';
            if (!next) next = made;
        }
        if (result != HEADLESS_ENDED || !next || stopped()) break;
        request = *next;
        if (request.FileName && !request.Merge) drives[1] = fs::path(*request.FileName).parent_path().string();
    }
    // A run that named a list shows its "Ok" only when the chain ends with it: the
    // list could not be read or compiled.
    session.ShowRunEnd();
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (!session.FinishRuns(result == HEADLESS_TIMEOUT || stopped() ? std::chrono::milliseconds(0) : left) &&
        result != HEADLESS_TIMEOUT) {
        err << "kivo-headless: the music did not play out within the time-out\n";
        result = HEADLESS_TIMEOUT;
    }

    if (options.Pipe)
        stream.Finish(rsrc);
    else
        out << shown_screen_text(rsrc);
    if (options.PagePng && !write_page_png(*options.PagePng, rsrc, err) && result == HEADLESS_ENDED)
        result = HEADLESS_BAD_ARGUMENTS;
    if (options.MidiLog && !write_midi_log(*options.MidiLog, *midi, err) && result == HEADLESS_ENDED)
        result = HEADLESS_BAD_ARGUMENTS;
    if (options.MidiFile && !write_midi_file(*options.MidiFile, session.FinishMusicRecording(), err) &&
        result == HEADLESS_ENDED)
        result = HEADLESS_BAD_ARGUMENTS;
    return result;
}
