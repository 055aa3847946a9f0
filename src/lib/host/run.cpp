#include "lib/host/run.hpp"

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>

#include "lib/app_state.hpp"
#include "lib/hits_commands.hpp"
#include "lib/host/app_context.hpp"
#include "lib/host/host_commands.hpp"
#include "lib/host/page_assets.hpp"
#include "lib/host/setup.hpp"
#include "lib/router.hpp"
#include "platform/fatal.hpp"
#include "platform/shell.hpp"
#include "platform/thread.hpp"
#include "update/pending.hpp"

namespace zelmor::host {

namespace {

constexpr std::size_t kConfigStackBytes = 8 * 1024 * 1024;

bool invoke_handler(platform::CommandRequest& request) {
  AppState* st = request.app != nullptr ? request.app->state<AppState>() : nullptr;
  if (st == nullptr) {
    request.reply->reject("state not managed for field `st` on command `" + request.name + "`");
    return true;
  }
  return dispatch_command(*st, request);
}

// A close request that no page answers ends the program as the page's own
// shutdown does: a run in progress is stopped and joined first.
void close_without_page(platform::AppHandle& app) {
  if (AppState* st = app.state<AppState>()) {
    stop_engine_and_exit(*st, &app);
  } else {
    app.exit(0);
  }
}

// A hits scan that a page started is seen by nobody once that page is gone:
// on the largest parameters it would hold a core for half an hour.
void page_gone(platform::AppHandle& app) {
  if (AppState* st = app.state<AppState>()) cancel_hits_scans(*st);
}

}  // namespace

AppContext build_context(const std::function<AppContext()>& generate) {
  std::optional<AppContext> context;
  std::string error;
  const auto failed = [](const char* why) {
    std::fprintf(stderr, "a configuração gerada falhou durante a criação: %s\n", why);
    platform::exit_process(platform::kFatalExitCode);
  };
  const bool started = platform::run_on_thread_with_stack(
      kConfigStackBytes, "gen-context",
      [&context, &generate, &failed] {
        try {
          context = generate();
        } catch (const std::exception& e) {
          failed(e.what());
        } catch (...) {
          // Whatever was thrown, it must not end the thread by terminate.
          failed("unknown error");
        }
      },
      error);
  if (!started) platform::fatal_stop("unable to create thread with 8MiB stack: " + error);
  return std::move(*context);
}

void run(const std::function<void(AppContext&)>& adjust) {
  platform::Builder builder;
  builder.plugin(platform::clipboard_plugin())
      .plugin(platform::dialog_plugin())
      .plugin(platform::opener_plugin())
      .plugin(platform::updater_plugin());
  builder.manage(std::make_shared<update::Pending>());
  builder.manage(std::make_shared<AppState>());
  builder.invoke_handler(invoke_handler).setup(setup).close_hook(close_without_page).page_gone_hook(page_gone);

  AppContext context = build_context([] { return generate_context(page_assets()); });
  if (adjust) adjust(context);
  platform::BuildResult built = builder.build(std::move(context.config));
  if (!built.app) platform::fatal_stop("erro ao iniciar o Zelmor: " + built.error);
  built.app->run();
  platform::fatal_stop("the event loop returned");
}

}  // namespace zelmor::host
