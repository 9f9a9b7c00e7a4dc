// The mugloo program end to end: started as a user would, with its exit status and output.
#include "tests/support/TempDir.h"
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/Files.h"

// POSIX leaves it to the program to declare this; Run copies the variables from it for the child
// process.
extern char** environ;

namespace fs = std::filesystem;
using engine::Files;

namespace {
// The status stays -1 if the program could not be started, which matches none of the statuses the
// tests expect.
struct Outcome {
    int status = -1;
    std::string err;
};

class AppTest : public ::testing::Test {
  protected:
    // The process id keeps test processes that run at the same time out of each other's files.
    fs::path dir = mugloo_test::TempRoot() / ("mugloo-app-" + std::to_string(getpid()));
    std::string program = std::string(MUGLOO_BINARY_DIR) + "/mugloo";

    void SetUp() override {
        // Skipping returns from SetUp before the directory is made, and the test body is not run.
        if (!fs::exists(program)) GTEST_SKIP() << "mugloo is not built: " << program;
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // This also runs after a skip, when there is no directory; remove_all then does nothing.
    void TearDown() override { fs::remove_all(dir); }

    // Returns the full path, ready to pass as an argument. The check is an EXPECT because ASSERT
    // macros cannot be used in a function that returns a value.
    std::string Write(const std::string& name, const std::string& text) {
        const std::string p = (dir / name).string();
        EXPECT_TRUE(Files::WriteAtomic(p, text));
        return p;
    }
    // Runs mugloo with `args`; `withDisplay` false removes every way to reach a display.
    Outcome Run(std::vector<std::string> args, bool withDisplay = true) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            // rfind at position 0 is a prefix test, and the = in each prefix makes it match the
            // whole variable name.
            if (!withDisplay &&
                (v.rfind("DISPLAY=", 0) == 0 || v.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
                 v.rfind("SDL_VIDEODRIVER=", 0) == 0))
                continue;
            env.push_back(v);
        }
        // SDL's dummy audio driver lets the runs work on machines without a sound device.
        env.push_back("SDL_AUDIODRIVER=dummy");
        args.insert(args.begin(), program);
        // These arrays point into the strings of args and env, so neither vector may change until
        // the spawn is done. posix_spawn needs a null pointer at the end of both.
        std::vector<char*> argv, envp;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        // Errors go to a file, not a pipe, so a child that writes a lot cannot block while waitpid
        // waits for it. O_TRUNC clears it, so a second Run in one test sees only its own output.
        const std::string errPath = (dir / "stderr.txt").string();
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        Outcome out;
        if (posix_spawn(&pid, program.c_str(), &fa, nullptr, argv.data(), envp.data()) == 0) {
            int ws = 0;
            waitpid(pid, &ws, 0);
            // Death by a signal is reported the way shells do it: signal 11 gives 139, which
            // cannot be mistaken for the exit codes tested here.
            out.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
        }
        posix_spawn_file_actions_destroy(&fa);
        // Read only after waitpid, when the child has finished writing.
        out.err = Files::ReadAll(errPath).value_or("");
        return out;
    }
};

TEST_F(AppTest, WithoutADisplayItSaysSoAndHowToRunHeadless) {
    // Passing false strips the display variables, so the result does not depend on the desktop the
    // tests are started from.
    Outcome o = Run({"--data-dir", (dir / "data").string()}, false);
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("no display"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("mugloo --headless --script FILE"), std::string::npos) << o.err;
}

TEST_F(AppTest, AScriptRunsHeadlessAndTheRunKeepsItsPreferencesInTheDataDirectory) {
    const std::string data = (dir / "data").string();
    const std::string dump = (dir / "state.json").string();
    const std::string script = Write("ok.txt", "frames 3\ndump " + dump + "\n");
    Outcome o = Run({"--headless", "--script", script, "--data-dir", data, "--size", "90x160"});
    // A fatal check, since the rest of the test reads the dump this run should have written.
    ASSERT_EQ(o.status, 0) << o.err;
    auto text = Files::ReadAll(dump);
    ASSERT_TRUE(text.has_value());
    auto j = nlohmann::json::parse(*text);
    EXPECT_TRUE(j["scene"].is_string());
    // Three frames at 60 per second make 0.05 s, so the dump is taken after exactly the frames
    // asked for.
    EXPECT_NEAR(j["time"].get<double>(), 3.0 / 60, 1e-9);
    EXPECT_TRUE(j["objects"].is_array());
    EXPECT_TRUE(j["prefs"].is_object());
    EXPECT_TRUE(j["log"].is_array());
    EXPECT_TRUE(fs::exists(dir / "data" / "prefs.json"));  // saved at exit
}

