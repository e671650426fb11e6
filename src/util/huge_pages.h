// Large buffers on huge pages: the first touch of a fresh page costs a page fault, and on a
// virtual machine a fault costs microseconds; a 2 MiB page takes one fault instead of 512.
#pragma once

#include <cstddef>
#include <vector>

namespace memory {

// Asks the system to back the whole 2 MiB pages inside [p, p + bytes) with huge pages when
// they are first touched (advice only; nothing happens for a smaller range or where the
// system offers none). Call it before the range is written.
void adviseHugePages(const void* p, std::size_t bytes);

// v.reserve(n), with the reserved room advised onto huge pages.
template <class T>
void reserveOnHugePages(std::vector<T>& v, std::size_t n) {
  if (v.capacity() >= n) return;
  v.reserve(n);
  adviseHugePages(v.data(), v.capacity() * sizeof(T));
}

// v.resize(n) of a vector that is about to be filled, with fresh room on huge pages.
template <class T>
void resizeOnHugePages(std::vector<T>& v, std::size_t n) {
  reserveOnHugePages(v, n);
  v.resize(n);
}

}  // namespace memory
