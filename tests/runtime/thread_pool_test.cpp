/*
 * Tests ThreadPool through its observable behaviour and its log. LogCapture collects the global
 * logger's lines so tests can count the pool's messages, and the APR environment is set up before
 * any test runs. The tests cover these cases: stopping posts null tasks to end the workers; tasks
 * run once and are deleted only when auto-delete is set; workers are numbered across pools; a full
 * ring refuses and logs; posts made while a worker is going back to sleep still run; worker hooks
 * are called and their results reach tasks.
 */
#include "runtime/thread_pool.h"

#include <apr_errno.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "test_support.h"

namespace {

using KORVAAPI::CAbstractTask;
using KORVAAPI::ThreadPool;
using runtime_test::LogCapture;

// Registered during static initialization so that APR is up before the first test; Google Test
// takes ownership of the environment.
const auto* const kApr = ::testing::AddGlobalTestEnvironment(new runtime_test::AprEnvironment);

// Bound on any single wait, so that a lost wake-up fails the test instead of hanging it.
constexpr long kHangGuardUs = 10 * 1000 * 1000;

template <typename Pred>
bool waitFor(Pred done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(kHangGuardUs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

struct Tally {
  std::atomic<int> runs{0};
  std::atomic<int> deleted{0};
  std::atomic<int> badArgs{0};
};

// Checks what a worker hands to run: without hooks, thrNum is at least 1 and all three pointers
// are null. It also counts runs and destructions.
class CountingTask : public CAbstractTask {
 public:
  CountingTask(Tally& tally, bool autoDelete) : tally_(tally) { setAutoDelete(autoDelete); }
  ~CountingTask() override { tally_.deleted.fetch_add(1); }
  void run(void* args) override {
    const auto* taskArgs = static_cast<const KORVAAPI::TaskArgs*>(args);
    const bool good =
        taskArgs->thrNum >= 1 && taskArgs->arg1 == nullptr && taskArgs->arg2 == nullptr && taskArgs->arg3 == nullptr;
    tally_.badArgs.fetch_add(good ? 0 : 1);
    tally_.runs.fetch_add(1);
  }

 private:
  Tally& tally_;
};

TEST(ThreadPool, StopPostsANullTaskPerWorkerPlusTwoAndEachWorkerTakesOne) {
  LogCapture capture(0);
  ThreadPool pool("stop");
  ASSERT_EQ(pool.start_thread_pool(3), 3);
  EXPECT_EQ(pool.stop_thread_pool(), 0);
  EXPECT_TRUE(pool.is_quit());
  pool.join();
  // Stopping posts 3 + 2 = 5 null tasks; each of the three workers takes one and exits, so 2 are
  // left.
  EXPECT_EQ(pool.getQueNumber(), 2);  // 5 posted, 3 taken
  EXPECT_EQ(capture.countContaining("->stop] get null task and break"), 3u);
  EXPECT_EQ(capture.countContaining("->stop] exit"), 3u);
}

TEST(ThreadPool, RunsEveryTaskOnceAndLeavesOwnedTasksToTheirOwner) {
  constexpr int kAutoTasks = 200;
  Tally tally;
  // Not auto-deleted, so it must outlive the pool, and the test deletes it itself.
  CountingTask* owned = new CountingTask(tally, false);
  {
    ThreadPool pool("tasks");
    pool.start_thread_pool(3);
    for (int i = 0; i < kAutoTasks; ++i) {
      ASSERT_TRUE(pool.post_job(new CountingTask(tally, true)));
    }
    ASSERT_TRUE(pool.post_job(owned));
    pool.stop_thread_pool();
    pool.join();
  }
  EXPECT_EQ(tally.runs.load(), kAutoTasks + 1);
  EXPECT_EQ(tally.badArgs.load(), 0);
  // Only the 200 auto-delete tasks were deleted by the pool.
  EXPECT_EQ(tally.deleted.load(), kAutoTasks);
  delete owned;
  EXPECT_EQ(tally.deleted.load(), kAutoTasks + 1);
}

// Worker numbers found in the "running" lines of the pool called `name`.
std::set<int> runningNumbers(const LogCapture& capture, const std::string& name) {
  const std::string head = "Workthread[";
  const std::string tail = "->" + name + "] [0,(nil),(nil),(nil)] running";
  std::set<int> numbers;
  for (const std::string& line : capture.lines()) {
    const std::size_t at = line.find(head);
    // The tail must end the line, so a line from another pool or a different message is skipped.
    const bool ours = line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
    if (at != std::string::npos && ours) {
      // stoi reads the digits right after the head and stops at the "->" that follows them.
      numbers.insert(std::stoi(line.substr(at + head.size())));
    }
  }
  return numbers;
}

TEST(ThreadPool, WorkersOfAllPoolsAreNumberedInStartOrder) {
  LogCapture capture(0);
  // The counter is global, so numbers continue from whatever earlier tests used.
  const int base = KORVAAPI::nthr_serial_num.load();
  ThreadPool first("first");
  first.start_thread_pool(3);
  // The second pool starts only after the first pool's three workers have logged that they are
  // running.
  ASSERT_TRUE(waitFor([&] { return runningNumbers(capture, "first").size() == 3; }));
  ThreadPool second("second");
  second.start_thread_pool(3);
  ASSERT_TRUE(waitFor([&] { return runningNumbers(capture, "second").size() == 3; }));
  EXPECT_EQ(runningNumbers(capture, "first"), (std::set<int>{base, base + 1, base + 2}));
  EXPECT_EQ(runningNumbers(capture, "second"), (std::set<int>{base + 3, base + 4, base + 5}));
}

TEST(ThreadPool, FullRingRefusesAndLogsTheTask) {
  LogCapture capture(8);
  Tally tally;
  CountingTask task(tally, false);
  {
    ThreadPool pool("full");  // no workers: nothing leaves the ring
    // With no workers the ring only fills, and it takes kTaskQueueSlots − 1 posts, one fewer than
    // its slots.
    for (std::uint32_t i = 0; i + 1 < ThreadPool::kTaskQueueSlots; ++i) {
      ASSERT_TRUE(pool.post_job(&task));
    }
    EXPECT_FALSE(pool.post_job(&task));
    const std::vector<std::string> lines = capture.lines();
    // At log level 8, only the refusal is logged.
    ASSERT_EQ(lines.size(), 1u);
    const std::string& line = lines[0];
    EXPECT_NE(line.find("ThreadPool::post_job - FAIL [full]["), std::string::npos) << line;
    EXPECT_NE(line.find("] for [0x"), std::string::npos) << line;
    EXPECT_EQ(line.substr(line.size() - std::string("][262143]").size()), "][262143]") << line;
  }
  // Stopping a pool without workers posts two null tasks, both refused.
  EXPECT_EQ(capture.countContaining("for [(nil)][262143]"), 2u);
  EXPECT_EQ(tally.runs.load(), 0);
}

// Runs until the pool stops, holding its worker the way the session's long tasks do.
class BusyTask : public CAbstractTask {
 public:
  BusyTask(ThreadPool& pool, std::atomic<int>& started) : pool_(pool), started_(started) {}
  void run(void*) override {
    started_.fetch_add(1);
    // Returns only once the pool is stopping, so the worker stays occupied until stop_thread_pool.
    while (!pool_.is_quit()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

 private:
  ThreadPool& pool_;
  std::atomic<int>& started_;
};

class FlagTask : public CAbstractTask {
 public:
  explicit FlagTask(std::atomic<int>& finished) : finished_(finished) {}
  void run(void*) override { finished_.fetch_add(1); }

 private:
  std::atomic<int>& finished_;
};

// Spins, rather than sleeps, until `finished` reaches `count`, so that the next post
// can follow within microseconds, while the worker is on its way back to sleep.
bool spinUntil(const std::atomic<int>& finished, int count) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(kHangGuardUs);
  // Busy-waits without sleeping, so the next post can come within microseconds.
  while (finished.load() < count) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
  }
  return true;
}

// Mostly short spins, which land a post inside the worker's way back to sleep, and
// now and then a sleep of up to 200 us.
void randomGap(std::mt19937& random) {
  constexpr int kMaxSpins = 3000;
  constexpr int kMaxSleepUs = 200;
  constexpr unsigned kSleepOneIn = 8;
  // Seven gaps in eight are spins and one is a sleep.
  if (random() % kSleepOneIn != 0) {
    const int spins = std::uniform_int_distribution<int>(0, kMaxSpins)(random);
    // Declared volatile so that the empty loop is kept and really takes time.
    for (volatile int i = 0; i < spins; i = i + 1) {
    }
  } else {
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, kMaxSleepUs)(random)));
  }
}

