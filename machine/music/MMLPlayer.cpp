/*
 * Runs the player thread and the machine thread's control of it. Each pass of Execute does four
 * things: SendDueCommands sends every queued command whose tick has reached the play position,
 * stamped with a clock time derived from mTimeBase; RaiseMusicInterrupt tells the machine when the
 * watched queue runs low; NextDue finds the ticks to the nearest command; and the thread then
 * sleeps on the music clock until that command is due or the wake token is set. The play position
 * advances by a computed whole number of ticks, and mTimeBase moves with it. Clear,
 * BroadcastMidiInit and sending are serialised by mSendLock, and MfBlocking and WaitUntilIdle
 * watch the pass count and the idle flag under mWakeLock.
 */
#include "machine/music/MMLPlayer.h"

#include <algorithm>
#include <limits>

#include "machine/music/MmlMachineLink.h"
#include "machine/music/MmlPrefs.h"
#include "machine/music/MmlTables.h"
#include "machine/music/MusicClock.h"
#include "platform/MidiOutput.h"

namespace {

constexpr int32_t kPlayerPriority = 120;

// MIDI controllers sent by Clear.
constexpr uint8_t kAllSoundOff = 120;
constexpr uint8_t kResetAllControllers = 121;
constexpr uint8_t kAllNotesOff = 123;

// The universal non-real-time General MIDI System On body, without 0xF0 and 0xF7.
const std::vector<uint8_t> kGmSystemOn{0x7E, 0x7F, 0x09, 0x01};

// The longest single sleep, in ticks.
constexpr int64_t kMaxSleepTicks = 4294967295LL;

// The application preferences used whenever SetPrefs has not been given an object; built once, on
// first use.
const TMmlPrefs& DefaultPrefs()
{
    static const TMmlAppPrefs prefs;
    return prefs;
}

// Brings a value into a MIDI data byte's range: 200 becomes 127 and −5 becomes 0.
uint8_t DataByte(int value)
{
    return static_cast<uint8_t>(std::clamp(value, 0, 127));
}

}  // namespace

TMmlPlayer::TMmlPlayer(const TMusicClock* clock)
    : TThread("MML Player", kPlayerPriority), mClock(clock != nullptr ? *clock : TSystemMusicClock::Instance()),
      mTimePerTick(TimePerTickOf(kDefaultTempo))
{
    // mOutput is still null here, so this Clear only empties the queues and sets the channel
    // defaults; no MIDI is sent.
    Clear();
}

TMmlPlayer::~TMmlPlayer()
{
    // The owner normally has stopped the thread already; then these do nothing.
    Terminate();
    Wait(nullptr);
}

bool TMmlPlayer::SetProducer(TMidiOutput* output)
{
    mOutput.store(output, std::memory_order_release);
    return true;
}

bool TMmlPlayer::SetVMachine(TMmlMachineLink* machine)
{
    // Taking mMachineLock waits for any RaiseMusicInterrupt call in progress, which holds this
    // lock while it calls into the machine.
    std::lock_guard<std::mutex> guard(mMachineLock);
    mMachine = machine;
    return true;
}

void TMmlPlayer::SetPrefs(const TMmlPrefs* prefs)
{
    mPrefs.store(prefs, std::memory_order_release);
}

int32_t TMmlPlayer::Terminate()
{
    TThread::Terminate();
    {
        // The token is set under mWakeLock before the notify, so a thread about to wait sees it in
        // its predicate and does not miss the wake-up.
        std::lock_guard<std::mutex> guard(mWakeLock);
        mWakeToken = true;
    }
    mClock.Notify(mWakeSignal);
    return 0;
}

int32_t TMmlPlayer::Resume()
{
    {
        std::lock_guard<std::mutex> guard(mWakeLock);
        mWakeToken = true;
    }
    const int32_t result = TThread::Resume();
    mClock.Handover(mWakeSignal);
    return result;
}

uint32_t TMmlPlayer::TimePerTickOf(int32_t tempo)
{
    // A tempo of 120 gives 120 × 4608 = 552960, and 60000000 / 552960 = 108 microseconds per tick
    // after truncation. A tempo of 0 or less counts as 1, and tempos above 13020 would give 0, so
    // the result is raised to 1.
    const int64_t divisor = static_cast<int64_t>(std::max(tempo, 1)) * kTicksPerQuarter;
    return static_cast<uint32_t>(std::max<int64_t>(60000000LL / divisor, 1));
}

