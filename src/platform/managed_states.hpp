#pragma once
// Records the shell keeps for the program's life, at most one per type, handed
// to commands that ask for that type.
#include <map>
#include <memory>
#include <typeindex>

#include "platform/fatal.hpp"

namespace zelmor::platform {

class ManagedStates {
 public:
  // A second record of the same type is a broken invariant.
  template <class T>
  void manage(std::shared_ptr<T> state) {
    const std::type_index key(typeid(T));
    if (states_.contains(key)) fatal_stop("a state of this type is already managed");
    states_.emplace(key, std::shared_ptr<void>(std::move(state)));
  }

  // Null when no record of that type is managed.
  template <class T>
  T* get() const {
    const auto it = states_.find(std::type_index(typeid(T)));
    return it == states_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

 private:
  std::map<std::type_index, std::shared_ptr<void>> states_;
};

}  // namespace zelmor::platform
