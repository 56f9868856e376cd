// Where a session's music goes: the output it plays through and the recording to a
// Standard MIDI File.
#include "session/RunSession.h"
#include "session/RunSessionDevices.h"

void TRunSession::PlayMusicThrough(TMidiOutput* output)
{
    mMusicTee.SetFirst(output);
}

void TRunSession::StartMusicRecording(std::optional<int64_t> origin)
{
    mMusicFile.Start(origin);
}

bool TRunSession::MusicRecording() const
{
    return mMusicFile.Recording();
}

bool TRunSession::MusicRecordingBegun() const
{
    return mMusicFile.Begun();
}

std::string TRunSession::FinishMusicRecording()
{
    return mMusicFile.Finish();
}
