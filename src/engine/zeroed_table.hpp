#pragma once
// A fixed-size table that reads 0 wherever nothing was written, whose pages
// the system maps only once they are written: the whole-mask tables of the
// ranks and cover states hold 2^v entries, of which only the m-subset masks
// are ever written or read (2,300 of 2^25 for (25,6,3,3)), so a set of 25
// numbers costs the pages its formations lie in, not 64 MB.
#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace zelmor {

template <class T>
class ZeroedTable {
 public:
  ZeroedTable() = default;
  explicit ZeroedTable(std::size_t n) : size_(n) {
    if (n == 0) return;
#if defined(__linux__)
    // Anonymous pages read as zeros until written; calloc may hand back
    // reused memory and clear all of it.
    void* p = mmap(nullptr, bytes(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
#else
    void* p = std::calloc(n, sizeof(T));
    if (p == nullptr) throw std::bad_alloc();
#endif
    data_ = static_cast<T*>(p);
  }
  ZeroedTable(ZeroedTable&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
  ZeroedTable& operator=(ZeroedTable&& other) noexcept {
    if (this != &other) {
      release();
      data_ = std::exchange(other.data_, nullptr);
      size_ = std::exchange(other.size_, 0);
    }
    return *this;
  }
  ZeroedTable(const ZeroedTable&) = delete;
  ZeroedTable& operator=(const ZeroedTable&) = delete;
  ~ZeroedTable() { release(); }

  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }

 private:
  std::size_t bytes() const { return size_ * sizeof(T); }
  void release() {
    if (data_ == nullptr) return;
#if defined(__linux__)
    munmap(data_, bytes());
#else
    std::free(data_);
#endif
    data_ = nullptr;
    size_ = 0;
  }

  T* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace zelmor