void TMmlPlayer::SetTimePerTick(int32_t tempo)
{
    mTimePerTick.store(TimePerTickOf(tempo), std::memory_order_release);
}

int32_t TMmlPlayer::SsgVolume() const
{
    const TMmlPrefs* prefs = mPrefs.load(std::memory_order_acquire);
    return (prefs != nullptr ? *prefs : DefaultPrefs()).SsgVolume();
}

int64_t TMmlPlayer::MidiLatency() const
{
    const TMmlPrefs* prefs = mPrefs.load(std::memory_order_acquire);
    return (prefs != nullptr ? *prefs : DefaultPrefs()).MidiLatency();
}

// ---------------------------------------------------------------------------
// The thread body

int32_t TMmlPlayer::Execute()
{
    {
        std::lock_guard<std::mutex> guard(mWakeLock);
        // mTimeBase is the clock time that corresponds to the current play position; the schedule
        // starts here.
        mTimeBase = mClock.NowMicros();
        mScheduleLive = true;
    }
    for (;;) {
        if (StopRequested()) {
            Clear();
            return 0;
        }

        // Per channel, half the commands still queued after sending; this is the count compared
        // with the interrupt threshold.
        std::array<size_t, kChannels> remaining{};
        SendDueCommands(remaining);
        RaiseMusicInterrupt(remaining);

        int64_t ticks = 0;
        const bool busy = NextDue(&ticks);

        std::unique_lock<std::mutex> lock(mWakeLock);
        // The pass count and this notify let MfBlocking notice that the queues may have changed.
        ++mPasses;
        mClock.Notify(mPassDone);
        const auto woken = [this] { return mWakeToken || StopRequested(); };
        if (busy) {
            const uint32_t timePerTick = mTimePerTick.load(std::memory_order_acquire);
            // Example: mTimeBase 1000000, an eighth note of 2304 ticks and 108 microseconds per
            // tick give a deadline of 1000000 + 248832 = 1248832.
            const int64_t deadline = mTimeBase + ticks * timePerTick;
            mClock.WaitUntil(lock, mWakeSignal, deadline, woken);
            mWakeToken = false;
            // The schedule moves by computation, not by the clock, so it does not drift;
            // a wake-up before the deadline (new music) moves it by the whole ticks passed.
            int64_t advanced = ticks;
            const int64_t now = mClock.NowMicros();
            // Example: woken at 1100000 with mTimeBase 1000000 gives 100000 / 108 = 925 ticks, so
            // mTimeBase becomes 1099900 and the play position grows by 925.
            if (now < deadline) advanced = std::clamp<int64_t>((now - mTimeBase) / timePerTick, 0, ticks);
            mTimeBase += advanced * timePerTick;
            mPlayPos.fetch_add(advanced, std::memory_order_acq_rel);
        } else {
            // mIdle is set, and the pass-done signal raised again, so that WaitUntilIdle wakes and
            // sees the thread idle.
            mIdle = true;
            mScheduleLive = false;
            mClock.Notify(mPassDone);
            // Through the clock, so that a clock simulating time sees the thread wait.
            mClock.WaitUntil(lock, mWakeSignal, TMusicClock::kNoDeadline, woken);
            mIdle = false;
            mWakeToken = false;
            // Music that arrives after a pause is measured from the moment of waking.
            mTimeBase = mClock.NowMicros();
            mScheduleLive = true;
        }
    }
}

