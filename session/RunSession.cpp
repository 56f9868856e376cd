#include "session/RunSession.h"

#include <condition_variable>
#include <optional>
#include <thread>

#include "debugger/Debugger.h"
#include "document/ListFileReader.h"
#include "foundation/AlertSink.h"
#include "foundation/Common.h"
#include "foundation/PrinterFolder.h"
#include "language/Compiler.h"
#include "language/DefTypeNote.h"
#include "language/MidCode.h"
#include "machine/music/MusicClock.h"
#include "machine/music/SimulatedMusicClock.h"
#include "machine/printer/PrinterFile.h"
#include "machine/text/Pc98Text.h"
#include "machine/vm/RandomNumbers.h"
#include "machine/vm/RuntimeErrorKeys.h"
#include "machine/vm/VMachine.h"
#include "platform/Locale.h"
#include "session/FormatSource.h"
#include "session/LineOrder.h"
#include "session/OnTimeAlarm.h"
#include "session/Pc98CodesNote.h"
#include "session/RequestedList.h"
#include "session/RunListCodes.h"
#include "session/RunSessionDevices.h"
#include "session/UnnumberedRemarks.h"
#include "session/UsingNote.h"
#include "session/WriteOutTicker.h"

namespace {

const platform::CatalogueText kSessionTexts[] = {
    {"@Err_Cannot_Use_Drive_Folder %FullPathName%@", "The folder %FullPathName% cannot be used as drive 1."},
};

// Where the simulated clock starts: one second after start-up, so that no stamp of a
// MIDI log is 0, which a MIDI output reads as "at once".
constexpr int64_t SIMULATED_START = 1000000;

// How long the music player may take to start on a simulated clock.
constexpr std::chrono::seconds PLAYER_START_LIMIT{10};

std::tm local_time_now()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// The note before the run, of its entries that have something to say.
std::string joined_notes(const std::string& first, const std::string& second)
{
    if (first.empty()) return second;
    if (second.empty()) return first;
    return first + ". " + second;
}

std::unique_ptr<TSimulatedMusicClock> make_clock(const TRunSessionSettings& settings)
{
    if (!settings.SimulatedClock) return nullptr;
    return std::make_unique<TSimulatedMusicClock>(SIMULATED_START, settings.LocalTime.value_or(local_time_now()));
}

}  // namespace

TRunSession::TRunSession(const TDeviceHost& host, TAlertSink* alerts, const TRunSessionSettings& settings)
    : mSettings(settings), mAlerts(alerts), mSimulated(make_clock(settings)),
      mDevices(std::make_unique<TDevices>(mSimulated.get())), mRsrc(mDevices->Rsrc),
      mDefaultPrefs(mDevices->DefaultPrefs), mMusicFile(mDevices->MusicFile), mMusicTee(mDevices->MusicTee),
      mPlayer(mDevices->Player), mRunRequests(mDevices->RunRequests), mMidCode(std::make_unique<TMidCode>()),
      mCompatMode(settings.CompatModePref == 2 || settings.CompatModePref == 3 ? settings.CompatModePref : 2)
{
    static const bool registered = (platform::add_catalogue_texts(kSessionTexts), true);
    (void)registered;
    mAlarm = std::make_unique<TOnTimeAlarm>(Clock(), mSimulated.get(), [this] { RaiseOnTime(); });
    mWriteOutTicker = std::make_unique<TWriteOutTicker>([this] { return AskWriteOut(); });
    // The music always goes through the tee, so a recording can start at any time.
    mPlayer.SetProducer(&mMusicTee);
    TDeviceHost own = host;
    own.OnTime = mAlarm.get();
    mRsrc.SetOwner(own);
}

TRunSession::TRunSession(const TRunWindowHost& host, TAlertSink* alerts, const TRunSessionSettings& settings)
    : TRunSession(TDeviceHost{}, alerts, settings)
{
    TDeviceHost own = mRsrc.Owner();
    own.Screen = host.Screen;
    own.Glyphs = host.Glyphs;
    own.Keyboard = host.Keyboard;
    if (host.Lamps) {
        mDevices->Lamps = std::make_unique<TRunLampRelay>(host.Lamps);
        own.Lamps = mDevices->Lamps.get();
    }
    mRsrc.SetOwner(own);
}

