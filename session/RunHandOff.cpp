#include "session/RunHandOff.h"

#include <mutex>
#include <utility>

#include "foundation/Common.h"
#include "foundation/HeaderConstants.h"
#include "platform/Locale.h"
#include "session/FormatSource.h"
#include "session/LineOrder.h"
#include "session/RunLineText.h"

// A machine's target for its run requests: hands each on with the run it belongs to.
// The variables a CHAIN passes on (old listings) stay here, on the machine's side of
// the messages, until the request is followed.
class TRunStamp : public TRunRequestSink {
public:
    TRunStamp(TRunFollower* follower, TRunSerial run) : mFollower(follower), mRun(run) {}
    void VMachineRunRqtd(const TRunRequest& request) override
    {
        if (request.Carried) {
            std::lock_guard<std::mutex> lock(mLock);
            mCarried = request.Carried;
        }
        if (mFollower != nullptr) mFollower->RunRequested(request, mRun);
    }
    TRunSerial Run() const { return mRun; }
    std::shared_ptr<const TCarriedVariables> TakeCarried()
    {
        std::lock_guard<std::mutex> lock(mLock);
        return std::exchange(mCarried, nullptr);
    }

private:
    TRunFollower* const mFollower;
    const TRunSerial mRun;
    std::mutex mLock;
    std::shared_ptr<const TCarriedVariables> mCarried;
};

TRunForward run_windows_forward(TRunOrigin origin, bool notFore, bool debugged, bool runWindowShown)
{
    if (origin != TRunOrigin::User) return TRunForward{false, !runWindowShown};
    return TRunForward{debugged, !notFore || !runWindowShown};
}

TRunHandOff::TRunHandOff(TRunOperations* run, TRunHandOffHost& host, TRunFollower* follower)
    : mRun(run != nullptr ? run : &mNoRun), mHost(host), mFollower(follower), mDebugView(&mNoDebugView)
{}

TRunHandOff::~TRunHandOff() = default;

void TRunHandOff::SetDebugView(TDebugViewInterface* debugView)
{
    mDebugView = debugView != nullptr ? debugView : &mNoDebugView;
}

void TRunHandOff::SetRunOperations(TRunOperations* run)
{
    mRun = run != nullptr ? run : &mNoRun;
}

TRunOutcome TRunHandOff::RunBasic(const TRunRequest& request, const std::string& list)
{
    if (KeepWhileEnding(request, true, 0)) return TRunOutcome::Waiting;
    return Prepare(request, true, TRunOrigin::User, list);
}

TRunOutcome TRunHandOff::FollowRunRequest(const TRunRequest& request, TRunSerial from, const std::string& list)
{
    NoteKill();
    if (WasKilled(from)) {
        mRun->ShowRunEnd();
        return TRunOutcome::Killed;
    }
    if (KeepWhileEnding(request, false, from)) return TRunOutcome::Waiting;
    TRunOrigin origin = request.NotFore ? TRunOrigin::Repeat : TRunOrigin::Program;
    if (from != 0 && from == mUserLoad) origin = TRunOrigin::User;
    TRunRequest followed = request;
    if (!followed.Carried) followed.Carried = TakeCarried(from);
    if (const auto merged = mMergedFromFor.find(from); merged != mMergedFromFor.end()) {
        mMergedFrom = merged->second;
        mMergedFromFor.erase(merged);
    }
    const TRunOutcome outcome = Prepare(followed, false, origin, list);
    mMergedFrom.reset();
    return outcome;
}

std::shared_ptr<const TCarriedVariables> TRunHandOff::TakeCarried(TRunSerial from)
{
    if (const auto waiting = mCarriedFor.find(from); waiting != mCarriedFor.end()) {
        std::shared_ptr<const TCarriedVariables> carried = std::move(waiting->second);
        mCarriedFor.erase(waiting);
        return carried;
    }
    for (const std::unique_ptr<TRunStamp>& stamp : mStamps) {
        if (stamp->Run() == from) return stamp->TakeCarried();
    }
    return nullptr;
}

bool TRunHandOff::KeepWhileEnding(const TRunRequest& request, bool byUser, TRunSerial from)
{
    if (!mRun->Ending()) return false;
    mKept = TKeptRequest{request, byUser, from};
    if (!mAwaiting) {
        mAwaiting = true;
        mHost.AwaitEnding();
    }
    return true;
}

void TRunHandOff::EndingOver(const std::string& list)
{
    mAwaiting = false;
    if (!mKept) return;
    const TKeptRequest kept = *mKept;
    mKept.reset();
    // Either goes on, or is kept again while the machine is still ending.
    if (kept.ByUser)
        RunBasic(kept.Request, list);
    else
        FollowRunRequest(kept.Request, kept.From, list);
}

void TRunHandOff::NoteKill()
{
    if (gAppPrivacy.Killed.load()) mKilledThrough = mRunsMade;
}