struct WakeCase {
  int busyWorkers;
  int producers;
};

void PrintTo(const WakeCase& c, std::ostream* os) {
  *os << c.busyWorkers << " busy workers, " << c.producers << " producers";
}

class PoolWakeUp : public ::testing::TestWithParam<WakeCase> {};

// Producers post at random gaps and wait for each task before the next: a task left
// in the ring with a worker asleep would never run, since nothing else is posted.
TEST_P(PoolWakeUp, EveryPostedTaskRunsWithoutAFurtherPost) {
  constexpr int kTasksPerProducer = 1000;
  ThreadPool pool("wake");
  pool.start_thread_pool(3);
  std::atomic<int> busyStarted{0};
  // Two busy tasks leave one of the three workers for the producers' tasks.
  for (int i = 0; i < GetParam().busyWorkers; ++i) {
    pool.post_job(new BusyTask(pool, busyStarted));
  }
  // Producers start only once the busy tasks hold their workers.
  ASSERT_TRUE(waitFor([&] { return busyStarted.load() == GetParam().busyWorkers; }));

  std::atomic<int> stranded{0};
  // Outlives the producers: a stranded task still runs when the pool stops.
  std::vector<std::atomic<int>> finished(GetParam().producers);
  std::vector<std::thread> producers;
  for (int p = 0; p < GetParam().producers; ++p) {
    producers.emplace_back([&, p] {
      // Seeded by producer number, so each producer's gap sequence repeats from run to run.
      std::mt19937 random(static_cast<unsigned>(p) + 1);
      for (int i = 1; i <= kTasksPerProducer; ++i) {
        randomGap(random);
        pool.post_job(new FlagTask(finished[p]));
        // A task not run within kHangGuardUs counts as stranded, and that producer stops.
        if (!spinUntil(finished[p], i)) {
          stranded.fetch_add(1);
          return;
        }
      }
    });
  }
  for (std::thread& t : producers) {
    t.join();
  }
  EXPECT_EQ(stranded.load(), 0);
  // Stopping also ends the busy tasks, which watch is_quit.
  pool.stop_thread_pool();
  pool.join();
}

