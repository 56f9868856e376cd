/*
 * Ties the session's music player to the MIDI ports. The constructor builds the connections over
 * the ports' roster and gPrefs with this object as their message sink. It wraps the ports' output
 * in TCountedOutput and hands that wrapper to the session. When the ports have a notice
 * descriptor, roster notices are read on the GUI thread whenever it becomes readable. Messages
 * from the connections reach the application only once a valid target is set.
 */
#include "ui/runwindow/RunMidi.h"

#include "foundation/Common.h"
#include "session/RunSession.h"

// The ports' output, with the connection count that PEEK reads taken from the atomic
// the connections refresh on every notice: the machine thread never asks the roster.
class TRunMidi::TCountedOutput : public TMidiOutput {
public:
    // Holds references only; the output and the connections belong to the TRunMidi that owns this
    // wrapper and outlive it.
    TCountedOutput(TMidiOutput& output, const TRunMidiConnections& connections)
        : mOutput(output), mConnections(connections)
    {}

    void NoteOn(uint8_t channel, uint8_t note, uint8_t velocity, int64_t when) override
    {
        mOutput.NoteOn(channel, note, velocity, when);
    }
    void NoteOff(uint8_t channel, uint8_t note, uint8_t velocity, int64_t when) override
    {
        mOutput.NoteOff(channel, note, velocity, when);
    }
    void ProgramChange(uint8_t channel, uint8_t program, int64_t when) override
    {
        mOutput.ProgramChange(channel, program, when);
    }
    void ControlChange(uint8_t channel, uint8_t control, uint8_t value, int64_t when) override
    {
        mOutput.ControlChange(channel, control, value, when);
    }
    void SystemExclusive(const std::vector<uint8_t>& data, int64_t when) override
    {
        mOutput.SystemExclusive(data, when);
    }
    int32_t Connections() const override { return mConnections.ProducerConnections(); }

private:
    TMidiOutput& mOutput;
    const TRunMidiConnections& mConnections;
};

// The members are built in declaration order: mConnections uses mPorts, and mOutput uses both, so
// that order is required.
TRunMidi::TRunMidi(std::unique_ptr<TRunMidiPorts> ports, TRunSession& session)
    : mPorts(std::move(ports)), mConnections(mPorts->Roster(), gPrefs, *this),
      mOutput(std::make_unique<TCountedOutput>(mPorts->Output(), mConnections))
{
    session.PlayMusicThrough(mOutput.get());
    const int descriptor = mPorts->NoticeDescriptor();
    // A negative descriptor means the notices come as messages through MidiEvent, so no notifier
    // is made.
    if (descriptor >= 0) {
        mNotifier = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
        QObject::connect(mNotifier.get(), &QSocketNotifier::activated, [this] { ReadNotices(); });
        // Our own connections made above were announced too.
        ReadNotices();
    }
}

TRunMidi::~TRunMidi() = default;

void TRunMidi::Post(const platform::Message& message)
{
    if (mAppTarget.IsValid()) mAppTarget.SendMessage(message);
}

void TRunMidi::ReadNotices()
{
    // Each waiting notice goes to the connections in the order the ports return it.
    for (const platform::Message& notice : mPorts->ReadNotices()) mConnections.MidiEvent(notice);
}
