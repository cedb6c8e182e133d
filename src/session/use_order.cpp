/*
 * Keeps positions in a doubly linked list threaded through a vector indexed by position, with
 * oldest_ and newest_ as its two ends; Add and Use link a position at the newest end, Remove and
 * Use splice it out first, and size_ counts the linked positions.
 */
#include "session/use_order.h"

bool UseOrder::Contains(std::size_t position) const { return position < links_.size() && links_[position].linked; }

void UseOrder::Add(std::size_t position) {
  if (Contains(position)) return;
  if (position >= links_.size()) links_.resize(position + 1);
  LinkAsNewest(position);
}

void UseOrder::Use(std::size_t position) {
  if (!Contains(position) || position == newest_) return;
  Unlink(position);
  LinkAsNewest(position);
}

void UseOrder::Remove(std::size_t position) {
  if (Contains(position)) Unlink(position);
}

void UseOrder::LinkAsNewest(std::size_t position) {
  Link& link = links_[position];
  link.older = newest_;
  link.newer = kNone;
  link.linked = true;
  if (newest_ != kNone) links_[newest_].newer = position;
  newest_ = position;
  if (oldest_ == kNone) oldest_ = position;
  ++size_;
}

void UseOrder::Unlink(std::size_t position) {
  Link& link = links_[position];
  if (link.older != kNone) {
    links_[link.older].newer = link.newer;
  } else {
    oldest_ = link.newer;
  }
  if (link.newer != kNone) {
    links_[link.newer].older = link.older;
  } else {
    newest_ = link.older;
  }
  // Resetting the link clears linked, so Contains reports the position gone and a later Add links
  // it again from scratch.
  link = Link{};
  --size_;
}
