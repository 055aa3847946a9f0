// The built-in configuration the shell is built from.
#include <gtest/gtest.h>

#include <fstream>

#include <glib.h>
#include <nlohmann/json.hpp>

#include "lib/app_version.hpp"
#include "lib/host/app_context.hpp"
#include "lib/host/page_assets.hpp"
#include "platform/assets.hpp"

namespace zelmor::testing {
namespace {

// g_base64_decode allocates the decoded bytes and sets len. The bytes are copied into the string
// before g_free releases them.
std::string base64_decode(const std::string& text) {
  gsize len = 0;
  guchar* bytes = g_base64_decode(text.c_str(), &len);
  std::string out(reinterpret_cast<const char*>(bytes), len);
  g_free(bytes);
  return out;
}

// The window starts hidden and undecorated. The janela_pronta command is what later shows and
// focuses it.
TEST(GeneratedContext, HoldsTheIdentityAndTheOneHiddenFramelessWindow) {
  const host::AppContext ctx = host::generate_context(host::page_assets());
  EXPECT_EQ(ctx.config.product_name, "Zelmor");
  EXPECT_EQ(ctx.config.version, "0.1.1");
  EXPECT_EQ(ctx.config.identifier, "br.zelmor.app");
  EXPECT_EQ(ctx.package.name, "zelmor");
  EXPECT_EQ(ctx.package.version, "0.1.1");
  EXPECT_EQ(ctx.package.description, "Zelmor - gerador de fechamentos");
  EXPECT_TRUE(ctx.package.authors.empty());
  EXPECT_EQ(ctx.build.frontend_dist, "../dist");
  EXPECT_EQ(ctx.build.dev_server_port, 1420u);

  ASSERT_EQ(ctx.config.windows.size(), 1u);
  const platform::WindowConfig& w = ctx.config.windows[0];
  EXPECT_EQ(w.label, "main");
  EXPECT_EQ(w.url, "index.html");
  EXPECT_EQ(w.title, "Zelmor");
  EXPECT_EQ(w.width, 1280u);
  EXPECT_EQ(w.height, 800u);
  EXPECT_EQ(w.min_width, 1120u);
  EXPECT_EQ(w.min_height, 720u);
  EXPECT_TRUE(w.center);
  EXPECT_TRUE(w.resizable);
  EXPECT_FALSE(w.visible);
  EXPECT_FALSE(w.decorations);
  EXPECT_FALSE(w.drag_drop);
  EXPECT_TRUE(w.focus);
  EXPECT_EQ(std::tie(w.background.r, w.background.g, w.background.b, w.background.a),
            std::make_tuple(std::uint8_t{0xF2}, std::uint8_t{0xF2}, std::uint8_t{0xF3}, std::uint8_t{0xFF}));
}

// Empty page assets still yield the full configuration. The version is compared against
// page/package.json in the source tree, so these three sources must change together.
TEST(GeneratedContext, TheVersionCommandTheConfigurationAndThePagePackageAgreeOnTheVersion) {
  const host::AppContext ctx = host::generate_context({});
  EXPECT_EQ(ctx.config.version, kAppVersion);
  EXPECT_EQ(ctx.package.version, kAppVersion);
  std::ifstream in(ZELMOR_SOURCE_DIR "/page/package.json");
  ASSERT_TRUE(in.good());
  EXPECT_EQ(nlohmann::json::parse(in).at("version"), kAppVersion);
}

// The size pins the total number of grants, while the loop checks a named sample of them. Grants
// are tied to the window label "main".
TEST(GeneratedContext, TheCapabilityGrantsExactlyTheShellCommandsOfThePageToWindowMain) {
  const platform::Capability cap = host::page_capability();
  EXPECT_EQ(cap.size(), 106u);
  EXPECT_EQ(cap.windows, std::vector<std::string>{"main"});
  for (const auto& [plugin, command] :
       std::vector<std::pair<std::string, std::string>>{{"clipboard-manager", "read_text"},
                                                        {"clipboard-manager", "write_text"},
                                                        {"dialog", "save"},
                                                        {"event", "listen"},
                                                        {"event", "unlisten"},
                                                        {"path", "resolve_directory"},
                                                        {"path", "join"},
                                                        {"webview", "set_webview_background_color"},
                                                        {"window", "destroy"},
                                                        {"window", "inner_size"},
                                                        {"window", "is_maximized"},
                                                        {"window", "minimize"},
                                                        {"window", "set_background_color"},
                                                        {"window", "show"},
                                                        {"window", "toggle_maximize"},
                                                        {"window", "start_dragging"},
                                                        {"window", "internal_toggle_maximize"},
                                                        {"opener", "open_url"}}) {
    // permits needs both the window label and the plugin/command pair to match.
    EXPECT_TRUE(cap.permits("main", {plugin, command})) << plugin << "|" << command;
  }
  EXPECT_FALSE(cap.permits("main", {"window", "set_title"}));
  EXPECT_FALSE(cap.permits("main", {"shell", "execute"}));
  EXPECT_FALSE(cap.permits("other", {"window", "show"}));
  // The program's own commands are not plug-in commands.
  EXPECT_FALSE(cap.permits("main", {"core", "snapshot"}));
}

// The endpoint keeps its double-brace placeholders literally. The installer arguments are three
// separate strings in this order.
TEST(GeneratedContext, UpdaterSettingsCarryTheEndpointTemplateAndAMinisignPublicKey) {
  const host::AppContext ctx = host::generate_context({});
  ASSERT_EQ(ctx.updater.endpoints.size(), 1u);
  const std::string& endpoint = ctx.updater.endpoints[0];
  EXPECT_TRUE(endpoint.starts_with("https://"));
  EXPECT_TRUE(endpoint.ends_with("/v1/update/{{target}}/{{arch}}/{{current_version}}"));
  EXPECT_EQ(ctx.updater.install_mode, "basicUi");
  EXPECT_EQ(ctx.updater.installer_args, (std::vector<std::string>{"/VERYSILENT", "/SUPPRESSMSGBOXES", "/NORESTART"}));

  // The public key setting is base64 of a two-line text: a comment line, then the key line.
  EXPECT_EQ(ctx.updater.pubkey.size(), 152u);
  const std::string text = base64_decode(ctx.updater.pubkey);
  const auto nl = text.find('\n');
  ASSERT_NE(nl, std::string::npos);
  EXPECT_TRUE(text.starts_with("untrusted comment: minisign public key "));
  std::string key_line = text.substr(nl + 1);
  while (!key_line.empty() && key_line.back() == '\n') key_line.pop_back();
  // 56 base64 characters decode to 56 / 4 × 3 = 42 bytes, the length checked next.
  EXPECT_EQ(key_line.size(), 56u);
  const std::string key = base64_decode(key_line);
  EXPECT_EQ(key.size(), 42u);
  // The decoded key begins with the two-byte algorithm tag "Ed".
  EXPECT_EQ(key.substr(0, 2), "Ed");

  // The plugins map repeats the updater fields as JSON, with installMode nested under "windows".
  const auto& updater = ctx.config.plugins.at("updater");
  EXPECT_EQ(updater.at("endpoints")[0], endpoint);
  EXPECT_EQ(updater.at("pubkey"), ctx.updater.pubkey);
  EXPECT_EQ(updater.at("windows").at("installMode"), "basicUi");
}

// Assets are looked up by path with a leading slash, and the served document keeps its title and
// language attribute.
TEST(GeneratedContext, ServesThePageItWasGiven) {
  const host::AppContext ctx = host::generate_context(host::page_assets());
  const auto index = platform::serve_asset(ctx.config.assets, "/index.html");
  ASSERT_TRUE(index.has_value());
  EXPECT_NE(index->bytes.find("<title>Zelmor</title>"), std::string::npos);
  EXPECT_NE(index->bytes.find("lang=\"pt-BR\""), std::string::npos);
}

}  // namespace
}  // namespace zelmor::testing
