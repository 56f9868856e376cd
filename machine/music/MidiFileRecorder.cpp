/*
 * Records MIDI messages as score events and returns them as a Standard MIDI File from Finish.
 * Every public call takes mLock. TimeOf turns each stamp into a music-clock time and tracks the
 * latest time seen. BeginAt switches to Running and opens the events with the last reset, the
 * tempo and the programs. Add stores each event relative to mOrigin. Until then, messages only
 * update mPrograms, mTempo and mReset; a note on while Armed starts the recording. mSounding
 * counts open notes per channel and note so Finish can close them.
 */
#include "machine/music/MidiFileRecorder.h"

#include <algorithm>

namespace {

constexpr uint8_t kNoteOff = 0x80;
constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kControl = 0xB0;
constexpr uint8_t kProgram = 0xC0;

// Only a 4-byte body matches, and any device byte is accepted.
bool is_reset(const std::vector<uint8_t>& body)
{
    // Universal non-real-time General MIDI messages: 7E <device> 09 <sub-id>.
    return body.size() == 4 && body[0] == 0x7E && body[2] == 0x09;
}

}  // namespace

void TMidiFileRecorder::Start(std::optional<int64_t> origin)
{
    std::lock_guard<std::mutex> lock(mLock);
    mEvents.clear();
    mSounding.clear();
    mState = State::Armed;
    if (origin) BeginAt(*origin);
}

bool TMidiFileRecorder::Recording() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mState != State::Idle;
}

bool TMidiFileRecorder::Begun() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mState == State::Running;
}

std::string TMidiFileRecorder::Finish()
{
    std::vector<TScoreEvent> events;
    {
        std::lock_guard<std::mutex> lock(mLock);
        // A recording that was armed but never got a note still begins, at the latest time seen,
        // so the file opens with the tempo and programs.
        if (mState == State::Armed) BeginAt(mLatest);
        // A note still on when the recording ends stops there.
        for (const auto& [key, count] : mSounding)
            for (int i = 0; i < count; ++i)
                AddChannel(mLatest, {static_cast<uint8_t>(kNoteOff | key.first), static_cast<uint8_t>(key.second), 0});
        mSounding.clear();
        // The swap empties mEvents under the lock, so sorting and encoding run without blocking
        // other threads' calls.
        events.swap(mEvents);
        mState = State::Idle;
    }
    // The player sends each channel's due messages in turn: put them in time order.
    std::stable_sort(events.begin(), events.end(),
                     [](const TScoreEvent& a, const TScoreEvent& b) { return a.Time < b.Time; });
    return standard_midi_file(events);
}

int64_t TMidiFileRecorder::TimeOf(int64_t when)
{
    // With mLatest at 5000, a stamp of 0 gives 5000 and a stamp of 3000 gives 3000. A late stamp
    // never lowers mLatest, and a stamp of 0 never raises it.
    if (when == 0) return mLatest;
    mLatest = std::max(mLatest, when);
    return when;
}

void TMidiFileRecorder::BeginAt(int64_t origin)
{
    mState = State::Running;
    mOrigin = origin;
    if (mReset) {
        TScoreEvent reset;
        reset.What = TScoreEvent::Kind::SystemExclusive;
        reset.Bytes = *mReset;
        Add(origin, std::move(reset));
    }
    TScoreEvent tempo;
    tempo.What = TScoreEvent::Kind::Tempo;
    tempo.MicrosPerQuarter = mTempo;
    Add(origin, std::move(tempo));
    for (int channel = 0; channel < kChannels; ++channel)
        if (mPrograms[channel] >= 0)
            AddChannel(origin, {static_cast<uint8_t>(kProgram | channel), static_cast<uint8_t>(mPrograms[channel])});
}

void TMidiFileRecorder::Add(int64_t when, TScoreEvent event)
{
    // Events stamped before the origin land at the start: with origin 10000, a stamp of 8000 gives
    // Time 0.
    event.Time = std::max<int64_t>(when - mOrigin, 0);
    mEvents.push_back(std::move(event));
}

void TMidiFileRecorder::AddChannel(int64_t when, std::vector<uint8_t> bytes)
{
    TScoreEvent event;
    event.Bytes = std::move(bytes);
    Add(when, std::move(event));
}

void TMidiFileRecorder::NoteOn(uint8_t channel, uint8_t note, uint8_t velocity, int64_t when)
{
    std::lock_guard<std::mutex> lock(mLock);
    const int64_t time = TimeOf(when);
    // The first note on fixes the origin at its own time, so that note sits at time 0 after the
    // opening events.
    if (mState == State::Armed) BeginAt(time);
    if (mState != State::Running) return;
    channel &= 0x0F;
    // A note on of velocity 0 is a note off.
    if (velocity > 0)
        ++mSounding[{channel, note}];
    else if (auto at = mSounding.find({channel, note}); at != mSounding.end() && --at->second == 0)
        mSounding.erase(at);
    AddChannel(time, {static_cast<uint8_t>(kNoteOn | channel), note, velocity});
}

void TMidiFileRecorder::NoteOff(uint8_t channel, uint8_t note, uint8_t velocity, int64_t when)
{
    std::lock_guard<std::mutex> lock(mLock);
    const int64_t time = TimeOf(when);
    // A note off never begins a recording, so an armed recording ignores it.
    if (mState != State::Running) return;
    channel &= 0x0F;
    // A note off with no matching note on is still written but changes no count.
    if (auto at = mSounding.find({channel, note}); at != mSounding.end() && --at->second == 0) mSounding.erase(at);
    AddChannel(time, {static_cast<uint8_t>(kNoteOff | channel), note, velocity});
}

void TMidiFileRecorder::ProgramChange(uint8_t channel, uint8_t program, int64_t when)
{
    std::lock_guard<std::mutex> lock(mLock);
    const int64_t time = TimeOf(when);
    channel &= 0x0F;
    // Kept even while not recording, so a later BeginAt opens with the channel's last program.
    mPrograms[channel] = program & 0x7F;
    if (mState == State::Running) AddChannel(time, {static_cast<uint8_t>(kProgram | channel), program});
}

void TMidiFileRecorder::ControlChange(uint8_t channel, uint8_t control, uint8_t value, int64_t when)
{
    std::lock_guard<std::mutex> lock(mLock);
    const int64_t time = TimeOf(when);
    if (mState == State::Running) AddChannel(time, {static_cast<uint8_t>(kControl | (channel & 0x0F)), control, value});
}

void TMidiFileRecorder::SystemExclusive(const std::vector<uint8_t>& data, int64_t when)
{
    std::lock_guard<std::mutex> lock(mLock);
    const int64_t time = TimeOf(when);
    // The reset is remembered whether or not a recording is running.
    if (is_reset(data)) mReset = data;
    if (mState != State::Running) return;
    TScoreEvent event;
    event.What = TScoreEvent::Kind::SystemExclusive;
    event.Bytes = data;
    Add(time, std::move(event));
}

void TMidiFileRecorder::TempoChange(uint32_t microsPerQuarter, int64_t when)
{
    std::lock_guard<std::mutex> lock(mLock);
    const int64_t time = TimeOf(when);
    // Kept so the next recording opens at the current tempo.
    mTempo = microsPerQuarter;
    if (mState != State::Running) return;
    TScoreEvent event;
    event.What = TScoreEvent::Kind::Tempo;
    event.MicrosPerQuarter = microsPerQuarter;
    Add(time, std::move(event));
}
