#include "fuzz/dispatch_harness.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "runtime/thread.h"

namespace korva_fuzz {

namespace {

constexpr long kPreparedSessionId = 8001;
constexpr unsigned short kPreparedConnection = 1;
constexpr unsigned kPreparedLogins = 1;
// Above 2 the handlers build their record blocks; the blocks are written at level 4.
constexpr unsigned kRecordLogLevel = 3;
constexpr char kLogSink[] = "/dev/null";

// xorshift32 needs a non-zero state; the seed byte is spread over all 32 bits.
constexpr std::uint32_t kSeedSpread = 0x9E3779B9u;

}  // namespace

ChunkPlan::ChunkPlan(std::uint8_t seed) : state_((seed + 1u) * kSeedSpread) {}

std::uint32_t ChunkPlan::next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

std::size_t ChunkPlan::nextSize() {
  const bool small = (next() & 1u) == 0;
  const std::size_t limit = small ? kSmallChunk : data_node::kReadSize;
  return 1 + next() % limit;
}

bool ChunkPlan::nextIsLocal() { return next() % kLocalOneIn == 0; }

void NodeFeeder::received(const char* bytes, std::size_t length) {
  data_node* node = session_.getDataObject();
  if (node == nullptr) node = new data_node(EN_FROM_NEW);
  const std::size_t kept = std::min(length, data_node::kReadSize);
  std::memcpy(node->buff, bytes, kept);
  node->buf_len = kept;
  node->isSingleCmd = false;
  node->connection = session_.connections_.current();
  task_.deliver(node);
  drainQueue();
}

void NodeFeeder::local(const char* bytes, std::size_t length) {
  data_node* node = CSessionHandle::getNewDataObj();
  const std::size_t kept = std::min(length, data_node::kReadSize);
  std::memcpy(node->buff, bytes, kept);
  node->buf_len = kept;
  task_.deliver(node);
  drainQueue();
}

// Bounded by the queue's size, so a handler that queues a line for every line it gets
// cannot keep a run going for ever.
void NodeFeeder::drainQueue() {
  for (unsigned left = CSessionHandle::kDataQueueSlots; left > 0; --left) {
    data_node* node = session_.popData();
    if (node == nullptr) return;
    task_.deliver(node);
  }
}

void PrepareSession(CSessionHandle& session) {
  session.m_cbThrId.store(KORVAAPI::GetCurThrID());
  session.m_connectStatus.store(EN_DISCONNECT);
  session.m_enValidAPI.store(CSessionHandle::VALID_API_VERSION);
  session.m_nLogined.store(kPreparedLogins);
  session.m_sessionID.store(kPreparedSessionId);
  // Received lines come from this connection, so that check-connect answers count.
  ConnectionBook::Locked(session.connections_).install(kPreparedConnection, nullptr);
}

DispatchHarness::DispatchHarness(CheckingSpi::ViolationHandler onViolation) : spi_(std::move(onViolation)) {
  session_.log_.openNamedByApplication(kLogSink);
  session_.log_.setLevel(kRecordLogLevel);
  session_.m_pSpi.store(&spi_);
}

DispatchHarness::~DispatchHarness() { session_.m_pSpi.store(nullptr); }

void DispatchHarness::run(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  PrepareSession(session_);
  CCallBackTask task(&session_);
  NodeFeeder feeder(session_, task);
  ChunkPlan plan(data[0]);
  const char* stream = reinterpret_cast<const char*>(data + 1);
  std::size_t left = size - 1;
  while (left > 0) {
    const std::size_t length = std::min(plan.nextSize(), left);
    if (plan.nextIsLocal()) {
      feeder.local(stream, length);
    } else {
      feeder.received(stream, length);
    }
    stream += length;
    left -= length;
  }
}

}  // namespace korva_fuzz
