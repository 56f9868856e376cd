/*
 * Implements the emulated keyboard queue. Push keeps the whole UTF-8 characters of a platform key
 * that fit in three bytes, translates the first byte through the row table, and appends the result
 * under KeyBufLock; PushCode appends a byte as it is. Pop and PopWithTimeout keep calling TryPop,
 * sleeping POLL_MICROS between tries without the lock held. They use the host clock when one is
 * given, and otherwise the steady clock and a real sleep. The function-key strings share the same
 * lock, and PushFuncKey sends them through Push byte by byte, so each byte is translated.
 */
#include "machine/input/KeyBuffer.h"

#include <chrono>
#include <string_view>
#include <thread>

#include "machine/host/HostClock.h"
#include "machine/text/TextMeasure.h"

namespace {

using Lock = std::lock_guard<std::mutex>;

// The function-key strings when the devices are built, F1 to F10.
const char* const DEFAULT_FUNC_KEY_STRS[TKeyBuffer::FUNC_KEY_COUNT] = {
    "load \"", "auto ", "go to ", "list ", "run\r", "save \"", "key ", "print ", "edit .\r", "cont\r",
};

// Platform key codes that arrive as other codes; every other byte is kept.
struct TKeyCodeRow {
    char platform;
    char basic;
};
// Left and Right swap 0x1C and 0x1D, so translating a code twice undoes the swap; PushCode appends
// without translating for this reason.
constexpr TKeyCodeRow KEY_CODE_ROWS[] = {
    {0x01, 0x0C},                     // Home
    {0x04, 0x01},                     // End
    {0x05, 0x12},                     // Insert
    {0x0A, 0x0D},                     // Return or Enter
    {0x0B, static_cast<char>(0xF9)},  // Page Up
    {0x0C, static_cast<char>(0xF8)},  // Page Down
    {0x1C, 0x1D},                     // Left arrow
    {0x1D, 0x1C},                     // Right arrow
};

// Microseconds since the steady clock's epoch when no host clock is given; callers only use
// differences of these values.
int64_t now_micros(const THostClock* clock)
{
    if (clock != nullptr) return clock->NowMicros();
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void sleep_micros(const THostClock* clock, int64_t micros)
{
    if (clock != nullptr)
        clock->SleepMicros(micros);
    else
        std::this_thread::sleep_for(std::chrono::microseconds(micros));
}

// A null stop flag means the wait cannot be cancelled.
bool stopped(const std::atomic<bool>* stop)
{
    return stop != nullptr && stop->load(std::memory_order_acquire);
}

}  // namespace

TKeyBuffer::TKeyBuffer()
{
    InitFuncKeyStr();
}

char TKeyBuffer::TranslateKeyCode(char platformByte)
{
    for (const TKeyCodeRow& row : KEY_CODE_ROWS) {
        if (row.platform == platformByte) return row.basic;
    }
    return platformByte;
}

void TKeyBuffer::Push(const char* bytes, long count)
{
    if (bytes == nullptr || count <= 0) return;
    // An entry holds whole characters only, as many as fit: a character longer than
    // an entry holds (a four-byte one) is dropped whole, with what follows it.
    const std::string_view given(bytes, static_cast<std::size_t>(count));
    std::size_t kept = 0;
    // Example with MAX_KEY_BYTES 3 and the bytes of "aé€" (1, 2 and 3 bytes): kept grows to 1,
    // then 3, and 3 + 3 = 6 exceeds 3, so the entry is "aé" and the euro sign is dropped.
    while (kept < given.size()) {
        const std::size_t step = text_measure::utf8_sequence_length(given, kept);
        if (kept + step > static_cast<std::size_t>(MAX_KEY_BYTES)) break;
        kept += step;
    }
    // kept stays 0 only when the very first character is longer than three bytes.
    if (kept == 0) return;
    std::string key(given.substr(0, kept));
    // Only the first byte is looked up; the continuation bytes of a multi-byte character are never
    // translated.
    key[0] = TranslateKeyCode(key[0]);
    Append(std::move(key));
}

void TKeyBuffer::PushCode(char code)
{
    Append(std::string(1, code));
}

void TKeyBuffer::Append(std::string key)
{
    Lock lock(KeyBufLock);
    // A full queue drops the new key, not an old one, so the earliest typed keys survive.
    if (KeyBuf.size() >= CAPACITY) return;
    KeyBuf.push_back(std::move(key));
}

void TKeyBuffer::PushFuncKey(int n)
{
    const std::string text = FuncKeyStr(n);
    for (const char c : text) Push(&c, 1);
}

bool TKeyBuffer::TryPop(std::string& key)
{
    Lock lock(KeyBufLock);
    if (KeyBuf.empty()) return false;
    key = std::move(KeyBuf.front());
    KeyBuf.pop_front();
    return true;
}

std::string TKeyBuffer::Pop(const THostClock* clock, const std::atomic<bool>* stop)
{
    std::string key;
    // TryPop releases the lock before each sleep, so the window's thread can push while this
    // thread waits.
    while (!TryPop(key)) {
        if (stopped(stop)) return "\r";
        sleep_micros(clock, POLL_MICROS);
    }
    return key;
}

std::string TKeyBuffer::PopWithTimeout(int64_t timeout, const THostClock* clock, const std::atomic<bool>* stop)
{
    const int64_t start = now_micros(clock);
    std::string key;
    while (!TryPop(key)) {
        // The pop is tried before the timeout is checked, so a timeout of 0 still takes a key that
        // is already queued. With a timeout of 50000 the tries come at 0, 20000, 40000 and 60000
        // microseconds, and the wait gives up after the failed try at 60000.
        if (stopped(stop) || now_micros(clock) - start >= timeout) return std::string();
        sleep_micros(clock, POLL_MICROS);
    }
    return key;
}

void TKeyBuffer::Clear()
{
    Lock lock(KeyBufLock);
    KeyBuf.clear();
}

std::size_t TKeyBuffer::Size() const
{
    Lock lock(KeyBufLock);
    return KeyBuf.size();
}

std::string TKeyBuffer::FuncKeyStr(int n) const
{
    // The range check needs no lock, because FUNC_KEY_COUNT never changes.
    if (n < 1 || n > FUNC_KEY_COUNT) return std::string();
    Lock lock(KeyBufLock);
    return FuncKeyStrs[n - 1];
}

void TKeyBuffer::SetFuncKeyStr(int n, const std::string& text)
{
    if (n < 1 || n > FUNC_KEY_COUNT) return;
    Lock lock(KeyBufLock);
    FuncKeyStrs[n - 1] = text;
}

void TKeyBuffer::InitFuncKeyStr()
{
    Lock lock(KeyBufLock);
    for (int i = 0; i < FUNC_KEY_COUNT; ++i) FuncKeyStrs[i] = DEFAULT_FUNC_KEY_STRS[i];
}
