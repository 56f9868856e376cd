#pragma once
// One run session: what the run window and kivo-headless each hold to run program
// lists, so that a program runs the same way in both. For its whole life it owns the
// emulated machine's devices, the compiled program, the music player, the clock they
// share and the ON TIME$ alarm; from one run to the next it owns the machine.
//
// The run operations (session/RunOperations.h) are done here: the editor's hand-off
// drives them in the run window's session, kivo-headless in its own. PrepareRun takes one run request the way the
// editor does before RunBasic: it ends the previous machine, loads a list the request
// names (or merges it), makes the compiler's copy of the list, compiles it and readies
// a machine. The machine's own run requests (RUN, RUN "file", CHAIN) are kept for the
// holder, which follows them with PrepareRun and RunBasic.
//
// The operations are called from one thread (the holder's); PressFuncKey and the
// alarm may come from others.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ListPrepLimits.h"
#include "foundation/MemoryLimit.h"
#include "session/HostPorts.h"
#include "session/RunAlertSink.h"
#include "session/RunOperations.h"

// The machine's types are only named here: the windows include this header, and they
// reach the machine through the session alone.
class TAlertSink;
class TBasicRsrc;
class TDebugControl;
class TDebugSink;
class TMidCode;
class TMidiFileRecorder;
class TMidiOutput;
class TMidiTee;
class TMmlDefaultPrefs;
class TMmlPlayer;
class TMusicClock;
class TOnTimeAlarm;
class TRecordingRunRequests;
class TSimulatedMusicClock;
class TVMachine;
class TWriteOutTicker;
struct TDeviceHost;
struct TGrphPoint;
struct TRunFontHeight;
struct TScreenRect;
struct TScreenSnapshot;

struct TRunSessionSettings {
    int32_t CompatModePref = 0;  // "CmpM": 0 detect, 2 DISK-BASIC, 3 DOS-BASIC
    int32_t Encoding = 0;        // the default encoding requested lists are read with
    // A clock on which time passes only while every thread of the run waits, starting
    // one second after start-up at `LocalTime` (the local time now when not given),
    // with the music preferences at their defaults.
    bool SimulatedClock = false;
    std::optional<std::tm> LocalTime;
    // Off: every code runs through its plain handler, for comparing runs.
    bool Fusion = true;
    // What a run may keep (and a compiled list may take), in bytes.
    std::size_t MemoryLimit = kDefaultMemoryLimit;
    // The old-listings setting ("OldL"): passed on to the compiler and the machine.
    bool OldListings = false;
    // Where LPRINT and LLIST write their text file, one per run (old listings only);
    // empty: default_printer_folder().
    std::string PrinterFolder;
};

// What became of a run request before its machine could start.
enum class TRunPrepared {
    Ready,          // a machine waits for RunBasic
    LoadFailed,     // the list the request names could not be loaded (alert shown)
    CompileFailed,  // a compile error (alert shown) or a list without a program
    Stopped,        // a Kill or the deadline came while the list was compiled
};

// What became of the holder's own list file (OpenList).
enum class TListOpened {
    Loaded,      // the list is the session's
    Unreadable,  // the file cannot be read
    BadBinSave,  // a binary-saved list the decoder rejected
    NotText,     // a file that is no text (a program, a picture), not taken as a list
    Stopped,     // a Kill or the deadline came while it was read (the screen shows the break)
    TooLarge,    // it would not fit the memory budget (alert shown)
};

// How a run ended.
struct TRunEnd {
    bool TimedOut = false;
    int32_t ExitValue = 0;  // the machine's: 0 a normal end, else a run-time error or stop
};

class TRunSession : public TRunOperations {
public:
    // `host`: the holder's screen, lamps, glyphs and keyboard; the ON TIME$ timer is
    // the session's own. `alerts` receives compile and run-time errors and the
    // session's own alerts.
    TRunSession(const TDeviceHost& host, TAlertSink* alerts, const TRunSessionSettings& settings);
    // The same for a window, which gives the host interfaces it implements.
    TRunSession(const TRunWindowHost& host, TAlertSink* alerts, const TRunSessionSettings& settings);
    ~TRunSession();

    TRunSession(const TRunSession&) = delete;
    TRunSession& operator=(const TRunSession&) = delete;

    // Starts the music player on a simulated clock, which must take part in time from
    // the first moment (nothing to do on the real clock). False with `error` set when
    // it did not start.
    bool Start(std::string& error);