void TMmlPlayer::SendDueCommands(std::array<size_t, kChannels>& remaining)
{
    // mSendLock is held for the whole pass, so Clear cannot empty the queues between popping a
    // command and sending it.
    std::lock_guard<std::mutex> sending(mSendLock);
    int64_t timeBase;
    {
        std::lock_guard<std::mutex> guard(mWakeLock);
        timeBase = mTimeBase;
    }
    const int64_t playPos = PlayPosition();
    for (int channel = 0; channel < kChannels; ++channel) {
        Channel& ch = mChannels[channel];
        std::unique_lock<std::mutex> lock(ch.Lock);
        // The channel lock is released around each Send, so the compiler can append to this queue
        // while MIDI goes out.
        while (!ch.Queue.empty() && ch.Queue.top().Tick <= playPos) {
            TPlayData command;
            if (channel == 0) {
                command = OptimizedBeepQueuePop();
            } else {
                command = ch.Queue.top();
                ch.Queue.pop();
            }
            lock.unlock();
            Send(command, timeBase, playPos);
            lock.lock();
        }
        remaining[channel] = ch.Queue.size() / 2;
    }
}

TPlayData TMmlPlayer::OptimizedBeepQueuePop()
{
    TPlayQueue& queue = mChannels[0].Queue;
    // Every channel 0 command that shares the first one's tick is removed, and only the last one
    // the queue yields is returned, so a burst of BEEP commands at one tick sends a single
    // command.
    TPlayData command = queue.top();
    queue.pop();
    while (!queue.empty() && queue.top().Tick == command.Tick) {
        command = queue.top();
        queue.pop();
    }
    return command;
}

void TMmlPlayer::Send(const TPlayData& command, int64_t timeBase, int64_t playPos)
{
    TMidiOutput* output = mOutput.load(std::memory_order_acquire);
    const int64_t timePerTick = mTimePerTick.load(std::memory_order_acquire);
    // Commands are sent only once due, so (Tick − playPos) is 0 or negative. Example: tick 4800,
    // play position 4900 and 108 microseconds per tick give timeBase − 10800 plus the latency.
    const int64_t time = timeBase + (command.Tick - playPos) * timePerTick + MidiLatency();
    const uint8_t channel = static_cast<uint8_t>(command.Channel);
    const uint8_t data1 = DataByte(command.Data1);
    const uint8_t data2 = DataByte(command.Data2);

    switch (command.Command) {
    case pmcNoteOn:
        if (output != nullptr) output->NoteOn(channel, data1, data2, time);
        break;
    case pmcNoteOff:
        if (output != nullptr) {
            if (channel == 0) output->ControlChange(0, kAllNotesOff, 0, 0);
            output->NoteOff(channel, data1, data2, time);
        }
        break;
    case pmcProgramChange:
        // The program is stored so that BroadcastMidiInit sends the program that was played last.
        mChannels[command.Channel].Program.store(data1, std::memory_order_release);
        if (output != nullptr) output->ProgramChange(channel, data1, time);
        break;
    case pmcTempo:
        SetTimePerTick(command.Data1);
        if (output != nullptr) output->TempoChange(TimePerTickOf(command.Data1) * kTicksPerQuarter, time);
        // Tempo and marker commands return before the stamp update, so only notes and program
        // changes advance mLastStamp.
        return;
    case pmcMarker: return;
    }
    // mLastStamp is the latest stamp given to a note or program change; StampAfterSent uses it so
    // that resets never go out ahead of them.
    mLastStamp = std::max(mLastStamp, time);
}

void TMmlPlayer::RaiseMusicInterrupt(const std::array<size_t, kChannels>& remaining)
{
    std::lock_guard<std::mutex> guard(mMachineLock);
    if (mMachine == nullptr) return;
    const int32_t setting = mIrChannel.load(std::memory_order_acquire);
    int watched = setting;
    // Setting 0 watches the channel among 1 to 6 with the most queued; a negative setting watches
    // the one with the fewest. Ties keep the lowest channel. Example: remaining {·,3,5,5,0,0,0}
    // picks channel 2 for 0 and channel 4 for −1.
    if (setting <= 0) {
        watched = 1;
        for (int channel = 2; channel < kChannels; ++channel) {
            const bool better =
                setting == 0 ? remaining[channel] > remaining[watched] : remaining[channel] < remaining[watched];
            if (better) watched = channel;
        }
    } else if (setting >= kChannels) {
        return;
    }
    const int32_t threshold = mIrThreshold.load(std::memory_order_acquire);
    // A negative threshold turns the interrupt off. Otherwise the interrupt is raised on every
    // pass for as long as the count stays at or below the threshold.
    if (threshold >= 0 && remaining[watched] <= static_cast<size_t>(threshold)) mMachine->RaiseMusicInterrupt();
}