INSTANTIATE_TEST_SUITE_P(Loads, PoolWakeUp,
                         ::testing::Values(WakeCase{0, 1}, WakeCase{0, 4}, WakeCase{2, 1}, WakeCase{2, 4}));

// What the pool's hooks were called with. Hooks are plain functions, hence one global.
struct HookLog {
  std::mutex lock;
  std::vector<std::pair<long, void*>> starts;
  std::vector<int> objectNumbers;
  std::vector<void*> exits;
  std::vector<KORVAAPI::TaskArgs> taskArgs;
};
// Points at the current test's log while its pool runs, and is cleared before the log goes out of
// scope.
HookLog* g_hooks = nullptr;

constexpr long kStartResultBase = 0x5000;
constexpr int kWorkerObjects = 64;
int g_workerObjects[kWorkerObjects];

// Each worker number maps to a fixed address, wrapping modulo 64.
void* objectFor(int number) { return &g_workerObjects[number % kWorkerObjects]; }

long startHook(long arg1, void* arg2) {
  std::lock_guard<std::mutex> hold(g_hooks->lock);
  g_hooks->starts.emplace_back(arg1, arg2);
  // The result depends on arg1, so tasks can be checked for receiving exactly this value as arg1.
  return kStartResultBase + arg1;
}

void* objectHook(int number) {
  std::lock_guard<std::mutex> hold(g_hooks->lock);
  g_hooks->objectNumbers.push_back(number);
  return objectFor(number);
}

bool exitHook(void* arg) {
  std::lock_guard<std::mutex> hold(g_hooks->lock);
  g_hooks->exits.push_back(arg);
  return true;
}

class ArgsTask : public CAbstractTask {
 public:
  explicit ArgsTask(std::atomic<int>& finished) : finished_(finished) {}
  void run(void* args) override {
    {
      std::lock_guard<std::mutex> hold(g_hooks->lock);
      g_hooks->taskArgs.push_back(*static_cast<const KORVAAPI::TaskArgs*>(args));
    }
    finished_.fetch_add(1);
  }

 private:
  std::atomic<int>& finished_;
};