    // --- the run view's operations ---
    // Compiles the compiler's copy of a list; false on a compile error, when the list
    // holds no program, or when a Kill (the killed flag) or the deadline came first:
    // CompileStopped() then tells, and the screen shows the break.
    bool CompileBasic(const std::string& source) override;
    void NoteMergedFrom(int32_t line) override { mMergedFrom = line; }
    bool CompileStopped() const { return mCompileStopped; }
    std::string RunNote() const override { return mRunNote; }
    int32_t CompileErrorLine() const override { return mCompileErrorLine; }
    // The alerts of the next runs are unbidden: the user did not start them.
    void SetUnbiddenRun(bool unbidden) override { mRunAlerts.SetUnbidden(unbidden); }
    // From now on a compile stops at `deadline` (the holder's time-out, which covers
    // every run it prepares); a run is stopped there by WaitForRun.
    void SetDeadline(std::chrono::steady_clock::time_point deadline) { mDeadline = deadline; }
    // Forgets the compiled program and asks for a redraw of the whole screen.
    bool ClearBasic() override;
    // Makes the machine of the next run, suspended; the alarm of the run before is
    // forgotten and the key buffer emptied. The caller ends any machine first. The
    // machine's run requests go to `runTarget`, or are kept for TakeRunRequests.
    bool ReadyBasic(TRunRequestSink* runTarget = nullptr) override;
    // Called at the end of each ReadyBasic, on the caller's thread (the run window
    // shows the new run's mode and speed control).
    void SetReadyListener(std::function<void()> listener) { mReadyListener = std::move(listener); }
    // Sets the start position from the request's LineNum or Label and starts the
    // machine. False, after an alert and with the machine left suspended, when the
    // program has no such line or label. A STOP key pressed while no program could
    // take it stops this run as Break at its start.
    bool RunBasic(const TRunRequest& request) override;
    // Ends and deletes the machine (null: the current one; another machine: nothing),
    // waiting until its thread has ended; a killed machine still ending is waited for too.
    bool QuitBasic(const TVMachine* machine = nullptr) override;
    // Sets the killed flag and stops the machine without waiting for it: the machine
    // finishes its statement and ends on its own thread. It shares the compiled program
    // and the devices, so the next run waits for it before anything else (QuitBasic).
    bool KillBasic() override;
    // The same stop for a holder whose own thread waits in WaitForRun (any thread; a
    // stop signal's): the killed flag is set and the machine told to end as KillBasic
    // tells it, but it stays the session's, so the holder's wait returns and the
    // holder quits it as after any run.
    void StopRun();
    // True while a killed machine is still finishing its statement: an operation now
    // would wait for it (the holder may wait on its own terms instead).
    bool Ending() const override;
    TVMachine* VMachine() const override;
    // The printer file of the last run readied under the old-listings setting (it exists
    // once the run has printed), or empty. Any thread.
    std::string PrinterFile() const;
    // Where debugged runs report (the debug view): with "UDbg" set, ReadyBasic then
    // makes a debugging machine. Null: no run is debugged.
    void SetDebugSink(TDebugSink* sink) { mDebugSink = sink; }
    TMidCode& MidCode() { return *mMidCode; }
    int32_t CompatMode() const { return mCompatMode; }
    // The old-listings setting for the runs prepared from now on.
    void SetOldListings(bool on) { mSettings.OldListings = on; }
    bool OldListings() const { return mSettings.OldListings; }
    // The printer folder for the runs readied from now on (empty: the default one).
    void SetPrinterFolder(std::string folder) { mSettings.PrinterFolder = std::move(folder); }
    const std::string& PrinterFolder() const { return mSettings.PrinterFolder; }

    // --- the editor's side ---
    // Reads the list file at `path` as the editor opens one, with the session's
    // encoding, and makes it the list; the reading and its conversion stop and are
    // charged as the compile is. `note` gets the note of the conversion; `refusal`, when
    // the file is not taken, the alert that says why, as the window shows it.
    TListOpened OpenList(const std::string& path, std::string* note = nullptr, std::string* refusal = nullptr);
    const std::string& List() const { return mList; }
    void SetList(std::string text) { mList = std::move(text); }
    // One run request up to a machine ready to run: QuitBasic, ClearBasic, the killed
    // flag cleared, a list the request names loaded or merged (drive 1 following an
    // opened list), the compiler's copy made and compiled, ReadyBasic. `note` gets the
    // status-bar note of a load. The load and the copy ask the compile's stop check
    // and are held within the same budget: a stop there ends as Stopped, a list too
    // large as CompileFailed with the compile's memory error.
    TRunPrepared PrepareRun(const TRunRequest& request, std::string* note = nullptr);
    // The run requests the machines sent since the last call, in order.
    std::vector<TRunRequest> TakeRunRequests();