bool TMmlPlayer::NextDue(int64_t* ticks) const
{
    const int64_t playPos = PlayPosition();
    int64_t nearest = kMaxSleepTicks;
    bool busy = false;
    for (const Channel& ch : mChannels) {
        std::lock_guard<std::mutex> guard(ch.Lock);
        if (ch.Queue.empty()) continue;
        busy = true;
        nearest = std::min(nearest, ch.Queue.top().Tick - playPos);
    }
    *ticks = std::max<int64_t>(nearest, 0);
    return busy;
}

// ---------------------------------------------------------------------------
// Control from the machine

int64_t TMmlPlayer::StampAfterSent() const
{
    // Notes already sent go out up to the latency ahead of the clock; a reset stamped
    // "now" would reach the synthesizer before them and leave them hanging.
    return std::max(mClock.NowMicros(), mLastStamp);
}

void TMmlPlayer::ResetChannel(int channel)
{
    Channel& ch = mChannels[channel];
    int program;
    int velocity;
    if (channel == 0) {
        program = 81;
        velocity = 127;
    } else if (channel <= 3) {
        program = gMmlVoiceTable[0];
        velocity = 64;
    } else {
        program = gMmlSsgTable[1];
        // Example: an SsgVolume of 100 gives a velocity of 64, and 200 gives 128, which is limited
        // to 127.
        velocity = std::clamp(SsgVolume() * 64 / 100, 0, 127);
    }
    ch.Background.store(false);
    ch.Gate.store(7);
    ch.Length.store(4);
    ch.Octave.store(4);
    ch.Program.store(program);
    ch.Velocity.store(velocity);
    ch.CompilePos.store(0);
}

void TMmlPlayer::Clear()
{
    // mSendLock keeps the player thread from sending a command taken from a queue that is being
    // emptied here.
    std::lock_guard<std::mutex> sending(mSendLock);
    mBeepProgramSent.store(false);
    mIrThreshold.store(0);
    mIrChannel.store(0);
    SetTimePerTick(kDefaultTempo);
    TMidiOutput* output = mOutput.load(std::memory_order_acquire);
    if (output != nullptr) output->TempoChange(TimePerTickOf(kDefaultTempo) * kTicksPerQuarter, StampAfterSent());
    for (int channel = 0; channel < kChannels; ++channel) {
        {
            std::lock_guard<std::mutex> guard(mChannels[channel].Lock);
            mChannels[channel].Queue = TPlayQueue();
        }
        ResetChannel(channel);
        if (output != nullptr) {
            const uint8_t midiChannel = static_cast<uint8_t>(channel);
            // The stamp is taken again for each message, so every reset is stamped no earlier than
            // the latest note already sent.
            output->ControlChange(midiChannel, kAllNotesOff, 0, StampAfterSent());
            output->ControlChange(midiChannel, kAllSoundOff, 0, StampAfterSent());
            output->ControlChange(midiChannel, kResetAllControllers, 0, StampAfterSent());
        }
    }
}

void TMmlPlayer::BroadcastMidiInit()
{
    std::lock_guard<std::mutex> sending(mSendLock);
    TMidiOutput* output = mOutput.load(std::memory_order_acquire);
    if (output == nullptr) return;
    output->SystemExclusive(kGmSystemOn, 0);
    for (int channel = 0; channel < kChannels; ++channel) {
        // The stored program of each channel, as Send recorded it or as ResetChannel set it.
        output->ProgramChange(static_cast<uint8_t>(channel), DataByte(mChannels[channel].Program.load()),
                              StampAfterSent());
    }
}

bool TMmlPlayer::ForegroundBusy() const
{
    for (const Channel& ch : mChannels) {
        std::lock_guard<std::mutex> guard(ch.Lock);
        if (!ch.Background.load() && !ch.Queue.empty()) return true;
    }
    return false;
}

bool TMmlPlayer::OverQueueLimit() const
{
    const size_t limit = mQueueLimit.load(std::memory_order_acquire);
    for (const Channel& ch : mChannels) {
        std::lock_guard<std::mutex> guard(ch.Lock);
        if (ch.Queue.size() > limit) return true;
    }
    return false;
}

