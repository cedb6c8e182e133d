// The connection book: how connections are numbered, which one is current, and the one
// receive loop.
#include <gtest/gtest.h>

#include <apr_pools.h>

#include <limits>

#include "errors/apr_init.h"
#include "session/connection_book.h"

namespace {

using Number = ConnectionBook::Number;

TEST(ConnectionBook, NumbersConnectionsFromOneAndNeverGivesNone) {
  ConnectionBook book;
  EXPECT_EQ(book.nextNumber(), 1);
  for (unsigned given = 1; given < std::numeric_limits<Number>::max(); ++given) book.nextNumber();
  EXPECT_EQ(book.current(), ConnectionBook::kNone);  // numbering alone makes nothing current
  EXPECT_EQ(book.nextNumber(), 1);                   // past the largest number, 0 is skipped
}

apr_status_t noteFreed(void* freed) {
  *static_cast<bool*>(freed) = true;
  return APR_SUCCESS;
}

TEST(ConnectionBook, TheInstalledConnectionIsCurrentUntilForgottenWithItsMemory) {
  korva_apr_retain();
  apr_pool_t* pool = nullptr;
  ASSERT_EQ(apr_pool_create(&pool, nullptr), APR_SUCCESS);
  bool freed = false;
  apr_pool_cleanup_register(pool, &freed, noteFreed, apr_pool_cleanup_null);
  ConnectionBook book;
  const Number connection = book.nextNumber();
  {
    ConnectionBook::Locked locked(book);
    EXPECT_FALSE(locked.isCurrent(ConnectionBook::kNone));  // not even while none is current
    locked.install(connection, pool);
    EXPECT_TRUE(locked.isCurrent(connection));
    EXPECT_FALSE(locked.isCurrent(connection + 1));
    EXPECT_FALSE(freed);
    locked.forgetCurrent();
    EXPECT_FALSE(locked.isCurrent(connection));
  }
  EXPECT_TRUE(freed);
  EXPECT_EQ(book.current(), ConnectionBook::kNone);
  korva_apr_release();
}

TEST(ConnectionBook, OneReceiveLoopIsClaimedUntilItEnds) {
  ConnectionBook book;
  ConnectionBook::Locked locked(book);
  EXPECT_TRUE(locked.claimReceiver());
  EXPECT_FALSE(locked.claimReceiver());
  locked.receiverEnded();
  EXPECT_TRUE(locked.claimReceiver());
}

}  // namespace
