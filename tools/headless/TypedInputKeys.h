#pragma once
// The bytes of typed input (kivo-headless's standard input) as keys: one UTF-8
// character a key, a line end (LF, CR or CR LF) the Return key (CR). The bytes may come
// in pieces of any size: a character or a CR LF cut between two pieces is whole again
// once the rest arrives.

#include <cstddef>
#include <string>

class TTypedInputKeys {
public:
    void Take(const char* bytes, std::size_t count);
    // The input has ended: a character cut short at its end goes as it stands.
    void End() { mEnded = true; }
    bool Ended() const { return mEnded; }
    // The next whole key, taken from the keys waiting; false when none is whole yet.
    bool Next(std::string& key);
    // Bytes waiting to be taken as keys.
    std::size_t Waiting() const { return mWaiting.size() - mNext; }

private:
    std::string mWaiting;
    std::size_t mNext = 0;
    bool mAfterCr = false;  // the last byte taken was a CR: a LF next is the same line end
    bool mEnded = false;
};
