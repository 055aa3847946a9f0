// The whole update path in a real process: zelmor-invoke checks the local
// HTTPS server, downloads and verifies the package, and the install starts
// it (a recorder of its arguments) and ends the process with exit code 0.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "invoker.hpp"
#include "update/support/update_fixture.hpp"

namespace zelmor::testing {
namespace {

// Reads the file one line at a time without the newline characters; if the file cannot be opened,
// the stream fails at once and the result is an empty vector.
std::vector<std::string> read_lines(const std::filesystem::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Builds a deflated zip in a throwaway directory with python3: a filler entry notes.txt holding
// "x", plus the given bytes stored under the given name; returns the archive's bytes.
Bytes zip_holding(const std::string& name, const Bytes& bytes) {
  TempDir dir;
  write_file(dir.path() / "entry", bytes);
  run("python3 -c 'import zipfile,sys; z=zipfile.ZipFile(sys.argv[1],\"w\",zipfile.ZIP_DEFLATED); "
      "z.writestr(\"notes.txt\",\"x\"); z.write(sys.argv[2], sys.argv[3]); z.close()' '" +
      (dir.path() / "p.zip").string() + "' '" + (dir.path() / "entry").string() + "' '" + name + "'");
  return read_file(dir.path() / "p.zip");
}

TEST(UpdateInstall, StartsTheVerifiedInstallerAndEndsTheProcessWithCodeZero) {
  const Bytes recorder = read_file(ZELMOR_RECORDER);
  struct Case {
    const char* name;
    Bytes package;
    // Passed straight to sign: the bare executable is signed with it true, the archive with it
    // false.
    bool prehashed;
  };
  const Case cases[] = {
      {"executable", recorder, true},
      {"archive", zip_holding("bin/zelmor-setup", recorder), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own directory on the shared server, so the two manifests and packages
    // never collide.
    const std::string dir = std::string("install-") + c.name;
    UpdateServer& server = update_server();
    write_file(server.root() / dir / "pkg", c.package);
    const nlohmann::json manifest = {
        {"version", "v0.2.0"},
        {"platforms",
         {{"linux-x86_64",
           {{"url", server.origin() + "/" + dir + "/pkg"},
            {"signature", release_key().sign(c.package, "timestamp:1\tversion:0.2.0", c.prehashed)}}}}}};
    // Served at the path the endpoint template below expands to for target linux, arch x86_64 and
    // current version 0.1.1.
    write_text(server.root() / dir / "v1/update/linux/x86_64/0.1.1.json", manifest.dump());

    TempDir tmp;
    // The recorder writes what it was started with into this file; both variables are set before
    // the Invoker starts so the child process inherits them.
    const auto record = tmp.path() / "record.txt";
    ::setenv("ZELMOR_RECORDER_OUT", record.c_str(), 1);
    ::setenv("TMPDIR", tmp.path().c_str(), 1);
    // TMPDIR is set only while the child starts, so its installer lands under tmp and the test
    // process itself is left unchanged.
    Invoker invoke({"--update-endpoint",
                    server.origin() + "/" + dir + "/v1/update/{{target}}/{{arch}}/{{current_version}}",
                    "--update-pubkey", release_key().setting(), "--test-ca", server.ca_file()});
    ::unsetenv("TMPDIR");

    // Before any check there is no offer, so install answers the no-update error.
    EXPECT_EQ(invoke.call("update_install"), nlohmann::json({{"err", "nenhuma atualização encontrada"}}));
    EXPECT_EQ(invoke.ok("update_check", {{"lang", "pt-BR"}})["version"], "0.2.0");
    EXPECT_TRUE(invoke.ok("update_download").is_null());
    ASSERT_FALSE(invoke.events().empty());
    EXPECT_EQ(invoke.events().back()["event"], "update-progress");
    EXPECT_EQ(invoke.events().back()["payload"]["done"], c.package.size());

    // Sent without waiting for an answer, because a successful install ends the process instead of
    // replying.
    invoke.send(R"({"cmd": "update_install", "args": {}})");
    // A failed install would answer, and the runner would then end at the end of its input.
    invoke.close_input();
    // Nothing printed after the command shows that install never answered.
    EXPECT_EQ(invoke.rest(), "");
    EXPECT_EQ(invoke.close(), 0);

    // The recorder runs on its own; wait up to 500 × 20 ms = 10 s for its record to appear.
    for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const auto lines = read_lines(record);
    // Six lines: the installer path, its mode, then the four flags.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_TRUE(lines[0].starts_with("path=" + (tmp.path() / "zelmor-update-").string())) << lines[0];
    EXPECT_EQ(lines[1], "mode=700");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end()),
              (std::vector<std::string>{"/UPDATE", "/VERYSILENT", "/SUPPRESSMSGBOXES", "/NORESTART"}));
    ::unsetenv("ZELMOR_RECORDER_OUT");
  }
}

}  // namespace
}  // namespace zelmor::testing
