/*
 * Runs a looper's message queue, whose entries point to their target handlers only weakly. The
 * queue is drained either by the looper's own thread, which waits on a condition variable in
 * ThreadBody, or by an outside loop that calls DispatchPending after Enqueue has called its wake
 * function. Each dispatch takes the recursive lock and resolves the target's core. The message
 * goes to MessageReceived only if that core still names this looper. Handlers join and leave a
 * looper by setting their core's looper pointer under the core's own mutex.
 */
#include "platform/Looper.h"

#include <algorithm>

namespace platform {

// The looper registers itself as its own handler, so that PostMessage with no target can reach it.
Looper::Looper(std::string name, int32_t priority) : Handler(name), mThreadName(std::move(name)), mPriority(priority)
{
    std::lock_guard lock(mCore->mutex);
    mCore->looper = this;
    mHandlers.push_back(this);
}

Looper::~Looper()
{
    // Quit comes first so that the thread has stopped before the handlers are detached.
    Quit();
    LockGuard guard(mLock);
    // After this, Dispatch finds no handler through any detached core.
    for (Handler* handler : mHandlers) {
        std::lock_guard lock(handler->mCore->mutex);
        handler->mCore->looper = nullptr;
    }
    mHandlers.clear();
    std::deque<Entry> dropped;
    {
        // The entries are swapped out under the mutex but destroyed after it is released, when
        // `dropped` goes out of scope.
        std::lock_guard lock(mQueueMutex);
        dropped.swap(mQueue);
    }
    // `dropped` goes here: senders still waiting get kNoReply.
}

thread_id Looper::Run()
{
    // A second call returns the id of the thread already running.
    if (mThread) return mThread->Id();
    {
        std::lock_guard lock(mQueueMutex);
        // Clears a quit flag left by an earlier Quit, so the looper can be run again.
        mQuitRequested = false;
    }
    mThread = std::make_unique<Thread>(mThreadName, mPriority, [this] { return ThreadBody(); });
    // A negative id is the spawn error; the thread is then not resumed.
    if (mThread->Id() < 0) return mThread->Id();
    mThread->Resume();
    return mThread->Id();
}

void Looper::Quit()
{
    {
        std::lock_guard lock(mQueueMutex);
        mQuitRequested = true;
    }
    mQueueChanged.notify_all();
    // The looper's own thread cannot wait for itself; the flag alone ends its loop.
    if (mThread && !mThread->IsCurrent()) {
        mThread->Wait(nullptr);
        mThread.reset();
    }
}

int32_t Looper::ThreadBody()
{
    mDispatchThread.store(std::this_thread::get_id());
    for (;;) {
        Entry entry;
        {
            std::unique_lock lock(mQueueMutex);
            // A quit request ends the loop even while messages remain queued.
            mQueueChanged.wait(lock, [&] { return mQuitRequested || !mQueue.empty(); });
            if (mQuitRequested) break;
            entry = std::move(mQueue.front());
            mQueue.pop_front();
        }
        Dispatch(entry);
    }
    // After the thread ends, IsDispatchThread is false on every thread.
    mDispatchThread.store(std::thread::id());
    std::deque<Entry> dropped;
    std::lock_guard lock(mQueueMutex);
    dropped.swap(mQueue);
    return 0;
}

void Looper::SetExternalWake(std::function<void()> wake)
{
    // The outside loop runs on the thread that installs it.
    mDispatchThread.store(std::this_thread::get_id());
    bool pending;
    {
        std::lock_guard lock(mQueueMutex);
        mExternalWake = std::move(wake);
        // Messages queued before the wake was installed would otherwise wait for the next post.
        pending = !mQueue.empty();
    }
    if (pending && mExternalWake) mExternalWake();
}

int32_t Looper::DispatchPending()
{
    size_t count;
    {
        std::lock_guard lock(mQueueMutex);
        // The count is fixed up front, so messages that handlers post during this call wait for
        // the next call instead of extending this one.
        count = mQueue.size();
    }
    mDispatchThread.store(std::this_thread::get_id());
    int32_t handled = 0;
    for (; count > 0; --count) {
        Entry entry;
        {
            std::lock_guard lock(mQueueMutex);
            if (mQueue.empty() || mQuitRequested) break;
            entry = std::move(mQueue.front());
            mQueue.pop_front();
        }
        Dispatch(entry);
        ++handled;
    }
    return handled;
}

void Looper::Dispatch(Entry& entry)
{
    LockGuard guard(mLock);
    std::shared_ptr<HandlerCore> core = entry.target.lock();
    // The target handler is gone, so the message is dropped.
    if (!core) return;
    Handler* handler = nullptr;
    {
        std::lock_guard lock(core->mutex);
        if (core->looper == this) handler = core->handler;
    }
    // The handler cannot leave this looper while the lock is held (RemoveHandler takes it).
    if (!handler) return;
    // Saved and restored, because the recursive lock lets a handler dispatch again, nested inside
    // this call.
    Message* outer = mCurrentMessage;
    mCurrentMessage = &entry.message;
    DispatchMessage(&entry.message, handler);
    mCurrentMessage = outer;
}

void Looper::DispatchMessage(Message* message, Handler* target)
{
    target->MessageReceived(message);
}

void Looper::Enqueue(Message message, std::weak_ptr<HandlerCore> target)
{
    std::function<void()> wake;
    {
        std::lock_guard lock(mQueueMutex);
        mQueue.push_back(Entry{std::move(message), std::move(target)});
        // The wake function is copied under the mutex and called after it is released, so it never
        // runs with mQueueMutex held.
        wake = mExternalWake;
    }
    mQueueChanged.notify_one();
    if (wake) wake();
}

status_t Looper::AddHandler(Handler* handler)
{
    if (!handler) return kBadValue;
    LockGuard guard(mLock);
    std::lock_guard lock(handler->mCore->mutex);
    // Adding a handler that is already here succeeds and changes nothing.
    if (handler->mCore->looper == this) return kOk;
    if (handler->mCore->looper) return kBadValue;
    handler->mCore->looper = this;
    mHandlers.push_back(handler);
    return kOk;
}

bool Looper::RemoveHandler(Handler* handler)
{
    // The looper cannot be removed from itself.
    if (!handler || handler == this) return false;
    LockGuard guard(mLock);
    auto it = std::find(mHandlers.begin(), mHandlers.end(), handler);
    if (it == mHandlers.end()) return false;
    mHandlers.erase(it);
    std::lock_guard lock(handler->mCore->mutex);
    handler->mCore->looper = nullptr;
    return true;
}

status_t Looper::PostMessage(const Message& message, Handler* target)
{
    Handler* to = target ? target : this;
    // A target that belongs to another looper, or to none, is refused.
    if (to->GetLooper() != this) return kBadHandler;
    return Messenger(to).SendMessage(message);
}

status_t Looper::PostMessage(uint32_t what, Handler* target)
{
    return PostMessage(Message(what), target);
}

bool Looper::IsDispatchThread() const
{
    return mDispatchThread.load() == std::this_thread::get_id();
}

int32_t Looper::CountQueued() const
{
    std::lock_guard lock(mQueueMutex);
    return static_cast<int32_t>(mQueue.size());
}

}  // namespace platform
