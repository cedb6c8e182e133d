/*
 * Moves log lines off the calling threads. Append and AppendFormat take a LogItem, write the text
 * behind the space kept for the stamp, seal it and queue it under a mutex. A writer thread pops
 * each item, writes the timestamp into that space and hands the buffer to the global logger's
 * output. It then recycles the item: pooled items go back to a lock-free free ring while it has
 * room, and others are deleted. Configure must run before lines are accepted, and Stop drains the
 * queue before the writer ends.
 */
#include "channel/async_logging.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

#include "runtime/lock_free_queue.h"
#include "runtime/log.h"
#include "runtime/thread.h"

namespace KORVAAPI {

namespace {

constexpr std::uint32_t kFreeRingSlots = 4096;
constexpr int kMaxPrefilledItems = static_cast<int>(kFreeRingSlots) - 1;
// Cap on items counted as pooled; items made beyond it are deleted after writing instead of
// recycled.
constexpr int kMaxPooledItems = 4086;
// Lines submitted while this many wait for the writer are dropped.
constexpr std::size_t kBusyQueueSlots = 16384;
constexpr auto kWriterWait = std::chrono::milliseconds(500);
constexpr int kPushFailedLogLevel = 8;
constexpr std::size_t kStampScratchSize = 64;

// Fixed-size first-in first-out queue of items; the caller holds the lock.
class BoundedFifo {
 public:
  explicit BoundedFifo(std::size_t capacity) : slots_(new LogItem*[capacity]), capacity_(capacity) {}

  bool empty() const { return count_ == 0; }
  std::size_t size() const { return count_; }

  bool push(LogItem* item) {
    if (count_ == capacity_) {
      return false;
    }
    // Example: with capacity 4, head 3 and count 2, the item goes to slot (3 + 2) % 4 = 1.
    slots_[(head_ + count_) % capacity_] = item;
    ++count_;
    return true;
  }

  LogItem* pop() {
    LogItem* item = slots_[head_];
    head_ = (head_ + 1) % capacity_;
    --count_;
    return item;
  }

 private:
  std::unique_ptr<LogItem*[]> slots_;
  std::size_t capacity_;
  std::size_t head_ = 0;
  std::size_t count_ = 0;
};

char* TextOf(LogItem* item) { return item->buf + kLogStampLen; }

int TextLength(const LogItem* item) { return item->len - kLogStampLen; }

// Ends the text and notes when and at which level it was logged; the writer stamps it.
void Seal(LogItem* item, int level, int textLen) {
  // The NUL stays inside buf: textLen is at most kMaxLogTextLen, so its index is at most 27 + 4052
  // = 4079.
  TextOf(item)[textLen] = '\0';
  item->len = kLogStampLen + textLen;
  item->level = static_cast<short>(level);
  item->logTime = apr_time_now();
}

}  // namespace

void FormatLogStamp(apr_time_t when, char* stamp) {
  apr_time_exp_t t{};
  apr_time_exp_lt(&t, when);
  // Formatted into scratch because snprintf appends a NUL, which would overwrite the first text
  // character; the memcpy takes exactly the 27 stamp bytes.
  char scratch[kStampScratchSize];
  std::snprintf(scratch, sizeof scratch, "%04d/%02d/%02d %02d:%02d:%02d:%06d ", t.tm_year + 1900, t.tm_mon + 1,
                t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_usec);
  std::memcpy(stamp, scratch, kLogStampLen);
}

class AsyncLogImpl {
 public:
  AsyncLogImpl() : freeQue_(kFreeRingSlots), busyQue_(kBusyQueueSlots), hThr_(&AsyncLogImpl::WriterEntry, this) {}
  ~AsyncLogImpl();
  AsyncLogImpl(const AsyncLogImpl&) = delete;
  AsyncLogImpl& operator=(const AsyncLogImpl&) = delete;

  void Prefill(int count);
  bool Start();
  void Stop();
  LogItem* TakeItem();
  void Submit(LogItem* item);

 private:
  bool ReservePoolSlot();
  void Recycle(LogItem* item);
  LogItem* NextItem();
  void WriterLoop();
  static void WriterEntry(void* self) { static_cast<AsyncLogImpl*>(self)->WriterLoop(); }