TRunOutcome TRunHandOff::Prepare(const TRunRequest& request, bool byUser, TRunOrigin origin, const std::string& list)
{
    if (gPrefs.AutoSaveBeforeRun.load()) mHost.SaveAutoBackup();
    QuitBasic();
    // The variable records the debug view shows go with the compiled program.
    mDebugView->ClearVar();
    mRun->ClearBasic();
    if (byUser) {
        // What was killed stays killed; only the flag starts afresh. The same for a
        // STOP key of an earlier chain of runs.
        NoteKill();
        gAppPrivacy.Killed = false;
        mRun->ForgetStopKey();
    }
    const TRunSerial run = ++mRunsMade;
    if (request.FileName) {
        if (origin == TRunOrigin::User) mUserLoad = run;
        TRunRequest continuation = request;
        continuation.FileName.reset();
        continuation.Merge = false;
        if (request.Carried) mCarriedFor[run] = request.Carried;
        if (request.Merge) mMergedFromFor[run] = lines_in(list);
        mHost.LoadRequestedList(*request.FileName, request.Merge, continuation, run);
        return TRunOutcome::Loading;
    }
    const TRunOutcome outcome = Compile(request, run, origin, list);
    // A run that named a list and did not go on has ended.
    mRun->ShowRunEnd();
    // The note of what the program uses and what does nothing stays while it runs.
    mHost.SetStatBarStr(outcome == TRunOutcome::Started ? mRun->RunNote() : std::string());
    return outcome;
}

TRunOutcome TRunHandOff::Compile(const TRunRequest& request, TRunSerial run, TRunOrigin origin, const std::string& list)
{
    const bool unbidden = origin != TRunOrigin::User;
    mRun->SetUnbiddenRun(unbidden);
    TFormattedSource source;
    try {
        source = format_source_for_compiler(list, mRun->PrepLimits());
    } catch (const TListPrepStopped&) {
        NoteKill();
        return TRunOutcome::Killed;
    } catch (const TListPrepTooLarge&) {
        mHost.ShowAlert(list_too_large_alert(), unbidden);
        return TRunOutcome::CompileFailed;
    }
    if (!source.Error.empty()) {
        mHost.ShowAlert(source.Error, unbidden);
        if (!unbidden && source.ErrorLine >= 0) mHost.ShowErrorLine(source.FirstLine + source.ErrorLine);
        return TRunOutcome::CompileFailed;
    }
    mHost.SetStatBarStr(platform::get_string("Compiling") + FUC_ELLIPSIS);
    if (mMergedFrom) mRun->NoteMergedFrom(*mMergedFrom - source.FirstLine);
    const bool compiled = mRun->CompileBasic(source.Text);
    // A Kill while the run was being prepared (the compile ends at it).
    NoteKill();
    if (WasKilled(run)) return TRunOutcome::Killed;
    if (!compiled) {
        // The user's own run takes the caret to the line in error; a run the user did
        // not start leaves it where the user may be typing.
        const int32_t line = mRun->CompileErrorLine();
        if (!unbidden && line >= 0) mHost.ShowErrorLine(source.FirstLine + line);
        return TRunOutcome::CompileFailed;
    }

    const bool debugged = gExitStates.UseDebugger.load();
    const TRunForward forward = run_windows_forward(origin, request.NotFore, debugged, mHost.RunWindowShown());
    if (forward.RunWindow) mHost.BringRunWindowForward();
    if (forward.DebugWindow) mHost.BringDebugWindowForward();
    mStamps.push_back(std::make_unique<TRunStamp>(mFollower, run));
    mRun->ReadyBasic(mStamps.back().get());
    if (debugged) {
        mDebugView->SetSrcCode(source.Text);
        mDebugView->ClearCallStack();
        mDebugView->SetVar();
    }
    // Every run, debugged or not, so that the view never keeps a machine of an
    // earlier run.
    mDebugView->SetVMachine(mRun->VMachine());
    if (debugged) mDebugView->SetFirstBreakPoint();
    if (mRun->RunBasic(request)) return TRunOutcome::Started;
    // A run that never started leaves the debugger nothing to step or pause: its tools
    // go grey as after a run's end.
    mDebugView->SetVMachine(nullptr);
    return TRunOutcome::NotStarted;
}

TRunOutcome TRunHandOff::RunLineRqtd(const std::string& typed, const std::string& list)
{
    TRunRequest request;
    const std::string alert = set_run_line_from_text(typed, request);
    if (!alert.empty()) {
        mHost.ShowAlert(platform::get_string(alert), false);
        return TRunOutcome::NoLineGiven;
    }
    return RunBasic(request, list);
}

void TRunHandOff::KillBasic()
{
    mKept.reset();
    mDebugView->SetVMachine(nullptr);
    mRun->KillBasic();
    // A run whose list was still to be read ends here.
    mRun->ShowRunEnd();
}

void TRunHandOff::EndRun()
{
    mRun->ShowRunEnd();
}

void TRunHandOff::QuitBasic()
{
    mKept.reset();
    mDebugView->SetVMachine(nullptr);
    mRun->QuitBasic(nullptr);
    // Every machine has ended, so none sends to its stamp any more.
    mStamps.clear();
}