    // --- for holders ---
    // Waits until the machine's thread ends; at `deadline` the run is stopped as a Kill
    // stops it and counts as timed out.
    TRunEnd WaitForRun(std::chrono::steady_clock::time_point deadline);
    // Presses function key n in the running machine, or only types its string when
    // there is none (the run window's F1 to F10).
    void PressFuncKey(int n);
    // The STOP key (the run window's Ctrl+C; any thread). A running program that traps
    // STOP takes it; otherwise the run stops as Break. A program that runs itself
    // (RUN, CHAIN, the repeated run) may already have asked for its next run, or be
    // between two runs: the key is kept for the next run that starts, so that the
    // chain ends with Break whichever run it lands in.
    void PressStopKey();
    // Drops a kept STOP key: the user starts a run of their own.
    void ForgetStopKey() override;
    void ShowRunEnd() override;
    // The HELP key (the run window's Ctrl+D): the running machine's HELP trap.
    void PressHelpKey();
    // The run window's mouse, in screen dots: buttons (bit 0 left, bit 1 right)
    // pressed or released at `where`, and moves. Nothing without a machine.
    void PressMouseButtons(int32_t buttons, TGrphPoint where);
    void ReleaseMouseButtons(int32_t buttons, TGrphPoint where);
    void MoveMouse(TGrphPoint where);
    // Turns the pacing of the running machine on or off (the preference "USpC").
    void SetSpeedControl(bool on);
    // True when there is no machine or its thread has ended.
    bool MachineEnded() const;
    // A Kill or the deadline, and the run's memory limit.
    TListPrepLimits PrepLimits() const override;
    // Calls `use` with the current machine, under the machine lock, when there is one
    // (any thread).
    void WithMachine(const std::function<void(TVMachine&)>& use);
    // Calls `use` with the current machine's debugging side, under the machine lock,
    // when the current machine is the debugging machine of run `run` (any thread).
    void WithDebugger(int64_t run, const std::function<void(TDebugControl&)>& use);
    // After the last run: ends the machine and the alarm and lets queued music play
    // out (on a simulated clock at once, within `left`). False when it did not.
    bool FinishRuns(std::chrono::milliseconds left);

    // --- the run window's side (RunSessionWindow.cpp) ---
    // The windows reach the emulated machine's devices only through these.
    // Bytes typed on the run window's keyboard, into the key buffer (any thread).
    void TypeKeys(const std::string& bytes);
    // A control code typed on the run window's keyboard (Ctrl with a letter), as the
    // program reads it (any thread).
    void TypeControlCode(char code);
    // The number of drives (the devices' TDriveFolders::COUNT).
    static constexpr int DRIVE_COUNT = 14;
    // Drive folder `index` (0 to DRIVE_COUNT - 1): empty when none is set.
    // SetDriveFolder and EjectDriveFolder are false for a drive that does not exist.
    std::string DriveFolder(int index) const;
    bool SetDriveFolder(int index, const std::string& folder);
    bool EjectDriveFolder(int index);
    // How the user gives BASIC drive `drive` (from 1) a folder, in the window's words:
    // the error of an offline drive says it.
    void SetDriveFolderHint(std::function<std::string(int32_t drive)> hint);
    // The boot banner, printed at the cursor of a fresh screen (session/BootBanner.h).
    void ShowBootBanner(const std::string& appName, const std::string& version, int64_t freeKBytes);
    // The text's line height changed: the devices lay text out anew and the whole screen
    // is asked to be redrawn.
    void SetFontHeight(const TRunFontHeight& height);
    void RedrawWholeScreen();
    // The area to redraw since the last call, taken under the screen's lock. The cell at
    // `cursorDrawnAt` (-1: none), where the back buffer still shows the cursor's block,
    // and the cursor's own cell (both halves of a two-column character) are in it.
    TScreenRect TakeScreenChanges(int cursorDrawnAt);
    // What redrawing `area` needs; the whole screen; a graphics page's colours
    // (session/RunScreen.h).
    TScreenSnapshot SnapshotScreen(const TScreenRect& area) const;
    TScreenSnapshot WholeScreen() const;
    std::vector<uint32_t> GraphicsPagePixels(int page) const;
    // Flips the cursor's blink; true when the cursor is shown.
    bool BlinkCursor();