TRunSession::~TRunSession()
{
    mWriteOutTicker->Stop();
    FinishRuns(std::chrono::milliseconds(0));
}

const TMusicClock& TRunSession::Clock() const
{
    if (mSimulated) return *mSimulated;
    return TSystemMusicClock::Instance();
}

bool TRunSession::Start(std::string& error)
{
    if (!mSimulated) return true;
    // On the simulated clock the machine, the player and the MIDI log share one time
    // line. The player's thread is started at once and waits for music, so that it
    // takes part from the first moment.
    mPlayer.SetPrefs(&mDefaultPrefs);
    mSimulated->AddParticipant();
    mPlayer.Resume();
    // Its first passes must be over before a program runs: a pass alongside the
    // machine would send music half compiled or raise the music interrupt early.
    if (!mPlayer.WaitUntilIdle(PLAYER_START_LIMIT)) {
        error = "the music player did not start";
        return false;
    }
    // The other participant is the machine of each run. It stays counted between runs,
    // so that time stands still while the next list is loaded and compiled.
    mSimulated->AddParticipant();
    mMachineCounted = true;
    return true;
}

bool TRunSession::CompileBasic(const std::string& source)
{
    FinishEnding();
    TCompiler compiler(mMidCode.get(), Alerts(), mSettings.CompatModePref);
    compiler.SetOldListings(mSettings.OldListings);
    // The run takes its tables of the code from the same budget as the program.
    compiler.SetMemoryLimit(mSettings.MemoryLimit, &TVMachine::RunTableBytes);
    // A Kill or the holder's deadline ends a long compile as it ends a run.
    compiler.SetStopCheck([this] { return StopAsked(); });
    int32_t mode = mCompatMode;
    // Under the old-listings setting a list out of order runs as the PC-98 kept it.
    const TLineOrderFindings order = check_line_order(source);
    std::optional<TOrderedLines> ordered;
    if (mSettings.OldListings && order.Any()) ordered = order_lines_by_number(source);
    // After a CHAIN MERGE under the setting the note looks at the list and the merged
    // lines apart: a merged line that replaces one of the list is what the merge is for.
    // (Without the setting both lines run, and the note says so.)
    const TLineOrderFindings noted =
        mMergedFrom && mSettings.OldListings ? merged_line_order(source, *mMergedFrom) : order;
    mMergedFrom.reset();
    // Under the setting a remark on a line without a number is passed over.
    std::vector<std::string> remarks;
    if (mSettings.OldListings) {
        TOrderedLines kept = without_unnumbered_remarks(ordered ? ordered->Text : source, &remarks);
        if (!remarks.empty()) {
            if (ordered) {
                for (int32_t& line : kept.SourceLine) line = ordered->SourceLine[static_cast<size_t>(line)];
            }
            ordered = std::move(kept);
        }
    }
    const bool compiled = compiler.Compile(ordered ? ordered->Text.c_str() : source.c_str(), &mode);
    mRunNote = compiled ? joined_notes(line_order_note(noted, mSettings.OldListings),
                                       idle_note(compiler.IdleUses(), mSettings.OldListings))
                        : std::string();
    if (compiled) mRunNote = joined_notes(unnumbered_remarks_note(remarks), mRunNote);
    if (compiled) mRunNote = with_using_note(mRunNote, compiler.UsingFormats(), mSettings.OldListings);
    if (compiled) mRunNote = joined_notes(mRunNote, joined_keyword_note(compiler.JoinedKeywordUses()));
    if (compiled) mRunNote = joined_notes(mRunNote, whole_name_note(compiler.WholeNameUses()));
    if (compiled) mRunNote = joined_notes(mRunNote, crunched_reading_note(compiler.CrunchedReadings()));
    if (compiled) mRunNote = joined_notes(mRunNote, two_way_note(compiler.TwoWayReadings()));
    if (compiled) mRunNote = joined_notes(mRunNote, def_type_note(compiler.RetypingDefs()));
    if (compiled) mRunNote = joined_notes(failed_lines::Note(compiler.FailedLines()), mRunNote);
    if (compiled && mSettings.OldListings)
        mRunNote = joined_notes(mRunNote, pc98_codes_note(source, mode == TCompiler::COMPAT_DISK_BASIC));
    mCompatMode = mode;
    mCompileErrorLine = compiler.LastErrorLine();
    // The line in error is the list's line, wherever ordering moved it.
    if (ordered && mCompileErrorLine >= 0 && static_cast<size_t>(mCompileErrorLine) < ordered->SourceLine.size())
        mCompileErrorLine = ordered->SourceLine[static_cast<size_t>(mCompileErrorLine)];
    mCompileStopped = compiler.Stopped();
    if (mCompileStopped) ShowBreak();
    return compiled;
}