  bool running_ = false;  // guarded by mutex_
  std::atomic<int> numLogItem_{0};
  LOCK_FREE::ArrayLockFreeQueue<LogItem*> freeQue_;
  BoundedFifo busyQue_;
  apr_pool_t* mpool_ = nullptr;
  Thread hThr_;
  bool started_ = false;
  std::condition_variable dataCond_;
  std::mutex mutex_;
};

// Stop comes first, so the writer has drained the queue and ended before the items and its pool
// are freed.
AsyncLogImpl::~AsyncLogImpl() {
  Stop();
  LogItem* item = nullptr;
  while (freeQue_.pop(item)) {
    delete item;
  }
  while (!busyQue_.empty()) {
    delete busyQue_.pop();
  }
  if (mpool_ != nullptr) {
    apr_pool_destroy(mpool_);
  }
}

void AsyncLogImpl::Prefill(int count) {
  for (int i = 0; i < count; ++i) {
    LogItem* item = new LogItem;
    item->isFromPool = 1;
    ++numLogItem_;
    if (!freeQue_.push(item)) {
      Recycle(item);
    }
  }
}

bool AsyncLogImpl::Start() {
  if (apr_pool_create(&mpool_, nullptr) != APR_SUCCESS) {
    mpool_ = nullptr;
    return false;
  }
  {
    std::lock_guard<std::mutex> guard(mutex_);
    // Set before the thread starts; otherwise the writer could find running_ false on an empty
    // queue and end at once.
    running_ = true;
  }
  started_ = hThr_.start(mpool_) == 0;
  if (!started_) {
    std::lock_guard<std::mutex> guard(mutex_);
    running_ = false;
  }
  return started_;
}

void AsyncLogImpl::Stop() {
  {
    std::lock_guard<std::mutex> guard(mutex_);
    running_ = false;
  }
  dataCond_.notify_all();
  if (started_) {
    hThr_.join();
    started_ = false;
  }
}

// compare_exchange_weak reloads count on failure, so the cap is rechecked each round; the result
// is false once kMaxPooledItems items are counted.
bool AsyncLogImpl::ReservePoolSlot() {
  int count = numLogItem_.load();
  while (count < kMaxPooledItems) {
    if (numLogItem_.compare_exchange_weak(count, count + 1)) {
      return true;
    }
  }
  return false;
}

LogItem* AsyncLogImpl::TakeItem() {
  LogItem* item = nullptr;
  if (freeQue_.pop(item)) {
    return item;
  }
  item = new LogItem;
  item->isFromPool = ReservePoolSlot() ? 1 : 0;
  return item;
}

void AsyncLogImpl::Recycle(LogItem* item) {
  if (item->isFromPool != 0 && freeQue_.push(item)) {
    return;
  }
  if (item->isFromPool != 0) {
    --numLogItem_;
  }
  delete item;
}

void AsyncLogImpl::Submit(LogItem* item) {
  bool queued = false;
  bool wake = false;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    queued = running_ && busyQue_.push(item);
    // Wakes the writer only when the queue goes from empty to one item, since the writer sleeps
    // only on an empty queue; kWriterWait bounds any missed wake.
    wake = queued && busyQue_.size() <= 1;
  }
  if (wake) {
    dataCond_.notify_one();
  }
  if (!queued) {
    LOG(kPushFailedLogLevel, "LogMessage: push failed - %d,%.*s", TextLength(item), TextLength(item), TextOf(item));
    Recycle(item);
  }
}

LogItem* AsyncLogImpl::NextItem() {
  std::unique_lock<std::mutex> lock(mutex_);
  // Returns null only once stopped and empty, so lines queued before Stop are still written.
  while (busyQue_.empty()) {
    if (!running_) {
      return nullptr;  // stopped and every queued line written
    }
    dataCond_.wait_for(lock, kWriterWait);
  }
  return busyQue_.pop();
}

void AsyncLogImpl::WriterLoop() {
  while (LogItem* item = NextItem()) {
    FormatLogStamp(item->logTime, item->buf);
    __PRINT output = g_log_conf.out_func.load();
    if (output != nullptr) {
      output(item->buf);
    }
    Recycle(item);
  }
}

AsyncLogging::AsyncLogging(int initFreeQueSize)
    : logLevel_(kDefaultAsyncLogLevel), logImpl_(nullptr), initFreeQueSize_(initFreeQueSize) {}

AsyncLogging::~AsyncLogging() { Stop(); }

bool AsyncLogging::Configure() {
  if (logImpl_ != nullptr) {
    return false;
  }
  auto impl = std::make_unique<AsyncLogImpl>();
  // Prefills initFreeQueSize minus one, held to 0..4095: e.g. 10 prefills 9 and 10000 prefills
  // 4095.
  impl->Prefill(std::clamp(initFreeQueSize_ - 1, 0, kMaxPrefilledItems));
  if (!impl->Start()) {
    return false;
  }
  logImpl_ = impl.release();
  return true;
}

void AsyncLogging::Stop() {
  delete logImpl_;
  logImpl_ = nullptr;
}

void AsyncLogging::Append2(int level, const char* format, va_list args) {
  // Only levels above logLevel_ pass (with the default 5, level 6 is kept and 5 dropped); before
  // Configure or after Stop every line is dropped.
  if (level <= logLevel_ || logImpl_ == nullptr) {
    return;
  }
  LogItem* item = logImpl_->TakeItem();
  // vsnprintf returns the length it would have written, or a negative value on error. The clamp
  // gives what is actually in the buffer, e.g. a 5000-character line keeps 4052.
  const int written = std::vsnprintf(TextOf(item), kMaxLogTextLen + 1, format, args);
  const int textLen = std::clamp(written, 0, kMaxLogTextLen);
  Seal(item, level, textLen);
  logImpl_->Submit(item);
}

void AsyncLogging::AppendFormat(int level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  Append2(level, format, args);
  va_end(args);
}

void AsyncLogging::Append(int level, const char* text, std::size_t len) {
  if (level <= logLevel_ || logImpl_ == nullptr) {
    return;
  }
  LogItem* item = logImpl_->TakeItem();
  const int textLen = static_cast<int>(std::min<std::size_t>(len, kMaxLogTextLen));
  std::memcpy(TextOf(item), text, static_cast<std::size_t>(textLen));
  Seal(item, level, textLen);
  logImpl_->Submit(item);
}

}  // namespace KORVAAPI