    // The devices themselves, for kivo-headless and the tests; the windows use the
    // methods above.
    TBasicRsrc& Rsrc() { return mRsrc; }
    // The output the music plays through, borrowed until the player stops or is given
    // another; null plays to nowhere. The music also goes to the MIDI file recorder.
    void PlayMusicThrough(TMidiOutput* output);
    // Records what the player sends to a Standard MIDI File: from `origin` on (a time of
    // Clock()), or from the next note. Starting again drops the recording in progress.
    void StartMusicRecording(std::optional<int64_t> origin = std::nullopt);
    bool MusicRecording() const;
    // The recording has its origin, or its first note came.
    bool MusicRecordingBegun() const;
    // Ends the recording: the bytes of the MIDI file.
    std::string FinishMusicRecording();
    // The clock of the machine, the player and the alarm.
    const TMusicClock& Clock() const;
    // The same clock when it simulates time, else null (for threads that take part).
    TSimulatedMusicClock* Simulated() const { return mSimulated.get(); }

private:
    void RaiseOnTime();
    // The ticker's request to the running machine; false when none runs.
    bool AskWriteOut();
    // A Kill, or the deadline passed.
    bool StopAsked() const;
    // Where the runs' alerts go: the sink given, bidden or unbidden; null for none.
    TAlertSink* Alerts() { return mAlerts != nullptr ? &mRunAlerts : nullptr; }
    // The screen of a run stopped before its first line.
    void ShowBreak();
    // A machine that has ended and left its "Ok" (TVMachine::TakeHeldEnd) owes it.
    void NoteEnd(TVMachine& machine);
    // Takes the machine from the session and asks it to stop (null: the current one;
    // another machine: none is taken).
    std::unique_ptr<TVMachine> StopMachine(const TVMachine* which);
    // Tells the machine to end, waking it from a wait for a key, without waiting for it.
    void TellToEnd(TVMachine& machine);
    // Waits until a killed machine has ended, and deletes it.
    void FinishEnding();

    TRunSessionSettings mSettings;
    // The note of the statements the program last compiled uses and that do nothing.
    std::string mRunNote;
    // Where the merged lines begin in the next compile's copy, after a CHAIN MERGE.
    std::optional<int32_t> mMergedFrom;
    bool mEndOwed = false;     // ShowRunEnd prints the "Ok" of a machine that has ended
    std::string mPrinterFile;  // the last run's printer file (old listings), under mMachineLock
    std::function<void()> mReadyListener;
    TAlertSink* mAlerts;
    TRunAlertSink mRunAlerts{mAlerts};
    int32_t mCompileErrorLine = -1;
    TDebugSink* mDebugSink = nullptr;
    std::unique_ptr<TSimulatedMusicClock> mSimulated;
    // The devices and the music, kept where this header need not know them
    // (RunSessionDevices.h); the references name each part.
    struct TDevices;
    std::unique_ptr<TDevices> mDevices;
    TBasicRsrc& mRsrc;
    TMmlDefaultPrefs& mDefaultPrefs;
    TMidiFileRecorder& mMusicFile;
    TMidiTee& mMusicTee;
    TMmlPlayer& mPlayer;
    TRecordingRunRequests& mRunRequests;
    std::unique_ptr<TMidCode> mMidCode;
    size_t mRequestsTaken = 0;
    std::unique_ptr<TOnTimeAlarm> mAlarm;
    std::string mList;
    int32_t mCompatMode = 2;
    bool mMachineCounted = false;  // the machine's place among the simulated clock's participants
    std::optional<std::chrono::steady_clock::time_point> mDeadline;
    bool mCompileStopped = false;

    // The machine pointer is read by other threads (the alarm, key presses), so it is
    // replaced only under this lock; the machine is ended outside it.
    mutable std::mutex mMachineLock;
    std::unique_ptr<TVMachine> mMachine;
    // The killed machine until the next operation waits for it (the holder's thread only).
    std::unique_ptr<TVMachine> mEnding;
    // A STOP key that no program took, kept for the next run that starts.
    std::atomic<bool> mStopKept{false};
    // Asks the running machine to write out its files' kept bytes (AskWriteOut); it
    // goes before the machine it asks.
    std::unique_ptr<TWriteOutTicker> mWriteOutTicker;
};
