#pragma once
// The parts of a run session that its header only names: the emulated machine's
// devices, the music player and what it plays through, and the run requests kept for
// the holder. Included by the session's own sources alone.

#include <functional>
#include <memory>
#include <utility>

#include "machine/devices/BasicRsrc.h"
#include "machine/host/HeadlessHost.h"
#include "machine/music/MMLPlayer.h"
#include "machine/music/MidiFileRecorder.h"
#include "machine/music/MidiTee.h"
#include "machine/music/MmlPrefs.h"
#include "machine/music/SimulatedMusicClock.h"
#include "session/RunSession.h"

// Hands the devices' lamp requests on to a window's call (TRunWindowHost::Lamps).
class TRunLampRelay : public TDriveLamps {
public:
    explicit TRunLampRelay(std::function<void(int, int)> changed) : mChanged(std::move(changed)) {}
    void SetFDDAccessLampRqtd(int drvFolderIdx, int delta) override { mChanged(drvFolderIdx, delta); }

private:
    std::function<void(int, int)> mChanged;
};

struct TRunSession::TDevices {
    // `clock`: the simulated clock, or null for the real one.
    explicit TDevices(TSimulatedMusicClock* clock) : Player(clock) {}

    // The window's lamps, when it gave a call for them. Before the devices, whose lamp
    // timer may be calling them until the devices are gone.
    std::unique_ptr<TRunLampRelay> Lamps;
    TBasicRsrc Rsrc;
    TMmlDefaultPrefs DefaultPrefs;
    // Before the player, which sends to them until it has stopped.
    TMidiFileRecorder MusicFile{TMmlPlayer::TimePerTickOf(TMmlPlayer::kDefaultTempo) * TMmlPlayer::kTicksPerQuarter};
    TMidiTee MusicTee{MusicFile};
    TMmlPlayer Player;
    TRecordingRunRequests RunRequests;
};
