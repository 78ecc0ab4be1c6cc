// The real executable started where it cannot run: without a display, and without a font. It
// must say why in one clear line, end with a non-zero status, and touch no file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Outcome {
    bool exited = false; // ended by itself (not by a signal, not stopped by the guard)
    int status = -1;
    std::string errors; // what it wrote to standard error
};

// The game executable beside this test program's folder.
fs::path gameExecutable() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return self.parent_path().parent_path() / "ui" / "zarp2";
}

// Runs the program in `directory` with this process's environment minus `removed` plus
// `added`. A program that has not ended after a minute is stopped: that counts as a hang.
Outcome runProgram(const fs::path& program, const fs::path& directory,
                   const std::vector<std::string>& removed, const std::vector<std::string>& added) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; entry++) {
        const std::string text = *entry;
        bool drop = false;
        for (const std::string& name : removed) drop |= text.rfind(name + "=", 0) == 0;
        for (const std::string& setting : added)
            drop |= text.rfind(setting.substr(0, setting.find('=') + 1), 0) == 0;
        if (!drop) environment.push_back(text);
    }
    environment.insert(environment.end(), added.begin(), added.end());
    std::vector<char*> envp;
    for (std::string& text : environment) envp.push_back(text.data());
    envp.push_back(nullptr);

    Outcome outcome;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return outcome;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeEnds[1], 2);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        const int devNull = ::open("/dev/null", O_RDWR);
        ::dup2(devNull, 0);
        ::dup2(devNull, 1);
        if (::chdir(directory.c_str()) != 0) ::_exit(125);
        const std::string path = program.string();
        char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
        ::execve(path.c_str(), argv, envp.data());
        ::_exit(126);
    }
    ::close(pipeEnds[1]);
    if (child < 0) {
        ::close(pipeEnds[0]);
        return outcome;
    }
    ::fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    int status = 0;
    for (;;) {
        char buffer[4096];
        ssize_t got;
        while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
            outcome.errors.append(buffer, static_cast<size_t>(got));
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child) break;
        if (std::chrono::steady_clock::now() > giveUp) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            outcome.errors += "\n<stopped: still running after a minute>";
            ::close(pipeEnds[0]);
            return outcome;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        outcome.errors.append(buffer, static_cast<size_t>(got));
    ::close(pipeEnds[0]);
    outcome.exited = WIFEXITED(status);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

class HostileEnvironmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        program = gameExecutable();
        if (!fs::exists(program)) GTEST_SKIP() << "the game executable is not built: " << program;
        std::string pattern = (fs::temp_directory_path() / "zarp2-env-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        directory = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        if (!directory.empty()) fs::remove_all(directory, ignored);
    }
    // The run failed cleanly: a status of its own, the reason on standard error, no report of
    // a memory fault, and nothing written in the working directory.
    void expectCleanRefusal(const Outcome& outcome, const std::string& reason) {
        EXPECT_TRUE(outcome.exited) << outcome.errors;
        EXPECT_NE(outcome.status, 0) << outcome.errors;
        EXPECT_NE(outcome.errors.find(reason), std::string::npos) << outcome.errors;
        EXPECT_EQ(outcome.errors.find("Sanitizer"), std::string::npos) << outcome.errors;
        EXPECT_EQ(outcome.errors.find("runtime error"), std::string::npos) << outcome.errors;
        EXPECT_TRUE(fs::is_empty(directory)) << "the program wrote into its working directory";
    }

    fs::path program;
    fs::path directory;
};

TEST_F(HostileEnvironmentTest, NoDisplayIsAClearErrorWithANonZeroStatus) {
    const Outcome outcome =
        runProgram(program, directory, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, {});
    expectCleanRefusal(outcome, "cannot open a window");
}

TEST_F(HostileEnvironmentTest, NoFontIsAClearErrorWithANonZeroStatus) {
    // A font configuration that names no fonts at all; the invisible display driver, asked for
    // by name, stands in for a display.
    const fs::path config = directory.parent_path() / (directory.filename().string() + ".conf");
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                             "<fontconfig><cachedir>"
                          << (directory.string() + ".cache") << "</cachedir></fontconfig>\n";
    const Outcome outcome =
        runProgram(program, directory, {"DISPLAY", "WAYLAND_DISPLAY"},
                   {"SDL_VIDEODRIVER=offscreen", "FONTCONFIG_FILE=" + config.string()});
    std::error_code ignored;
    fs::remove(config, ignored);
    fs::remove_all(directory.string() + ".cache", ignored);
    if (outcome.errors.find("cannot open a window") != std::string::npos)
        GTEST_SKIP() << "this SDL has no offscreen driver to stand in for a display";
    expectCleanRefusal(outcome, "no usable font");
}

} // namespace