std::string TRunSession::PrinterFile() const
{
    std::lock_guard<std::mutex> lock(mMachineLock);
    return mPrinterFile;
}

bool TRunSession::StopAsked() const
{
    return gAppPrivacy.Killed.load() || (mDeadline && std::chrono::steady_clock::now() >= *mDeadline);
}

TListPrepLimits TRunSession::PrepLimits() const
{
    return {[this] { return StopAsked(); }, mSettings.MemoryLimit};
}

void TRunSession::ShowBreak()
{
    // As a run stopped before its first line shows it; its "Ok" is also the one a run
    // that named this list left.
    mEndOwed = false;
    mRsrc.Print(platform::get_string(RTE_STOP_BREAK).c_str());
    mRsrc.ClearToRowEnd();
    mRsrc.DoCRLF();
    mRsrc.ClearToRowEnd();
    mRsrc.Print("Ok");
    mRsrc.DoCRLF();
    mRsrc.UpdateScreen();
}

void TRunSession::NoteEnd(TVMachine& machine)
{
    if (machine.TakeHeldEnd()) mEndOwed = true;
}

void TRunSession::ShowRunEnd()
{
    if (!mEndOwed) return;
    mEndOwed = false;
    mRsrc.Print("Ok");
    mRsrc.DoCRLF();
    mRsrc.UpdateScreen();
}

TListOpened TRunSession::OpenList(const std::string& path, std::string* note, std::string* refusal)
{
    try {
        const TListPrepLimits limits = PrepLimits().Beside(mList.size());
        TListFileRead read = mSettings.OldListings
                                 ? read_list_codes_for_run(path, mSettings.Encoding, limits)
                                 : read_list_file(path, mSettings.Encoding, gPrefs.ConvertPC98Chars.load(), limits);
        if (!read.Loaded) {
            if (refusal != nullptr) *refusal = std::move(read.Alert);
            return read.List.BadBinSave ? TListOpened::BadBinSave : TListOpened::Unreadable;
        }
        // Nobody here can be asked whether to read it as a list anyway: the safe answer.
        if (!read.NotText.empty()) {
            if (refusal != nullptr) *refusal = not_text_reason(path, read.NotText);
            return TListOpened::NotText;
        }
        if (note != nullptr) *note = std::move(read.List.Note);
        mList = std::move(read.List.Text);
        return TListOpened::Loaded;
    } catch (const TListPrepStopped&) {
        ShowBreak();
        return TListOpened::Stopped;
    } catch (const TListPrepTooLarge&) {
        if (Alerts() != nullptr) Alerts()->ShowAlert(list_too_large_alert());
        return TListOpened::TooLarge;
    }
}

bool TRunSession::ClearBasic()
{
    FinishEnding();
    mMidCode = std::make_unique<TMidCode>();
    mRsrc.SetScrModifiedAll2();
    mRsrc.UpdateScreen();
    return true;
}

