// The connection book: how connections are numbered, which one is current, and the one
// receive loop.
#include <gtest/gtest.h>

#include <apr_pools.h>

#include "errors/apr_init.h"
#include "session/connection_book.h"

namespace {

using Number = ConnectionBook::Number;

// Connections that deliver nothing can be made by the thousand (a front that accepts
// and closes): a number must never come round to one that may still stand somewhere.
TEST(ConnectionBook, NumbersConnectionsFromOneAndNeverGivesANumberTwice) {
  static constexpr Number kPast16Bits = 65536;
  ConnectionBook book;
  const Number first = book.nextNumber();
  EXPECT_EQ(first, 1u);
  ConnectionBook::Locked(book).markAnswered(first);
  ConnectionBook::Locked(book).markLost(first);
  Number last = first;
  for (Number given = 1; given <= kPast16Bits; ++given) last = book.nextNumber();
  EXPECT_EQ(last, first + kPast16Bits);
  EXPECT_EQ(book.current(), ConnectionBook::kNone);  // numbering alone makes nothing current
  EXPECT_FALSE(book.answered(last));                 // the marks of the first are not the last's
  EXPECT_FALSE(book.lost(last));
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

// Lines of a connection change the session only while it is live: current and not
// found broken.
TEST(ConnectionBook, TheCurrentConnectionIsLiveUntilMarkedLost) {
  ConnectionBook book;
  const Number connection = book.nextNumber();
  ConnectionBook::Locked locked(book);
  EXPECT_FALSE(book.currentIsLive());  // none is current
  locked.install(connection, nullptr);
  EXPECT_TRUE(locked.isLive(connection));
  EXPECT_TRUE(book.currentIsLive());
  EXPECT_FALSE(locked.isLive(connection + 1));
  EXPECT_FALSE(locked.isLive(ConnectionBook::kNone));  // a line the library made itself
  locked.markLost(connection);
  EXPECT_TRUE(locked.isCurrent(connection));  // until Init replaces it
  EXPECT_FALSE(locked.isLive(connection));
  EXPECT_FALSE(book.currentIsLive());
  EXPECT_TRUE(book.lost(connection));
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
