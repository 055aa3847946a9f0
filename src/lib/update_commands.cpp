// update_check, update_download and update_install over the shell's managed
// pending-update state. The two checks and the download run on the runtime's
// blocking pool, since they wait on the network; the install runs on the
// calling (main) thread and, when it succeeds, ends the process.
#include <memory>
#include <string>

#include "lib/args.hpp"
#include "lib/command_groups.hpp"
#include "platform/shell.hpp"
#include "update/settings.hpp"
#include "update/updater.hpp"

namespace zelmor {
namespace {

constexpr const char* kProgressEvent = "update-progress";

// The shell's pending-update state and updater settings; the state lives as
// long as the process, so tasks keep plain pointers to it.
struct UpdateContext {
  update::Pending* pending = nullptr;
  platform::AppHandle* app = nullptr;
};

UpdateContext context_of(const platform::CommandRequest& request, const char* field) {
  update::Pending* pending = request.app != nullptr ? request.app->state<update::Pending>() : nullptr;
  if (pending == nullptr) {
    throw ArgError("state not managed for field `" + std::string(field) + "` on command `" + request.name + "`");
  }
  return {pending, request.app};
}

update::UpdaterSettings settings_of(platform::AppHandle& app) {
  update::UpdaterSettings s = update::settings_from_config(app.config());
  s.before_exit = [&app] { app.pre_exit_cleanup(); };
  s.exit_abandoned = [&app] { app.undo_pre_exit_cleanup(); };
  return s;
}

Answer guarded(const std::function<std::string()>& step) {
  try {
    return Answer::value(step());
  } catch (const update::UpdateError& e) {
    return Answer::error(e.what());
  }
}

std::function<Answer()> update_check(AppState&, const platform::CommandRequest& request) {
  const std::string lang = read_arg<std::string>(request, "lang");
  const UpdateContext ctx = context_of(request, "state");
  return [ctx, lang] {
    return guarded([&] {
      const update::UpdaterSettings settings = settings_of(*ctx.app);
      const auto client = update::http_client_for(settings);
      return update::check_for_update(*ctx.pending, settings, lang, *client);
    });
  };
}

std::function<Answer()> update_download(AppState&, const platform::CommandRequest& request) {
  const UpdateContext ctx = context_of(request, "state");
  return [ctx] {
    return guarded([&] {
      const auto offer = ctx.pending->offer();
      const auto client = update::http_client_for(offer ? offer->settings : settings_of(*ctx.app));
      update::download_update(*ctx.pending, *client, [&ctx](std::uint64_t done, std::optional<std::uint64_t> total) {
        ctx.app->emit(kProgressEvent, update::progress_json(done, total));
      });
      return std::string("null");
    });
  };
}

Answer update_install(AppState&, const platform::CommandRequest& request) {
  const UpdateContext ctx = context_of(request, "state");
  return guarded([&]() -> std::string { update::install_update(*ctx.pending); });
}

constexpr CommandEntry kUpdateCommands[] = {
    task_command("update_check", Pool::Blocking, update_check),
    task_command("update_download", Pool::Blocking, update_download),
    sync_command("update_install", update_install),
};

}  // namespace

std::span<const CommandEntry> update_commands() { return kUpdateCommands; }

}  // namespace zelmor