bool TRunSession::ReadyBasic(TRunRequestSink* runTarget)
{
    FinishEnding();
    // The run before asked for this one through a list file (RUN "file", CHAIN): the
    // next program goes on from there, with no "Ok" between, as on the PC-98.
    mEndOwed = false;
    TRunRequestSink* requests = runTarget != nullptr ? runTarget : &mRunRequests;
    std::unique_ptr<TVMachine> machine;
    if (gExitStates.UseDebugger.load() && mDebugSink != nullptr)
        machine =
            std::make_unique<TDebugger>("Debugger", mMidCode.get(), &mRsrc, &mPlayer, requests, mDebugSink, Alerts());
    else
        machine = std::make_unique<TVMachine>("Virtual Machine", mMidCode.get(), &mRsrc, &mPlayer, requests, Alerts());
    machine->SetRuntimeCompatiMode(mCompatMode);
    machine->SetFusion(mSettings.Fusion);
    machine->SetOldListings(mSettings.OldListings);
    machine->SetMemoryLimit(mSettings.MemoryLimit);
    std::string printerFile;
    if (mSettings.OldListings) {
        // One printer file per run, named when the run is readied.
        const std::string folder = mSettings.PrinterFolder.empty() ? default_printer_folder() : mSettings.PrinterFolder;
        printerFile = printer_file_path(folder);
        machine->SetPrinterFile(printerFile);
    }
    if (mSimulated) machine->SetClock(mSimulated.get());
    mPlayer.SetVMachine(machine.get());
    mAlarm->Clear();
    {
        std::lock_guard<std::mutex> lock(mMachineLock);
        mMachine = std::move(machine);
        mPrinterFile = std::move(printerFile);
    }
    mRsrc.ClearKeyBuf();
    if (mReadyListener) mReadyListener();
    return true;
}

bool TRunSession::RunBasic(const TRunRequest& request)
{
    TVMachine* machine = VMachine();
    if (machine == nullptr || !machine->SetStartPos(request)) return false;
    // Under the old-listings setting every RUN draws the random numbers from their
    // start, as the family does, so that a game run twice deals the same; CHAIN goes on.
    if (request.Carried)
        machine->TakeCarriedVariables(*request.Carried);
    else if (mSettings.OldListings)
        gRandomNumbers.Restart();
    // The program has set no trap yet: the kept key ends the run before its first line.
    if (mStopKept.exchange(false)) machine->PressStopKey();
    machine->Resume();
    mWriteOutTicker->Start();
    return true;
}

std::unique_ptr<TVMachine> TRunSession::StopMachine(const TVMachine* which)
{
    std::unique_ptr<TVMachine> machine;
    {
        std::lock_guard<std::mutex> lock(mMachineLock);
        if (!mMachine || (which != nullptr && which != mMachine.get())) return nullptr;
        machine = std::move(mMachine);
    }
    mPlayer.SetVMachine(nullptr);
    TellToEnd(*machine);
    return machine;
}

void TRunSession::TellToEnd(TVMachine& machine)
{
    machine.Terminate();
    // A machine waiting in INPUT or for a key returns and sees the stop flag.
    mRsrc.PushToKeyBuf("\n", 1);
}

void TRunSession::FinishEnding()
{
    if (!mEnding) return;
    mEnding->Wait(nullptr);
    NoteEnd(*mEnding);
    mEnding.reset();
}

bool TRunSession::QuitBasic(const TVMachine* which)
{
    if (std::unique_ptr<TVMachine> machine = StopMachine(which)) {
        machine->Wait(nullptr);
        NoteEnd(*machine);
    }
    FinishEnding();
    return true;
}

bool TRunSession::KillBasic()
{
    gAppPrivacy.Killed = true;
    std::unique_ptr<TVMachine> machine = StopMachine(nullptr);
    if (!machine) return true;
    // A machine exists only after the one killed before has been waited for.
    FinishEnding();
    mEnding = std::move(machine);
    return true;
}

void TRunSession::StopRun()
{
    gAppPrivacy.Killed = true;
    std::lock_guard<std::mutex> lock(mMachineLock);
    if (mMachine) TellToEnd(*mMachine);
}

bool TRunSession::Ending() const
{
    return mEnding && !mEnding->IsTerminated();
}

TVMachine* TRunSession::VMachine() const
{
    std::lock_guard<std::mutex> lock(mMachineLock);
    return mMachine.get();
}