struct HookCase {
  const char* name;
  bool explicitMemArgs;
  long memArg1;  // what the start hook must be called with
};

void PrintTo(const HookCase& c, std::ostream* os) { *os << c.name; }

class PoolHooks : public ::testing::TestWithParam<HookCase> {};

TEST_P(PoolHooks, WorkersCallThemAsTheyStartAndEndAndHandTheirResultsToTasks) {
  constexpr int kWorkers = 3;
  constexpr int kTasks = 30;
  HookLog hooks;
  g_hooks = &hooks;
  int memArg2 = 0;
  int exitArg = 0;
  // Without explicit arguments, the start hook is expected to get kDefaultMemArg1 and a null
  // pointer.
  void* const expectedMemArg2 = GetParam().explicitMemArgs ? &memArg2 : nullptr;
  std::atomic<int> finished{0};
  {
    ThreadPool pool("hooks");
    pool.setCbFunc(&exitHook, &exitArg);
    if (GetParam().explicitMemArgs) {
      pool.setMemTrdFunc(&startHook, GetParam().memArg1, &memArg2);
    } else {
      pool.setMemTrdFunc(&startHook);
    }
    pool.setGetObjFunc(&objectHook);
    pool.start_thread_pool(kWorkers);
    for (int i = 0; i < kTasks; ++i) {
      ASSERT_TRUE(pool.post_job(new ArgsTask(finished)));
    }
    ASSERT_TRUE(waitFor([&] { return finished.load() == kTasks; }));
    {
      std::lock_guard<std::mutex> hold(hooks.lock);
      // Hooks run only at worker exit, so none may have run while the pool is still going.
      EXPECT_TRUE(hooks.exits.empty());  // no worker has ended yet
    }
    pool.stop_thread_pool();
    pool.join();
  }
  g_hooks = nullptr;
  // Each of the three workers calls the start hook once, with the same arguments.
  const std::vector<std::pair<long, void*>> expectedStarts(kWorkers, {GetParam().memArg1, expectedMemArg2});
  EXPECT_EQ(hooks.starts, expectedStarts);
  EXPECT_EQ(hooks.objectNumbers.size(), static_cast<std::size_t>(kWorkers));
  EXPECT_EQ(hooks.exits, std::vector<void*>(kWorkers, &exitArg));
  ASSERT_EQ(hooks.taskArgs.size(), static_cast<std::size_t>(kTasks));
  for (const KORVAAPI::TaskArgs& args : hooks.taskArgs) {
    // A task receives the start hook's result as arg1, its worker's object as arg2 and the exit
    // hook's argument as arg3.
    EXPECT_EQ(args.arg1, reinterpret_cast<void*>(kStartResultBase + GetParam().memArg1));
    EXPECT_EQ(args.arg2, objectFor(args.thrNum));
    EXPECT_EQ(args.arg3, &exitArg);
    // Each worker number appears once among the object-hook calls, so each worker asked only once
    // for its object.
    EXPECT_EQ(std::count(hooks.objectNumbers.begin(), hooks.objectNumbers.end(), args.thrNum), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(MemArgs, PoolHooks,
                         ::testing::Values(HookCase{"Default", false, ThreadPool::kDefaultMemArg1},
                                           HookCase{"Named", true, 42}),
                         [](const ::testing::TestParamInfo<HookCase>& info) { return std::string(info.param.name); });

// Keeps a value of its own across the pool's run; the pool never touches it.
class SpareValueTask : public CAbstractTask {
 public:
  static constexpr double kStep = 1.0;
  // Lives on the stack in its test, so the pool must not delete it.
  SpareValueTask() { setAutoDelete(false); }
  void run(void*) override { m_d0_ += kStep; }
  double spare() const { return m_d0_; }
  void setSpare(double value) { m_d0_ = value; }
};

TEST(ThreadPool, TaskKeepsItsSpareValue) {
  SpareValueTask task;
  EXPECT_EQ(task.spare(), 0.0);
  task.setSpare(0.25);
  {
    ThreadPool pool("spare");
    pool.start_thread_pool(1);
    ASSERT_TRUE(pool.post_job(&task));
    pool.stop_thread_pool();
    pool.join();
  }
  // The single run adds kStep to the value set before posting: 0.25 + 1.0.
  EXPECT_EQ(task.spare(), 0.25 + SpareValueTask::kStep);
}

}  // namespace
