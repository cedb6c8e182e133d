#pragma once

#include <cstddef>
#include <limits>
#include <vector>

// Positions (small indexes into a list kept elsewhere) in the order of their last use, so
// that the least recently used one is known at once however many there are: adding,
// using, removing and finding the oldest take constant time. Not thread-safe: the owner
// guards it.
class UseOrder {
 public:
  std::size_t Size() const { return size_; }
  bool Contains(std::size_t position) const;
  // Adds a position that is not in the order as the most recently used one.
  void Add(std::size_t position);
  // Makes a position of the order the most recently used one; others are left out.
  void Use(std::size_t position);
  // Takes a position out; one that is not in the order is left out.
  void Remove(std::size_t position);
  // The least recently used position; only while Size() is not 0.
  std::size_t Oldest() const { return oldest_; }

 private:
  static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

  struct Link {
    std::size_t older = kNone;
    std::size_t newer = kNone;
    bool linked = false;
  };

  void LinkAsNewest(std::size_t position);
  void Unlink(std::size_t position);

  std::vector<Link> links_;  // by position, grown to the highest position added
  std::size_t oldest_ = kNone;
  std::size_t newest_ = kNone;
  std::size_t size_ = 0;
};