TRunPrepared TRunSession::PrepareRun(const TRunRequest& request, std::string* note)
{
    QuitBasic();
    ClearBasic();
    gAppPrivacy.Killed = false;
    mCompileStopped = false;
    const TListPrepLimits limits = PrepLimits();
    try {
        std::optional<int32_t> mergedFrom;
        if (request.FileName && request.Merge) mergedFrom = lines_in(mList);
        if (request.FileName) {
            TRequestedList requested =
                load_requested_list(*request.FileName, request.Merge, mList, mSettings.Encoding,
                                    gPrefs.ConvertPC98Chars.load(), limits, mSettings.OldListings);
            if (!requested.Loaded) {
                if (Alerts() != nullptr) Alerts()->ShowAlert(requested.Alert);
                return TRunPrepared::LoadFailed;
            }
            if (note != nullptr) *note = requested.Note;
            mList = std::move(requested.Text);
            if (requested.Drive1Folder && !mRsrc.DrvFolders.Set(0, *requested.Drive1Folder)) {
                if (mAlerts != nullptr)
                    Alerts()->ShowAlert(platform::replace_placeholder(
                        platform::get_string("@Err_Cannot_Use_Drive_Folder %FullPathName%@"), "%FullPathName%",
                        *requested.Drive1Folder));
                return TRunPrepared::LoadFailed;
            }
        }
        // Under the old-listings setting each of the list's codes runs as the PC-98's
        // code, one text whether the list, CHR$ or a file made it. Without it the list
        // is read where it is held: a copy of a long list doubles what a run takes.
        std::string pc98Text;
        if (mSettings.OldListings) pc98Text = pc98_text_of_list(mList);
        const TFormattedSource source = format_source_for_compiler(mSettings.OldListings ? pc98Text : mList, limits);
        if (!source.Error.empty()) {
            if (Alerts() != nullptr) Alerts()->ShowAlert(source.Error);
            return TRunPrepared::CompileFailed;
        }
        // The compiler reads the first line before its own first question.
        limits.Poll();
        if (mergedFrom) NoteMergedFrom(*mergedFrom - source.FirstLine);
        if (!CompileBasic(source.Text)) return mCompileStopped ? TRunPrepared::Stopped : TRunPrepared::CompileFailed;
    } catch (const TListPrepStopped&) {
        mCompileStopped = true;
        ShowBreak();
        return TRunPrepared::Stopped;
    } catch (const TListPrepTooLarge&) {
        if (Alerts() != nullptr) Alerts()->ShowAlert(list_too_large_alert());
        return TRunPrepared::CompileFailed;
    }
    ReadyBasic();
    return TRunPrepared::Ready;
}

std::vector<TRunRequest> TRunSession::TakeRunRequests()
{
    const std::vector<TRunRequest> all = mRunRequests.Requests();
    std::vector<TRunRequest> fresh(all.begin() + static_cast<std::ptrdiff_t>(std::min(mRequestsTaken, all.size())),
                                   all.end());
    mRequestsTaken = all.size();
    return fresh;
}

TRunEnd TRunSession::WaitForRun(std::chrono::steady_clock::time_point deadline)
{
    TVMachine* machine = VMachine();
    TRunEnd end;
    if (machine == nullptr) return end;
    // A watchdog stops the run at the deadline as a Kill stops it (killed flag,
    // terminate); this thread waits for the machine to end.
    std::mutex watchLock;
    std::condition_variable watchSignal;
    bool ended = false;
    bool stopped = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(watchLock);
        if (watchSignal.wait_until(lock, deadline, [&] { return ended; })) return;
        stopped = true;
        gAppPrivacy.Killed = true;
        machine->Terminate();
    });
    machine->Wait(&end.ExitValue);
    {
        std::lock_guard<std::mutex> lock(watchLock);
        ended = true;
    }
    watchSignal.notify_all();
    watchdog.join();
    // The deadline may pass while a run that has already ended (at its end or in an
    // error) is still finishing on its thread: only a run the stop ended timed out,
    // so that the status always agrees with what the screen says.
    end.TimedOut = stopped && machine->EndedByTerminate();
    NoteEnd(*machine);
    return end;
}

void TRunSession::PressFuncKey(int n)
{
    std::lock_guard<std::mutex> lock(mMachineLock);
    if (mMachine)
        mMachine->PressFuncKey(n);
    else
        mRsrc.PushFuncKeyStr(n);
}

