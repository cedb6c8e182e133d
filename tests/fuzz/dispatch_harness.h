#pragma once

#include <cstddef>
#include <cstdint>

#include "fuzz/checking_spi.h"
#include "session/callback_task.h"
#include "session/session_handle.h"

namespace korva_fuzz {

// Chunk sizes and node kinds for one input, drawn from a one-byte seed: about half the
// chunks are small (where a "\r\n" is most often torn apart), the rest anywhere up to a
// full read; about one chunk in sixteen arrives as a locally made single-line node.
class ChunkPlan {
 public:
  static constexpr std::size_t kSmallChunk = 16;
  static constexpr std::uint32_t kLocalOneIn = 16;

  explicit ChunkPlan(std::uint8_t seed);

  std::size_t nextSize();
  bool nextIsLocal();

 private:
  std::uint32_t next();

  std::uint32_t state_;
};

// Hands bytes to the callback thread's entry point in nodes, as the receive thread (pool
// nodes) and the local error lines (single-line heap nodes) do, and then delivers what
// the handlers queued meanwhile, as the callback thread would.
class NodeFeeder {
 public:
  NodeFeeder(CSessionHandle& session, CCallBackTask& task) : session_(session), task_(task) {}

  // At most data_node::kReadSize bytes each.
  void received(const char* bytes, std::size_t length);
  void local(const char* bytes, std::size_t length);

 private:
  void drainQueue();

  CSessionHandle& session_;
  CCallBackTask& task_;
};

// The state every run starts from: logged in, with a session id, reading a connection
// that has no socket (so nothing is sent anywhere), and with the calling thread as the callback thread, so
// that a line pushed onto a full queue is dropped instead of waiting for a consumer that
// does not run.
void PrepareSession(CSessionHandle& session);

// One session for the life of the process; its log (into /dev/null) sits at the level
// that builds and writes the record blocks, so the handlers' formatting runs too.
class DispatchHarness {
 public:
  explicit DispatchHarness(CheckingSpi::ViolationHandler onViolation);
  ~DispatchHarness();
  DispatchHarness(const DispatchHarness&) = delete;
  DispatchHarness& operator=(const DispatchHarness&) = delete;

  // Byte 0 seeds the chunk plan; the rest is the byte stream of the front. Each run
  // starts with a fresh framer, so no unfinished line carries over between inputs.
  void run(const std::uint8_t* data, std::size_t size);

  CSessionHandle& session() { return session_; }
  CheckingSpi& spi() { return spi_; }

 private:
  CSessionHandle session_;
  CheckingSpi spi_;
};

}  // namespace korva_fuzz