TEST_F(AppTest, ABadLineExits2NamingIt) {
    const std::string script = Write("bad.txt", "frames 1\n# fine so far\nfly away\nframes 1\n");
    Outcome o = Run({"--headless", "--size", "90x160", "--script", script, "--data-dir",
                     (dir / "data").string()});
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find(script + ":3: unknown command 'fly'"), std::string::npos) << o.err;

    // A script that cannot be read ends with the same status as one with a bad line; only the
    // message tells them apart.
    o = Run({"--headless", "--script", (dir / "missing.txt").string()});
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("cannot read the script"), std::string::npos) << o.err;
}

TEST_F(AppTest, BadOptionValuesExit64NamingTheFault) {
    const std::string d = dir.string();
    const std::string file = Write("frames.txt", "frames 1\n");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Each case pairs the arguments to add with text the error must contain. Both spellings, with
    // a space and with =, are tried, and a path of the wrong kind must be quoted back in the
    // message.
    const Case cases[] = {
        {{"--script", d}, "option '--script' requires a file, not '" + d + "'"},
        {{"--script", "/dev/null"}, "option '--script' requires a file, not '/dev/null'"},
        {{"--script="}, "option '--script' requires a file"},
        {{"--data-dir", ""}, "option '--data-dir' requires a directory"},
        {{"--data-dir="}, "option '--data-dir' requires a directory"},
        {{"--data-dir", file}, "option '--data-dir' requires a directory, not '" + file + "'"},
        {{"--size", "540x960junk"}, "option '--size' requires WxH"},
        {{"--size", "540x"}, "option '--size' requires WxH"},
    };
    for (const Case& c : cases) {
        // Each case is added to the same starting arguments, so a failure points to the option
        // under test.
        std::vector<std::string> args = {"--headless", "--frames", "1"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Outcome o = Run(args);
        EXPECT_EQ(o.status, 64) << c.args[0] << " " << o.err;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    }
    // The same options with good values run.
    Outcome o = Run({"--headless", "--size", "90x160", "--script", file, "--data-dir",
                     (dir / "fresh").string()});
    EXPECT_EQ(o.status, 0) << o.err;
}

TEST_F(AppTest, TheSameScriptAndSeedRepeatExactly) {
    const std::string script = Write(
        "tour.txt", "wait 0.25\ntap 0.5 0.5\nframes 5\ndump " + (dir / "run.json").string() + "\n");
    std::string dumps[2];
    for (std::string& d : dumps) {
        // Preferences saved by the first run would otherwise be loaded by the second and could
        // change its dump.
        fs::remove_all(dir / "data");
        Outcome o = Run({"--headless", "--seed", "7", "--size", "90x160", "--script", script,
                         "--data-dir", (dir / "data").string()});
        ASSERT_EQ(o.status, 0) << o.err;
        d = Files::ReadAll((dir / "run.json").string()).value_or("");
    }
    // Two missing dumps would both read as empty and compare equal, so this check has to come with
    // the next one.
    EXPECT_FALSE(dumps[0].empty());
    EXPECT_EQ(dumps[0], dumps[1]);
}

}  // namespace

namespace {
TEST_F(AppTest, TheDocumentedTourRuns) {
    const fs::path tour =
        fs::path(MUGLOO_TEST_DATA) / ".." / ".." / "docs" / "examples" / "tour.txt";
    // Stops here if the tour has been moved, which is clearer than the script error the run would
    // give.
    ASSERT_TRUE(fs::exists(tour));
    Outcome o = Run({"--headless", "--size", "180x320", "--script", tour.string(), "--data-dir",
                     (dir / "data").string()});
    EXPECT_EQ(o.status, 0) << o.err;
}
}  // namespace
