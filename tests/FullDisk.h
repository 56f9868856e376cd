#pragma once
// A disk that takes no more than `bytes` of a file, the same way every time: the
// process's file size limit, past which a write fails (EFBIG, SIGXFSZ ignored). The
// limit and the signal's action are given back when the scope ends.

#include <sys/resource.h>

#include <csignal>

class TFullDisk {
public:
    explicit TFullDisk(rlim_t bytes)
    {
        mSavedAction = std::signal(SIGXFSZ, SIG_IGN);
        if (::getrlimit(RLIMIT_FSIZE, &mSaved) != 0) return;
        rlimit limit = mSaved;
        limit.rlim_cur = bytes;
        mHeld = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~TFullDisk()
    {
        // Only a limit this scope set is given back: a failed read leaves nothing to restore.
        if (mHeld) ::setrlimit(RLIMIT_FSIZE, &mSaved);
        std::signal(SIGXFSZ, mSavedAction);
    }
    TFullDisk(const TFullDisk&) = delete;
    TFullDisk& operator=(const TFullDisk&) = delete;

    // Whether the limit is in force (a test that needs it asserts so).
    bool Held() const { return mHeld; }

private:
    rlimit mSaved{};
    void (*mSavedAction)(int) = SIG_DFL;
    bool mHeld = false;
};
