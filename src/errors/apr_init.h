#pragma once

#include <mutex>

// A process-wide runtime shared by counted users: the first retain starts it, the last
// release stops it. Instances are constant-initialised and trivially destructible, so a
// user that lets go during process exit, after the static destructors have run, still
// finds the count intact.
class SharedRuntime {
 public:
  using Hook = void (*)();

  constexpr SharedRuntime(Hook start, Hook stop) : start_(start), stop_(stop) {}
  SharedRuntime(const SharedRuntime&) = delete;
  SharedRuntime& operator=(const SharedRuntime&) = delete;

  void retain();
  void release();

 private:
  const Hook start_;
  const Hook stop_;
  std::mutex mutex_;
  int users_ = 0;
};

// APR for the whole library. The load-time holder `g_apr_init` is one user and every live
// API session must be another (retain when it is built, release when it is freed), so
// unloading the library while sessions still run leaves APR up until the last one ends.
void korva_apr_retain();
void korva_apr_release();

// Holds APR from the loading of the library to its unloading.
class AprInit {
 public:
  AprInit() { korva_apr_retain(); }
  ~AprInit() { korva_apr_release(); }
  AprInit(const AprInit&) = delete;
  AprInit& operator=(const AprInit&) = delete;
};

extern AprInit g_apr_init;