void TRunSession::PressStopKey()
{
    std::lock_guard<std::mutex> lock(mMachineLock);
    // A machine that has ended cannot take the key, whatever traps it had set.
    if (mMachine && !mMachine->IsTerminated() && mMachine->PressStopKey()) return;
    // The running machine stops as Break (and asks for no next run), unless it has
    // already asked for one: that next run takes the key.
    mStopKept.store(true);
}

void TRunSession::ForgetStopKey()
{
    mStopKept.store(false);
}

void TRunSession::PressHelpKey()
{
    std::lock_guard<std::mutex> lock(mMachineLock);
    if (mMachine) mMachine->HappenInterrupt(IR_HELP_KEY);
}

void TRunSession::PressMouseButtons(int32_t buttons, TGrphPoint where)
{
    std::lock_guard<std::mutex> lock(mMachineLock);
    if (!mMachine) return;
    if (buttons & 1) {
        mMachine->SetMouseButtonLeftState(-1, where);
        mMachine->HappenInterrupt(IR_MOUSE_LEFT_DOWN);
    }
    if (buttons & 2) {
        mMachine->SetMouseButtonRightState(-1, where);
        mMachine->HappenInterrupt(IR_MOUSE_RIGHT_DOWN);
    }
}

void TRunSession::ReleaseMouseButtons(int32_t buttons, TGrphPoint where)
{
    std::lock_guard<std::mutex> lock(mMachineLock);
    if (!mMachine) return;
    if (buttons & 1) {
        mMachine->SetMouseButtonLeftState(0, where);
        mMachine->HappenInterrupt(IR_MOUSE_LEFT_UP);
    }
    if (buttons & 2) {
        mMachine->SetMouseButtonRightState(0, where);
        mMachine->HappenInterrupt(IR_MOUSE_RIGHT_UP);
    }
}

void TRunSession::MoveMouse(TGrphPoint where)
{
    std::lock_guard<std::mutex> lock(mMachineLock);
    if (!mMachine) return;
    mMachine->SetMousePosCurrent(where);
    mMachine->HappenInterrupt(IR_MOUSE_MOVE);
}

void TRunSession::SetSpeedControl(bool on)
{
    std::lock_guard<std::mutex> lock(mMachineLock);
    if (!mMachine) return;
    if (on)
        mMachine->HappenInterrupt(IR_SPEED_CONTROL);
    else
        mMachine->UnhappenInterrupt(IR_SPEED_CONTROL);
}

bool TRunSession::MachineEnded() const
{
    std::lock_guard<std::mutex> lock(mMachineLock);
    return !mMachine || mMachine->IsTerminated();
}

void TRunSession::WithMachine(const std::function<void(TVMachine&)>& use)
{
    std::lock_guard<std::mutex> lock(mMachineLock);
    if (mMachine) use(*mMachine);
}

void TRunSession::WithDebugger(int64_t run, const std::function<void(TDebugControl&)>& use)
{
    std::lock_guard<std::mutex> lock(mMachineLock);
    auto* control = dynamic_cast<TDebugControl*>(mMachine.get());
    if (control != nullptr && control->RunNumber() == run) use(*control);
}

bool TRunSession::AskWriteOut()
{
    std::lock_guard<std::mutex> lock(mMachineLock);
    if (!mMachine || mMachine->IsTerminated()) return false;
    mMachine->RequestWriteOut();
    return true;
}

void TRunSession::RaiseOnTime()
{
    std::lock_guard<std::mutex> lock(mMachineLock);
    if (mMachine) mMachine->HappenInterrupt(IR_ON_TIME);
}

bool TRunSession::FinishRuns(std::chrono::milliseconds left)
{
    QuitBasic();
    mAlarm->Stop();
    bool playedOut = true;
    if (mMachineCounted) {
        mMachineCounted = false;
        mSimulated->RemoveParticipant();
        // Queued music outlives the run, as in the run window; on the simulated clock
        // it plays out at once.
        playedOut = mPlayer.WaitUntilIdle(std::max(left, std::chrono::milliseconds(0)));
    }
    // A player that was never started ends without running.
    mPlayer.Terminate();
    mPlayer.Wait(nullptr);
    return playedOut;
}
