#pragma once

// A session that Init never connected, counted as logged in on a connection number of its
// own that has no socket of the book behind it: requests pass their login check, and the
// send finds whatever socket the test put in (none, or one that fails).

#include "session/session_handle.h"

namespace korva_test {

inline void LogInWithoutInit(CSessionHandle* session) {
  ConnectionBook::Locked book(session->connections_);
  book.install(session->connections_.nextNumber(), nullptr);
  session->m_nLogined.store(1);
}

}  // namespace korva_test
