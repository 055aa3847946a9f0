#include "lib/app_state.hpp"

namespace zelmor {

ParamsDto default_params() { return ParamsDto{15, 6, 4, 5}; }

Options default_options() { return Options{}; }

AppState::AppState(ParamsDto params, Options options) : service{"main", params, options} {}

AppState::~AppState() {
  // Waits for a running engine while holding the main lock, as the teardown
  // must; the members' own destructors then find nothing left to wait for.
  drop_run_service(*service.lock());
}

}  // namespace zelmor
