#pragma once
// Where a part without a looper of its own posts the messages meant for the
// application, which relays them on: the run view's MIDI connections and the
// preferences dialog's notice relay. The windows supply one that posts to a looper.

#include "platform/Message.h"

class TAppMessageSink {
public:
    virtual ~TAppMessageSink() = default;
    virtual void Post(const platform::Message& message) = 0;
};
