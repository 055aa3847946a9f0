#pragma once
// The pending-update state: the offer of the last successful check and the
// verified package downloaded for it, each behind its own lock. No function
// here holds both locks, nor one of them while it calls out.
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "update/offer.hpp"

namespace zelmor::update {

using Package = std::vector<std::uint8_t>;

class Pending {
 public:
  std::optional<UpdateOffer> offer() {
    std::lock_guard lock(update_mutex_);
    return update_;
  }
  void set_offer(std::optional<UpdateOffer> offer) {
    std::lock_guard lock(update_mutex_);
    update_ = std::move(offer);
  }

  void set_bytes(std::optional<Package> bytes) {
    std::lock_guard lock(bytes_mutex_);
    bytes_ = std::move(bytes);
  }
  // Takes the package out; the field is empty afterwards.
  std::optional<Package> take_bytes() {
    std::lock_guard lock(bytes_mutex_);
    std::optional<Package> out = std::move(bytes_);
    bytes_.reset();
    return out;
  }
  bool has_bytes() {
    std::lock_guard lock(bytes_mutex_);
    return bytes_.has_value();
  }

 private:
  std::mutex update_mutex_;
  std::optional<UpdateOffer> update_;  // the last successful check's offer
  std::mutex bytes_mutex_;
  std::optional<Package> bytes_;  // the verified package for an offer
};

}  // namespace zelmor::update