void TMmlPlayer::MfBlocking(const TMmlMachineLink& waiter)
{
    for (;;) {
        // The pass count is read before the queues are looked at: a pass that empties
        // them after the look ends the wait at once instead of after a poll.
        uint64_t pass;
        {
            std::lock_guard<std::mutex> guard(mWakeLock);
            pass = mPasses;
        }
        // Background channels may still be playing; only the foreground queues and the queue limit
        // hold PLAY back.
        if ((!ForegroundBusy() && !OverQueueLimit()) || waiter.IsStopRequested()) return;
        std::unique_lock<std::mutex> lock(mWakeLock);
        // On the music clock, so that a simulated clock counts this thread as waiting;
        // the clock looks at the stop request by itself now and then.
        mClock.WaitUntil(lock, mPassDone, TMusicClock::kNoDeadline,
                         [&] { return mPasses != pass || waiter.IsStopRequested(); });
    }
}

bool TMmlPlayer::IsBufferEmpty() const
{
    for (const Channel& ch : mChannels) {
        std::lock_guard<std::mutex> guard(ch.Lock);
        if (!ch.Queue.empty()) return false;
    }
    return true;
}

void TMmlPlayer::SetIrOptCh(int32_t channel)
{
    mIrChannel.store(channel, std::memory_order_release);
}

void TMmlPlayer::SetIrOptByte(int32_t count)
{
    mIrThreshold.store(count, std::memory_order_release);
}

int32_t TMmlPlayer::ProducerConnections() const
{
    const TMidiOutput* output = mOutput.load(std::memory_order_acquire);
    return output != nullptr ? output->Connections() : 0;
}

int64_t TMmlPlayer::LivePlayPosition() const
{
    std::lock_guard<std::mutex> guard(mWakeLock);
    const int64_t playPos = PlayPosition();
    if (!mScheduleLive) return playPos;
    // While the thread sleeps until its next command the play position lags behind the
    // present; music for an idle channel starts at the present, not in the past.
    const int64_t timePerTick = mTimePerTick.load(std::memory_order_acquire);
    // Example: play position 1000, with 5400 microseconds since mTimeBase at 108 microseconds per
    // tick, gives 1000 + 50 = 1050.
    return playPos + std::max<int64_t>((mClock.NowMicros() - mTimeBase) / timePerTick, 0);
}

void TMmlPlayer::ClearCompileLastTick()
{
    const int64_t playPos = LivePlayPosition();
    for (Channel& ch : mChannels) {
        std::lock_guard<std::mutex> guard(ch.Lock);
        // Channels that still hold music keep their compile position, so a new string continues
        // after the music already queued.
        if (ch.Queue.empty() && ch.CompilePos.load() < playPos) ch.CompilePos.store(playPos);
    }
}

// ---------------------------------------------------------------------------
// Observation

TMmlPlayer::ChannelSettings TMmlPlayer::Settings(int channel) const
{
    // at() throws std::out_of_range for a channel outside 0 to 6.
    const Channel& ch = mChannels.at(static_cast<size_t>(channel));
    return {ch.Background.load(), ch.Gate.load(),     ch.Length.load(),    ch.Octave.load(),
            ch.Program.load(),    ch.Velocity.load(), ch.CompilePos.load()};
}

std::vector<TPlayData> TMmlPlayer::Queued(int channel) const
{
    const Channel& ch = mChannels.at(static_cast<size_t>(channel));
    TPlayQueue copy;
    {
        std::lock_guard<std::mutex> guard(ch.Lock);
        // The queue is copied under its lock and drained afterwards, so the lock is not held while
        // the vector is built.
        copy = ch.Queue;
    }
    std::vector<TPlayData> commands;
    for (; !copy.empty(); copy.pop()) commands.push_back(copy.top());
    return commands;
}

bool TMmlPlayer::WaitUntilIdle(std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(mWakeLock);
    // This waits on the condition variable in real time, not through the music clock. It returns
    // true once the thread is idle and no wake-up is pending.
    return mPassDone.wait_for(lock, timeout, [this] { return mIdle && !mWakeToken; });
}
