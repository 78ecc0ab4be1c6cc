// zarp2-search from the outside: the required output form, its readable extras, and the errors.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The tool is built beside the tests: <build>/tools/zarp2-search next to <build>/tests/ai_tests.
std::string toolPath() {
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return {};
    std::string dir(self, (size_t)n);
    dir = dir.substr(0, dir.rfind('/'));
    return dir + "/../tools/zarp2-search";
}

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        if (c == '\'')
            q.append("'\\''");
        else
            q.push_back(c);
    return q + "'";
}

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Runs the tool with `input` on standard input; its standard output goes to `outputTo` when one
// is given (a file such as /dev/full) and is collected otherwise.
Outcome runTool(const std::vector<std::string>& args, const std::string& input = "",
                const std::string& outputTo = "") {
    char errFile[] = "/tmp/zarp2-search-err-XXXXXX";
    char inFile[] = "/tmp/zarp2-search-in-XXXXXX";
    int errFd = mkstemp(errFile);
    int inFd = mkstemp(inFile);
    if (write(inFd, input.data(), input.size()) != (ssize_t)input.size())
        ADD_FAILURE() << "could not write the tool's input";
    close(errFd);
    close(inFd);
    std::string command = quoted(toolPath());
    for (const std::string& a : args) command.append(" ").append(quoted(a));
    command.append(" <").append(quoted(inFile)).append(" 2>").append(quoted(errFile));
    if (!outputTo.empty()) command.append(" >").append(quoted(outputTo));
    Outcome o;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "could not start " << command;
        return o;
    }
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) o.out.append(buffer, got);
    int status = pclose(pipe);
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.err = slurp(errFile);
    unlink(errFile);
    unlink(inFile);
    return o;
}

const std::string startBoard = std::string("1000002").append(35, '0').append("2000001");

class SearchTool : public ::testing::Test {
protected:
    void SetUp() override {
        if (access(toolPath().c_str(), X_OK) != 0)
            GTEST_SKIP() << "zarp2-search is not built at " << toolPath();
    }
};

TEST_F(SearchTool, PrintsTheMoveAndTheStateAfter) {
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    } cases[] = {
        {{"3", "2", "1", startBoard}, "0 6 1 6 375617795\n"},
        {{"0", "2", "1", startBoard}, "6 0 5 1 22695478\n"},
        {{"1", "2", "1", startBoard}, "0 6 1 6 3326863382\n"},
        {{"2", "2", "1", startBoard}, "6 0 6 1 2912410775\n"},
        // No Red piece: no move, and the state stays.
        {{"2", "2", "4294967295", std::string("1").append(48, '0')}, "-1 -1 -1 -1 4294967295\n"},
        // The diagram form gives the same position as the digits.
        {{"3", "2", "1", "B.....R/......./......./......./......./......./R.....B"},
         "0 6 1 6 375617795\n"},
    };
    for (const Case& c : cases) {
        Outcome o = runTool(c.args);
        EXPECT_EQ(0, o.exitCode) << c.args[0] << " " << c.args[3];
        EXPECT_EQ(c.expected, o.out) << c.args[0] << " " << c.args[3];
        EXPECT_EQ("", o.err);
    }
}

// --help and --version in the form help2man reads: a Usage line, every line within 80 columns,
// and the version alone on the first line before the copyright and licence.
TEST_F(SearchTool, HelpAndVersionAnswerInTheUsualForm) {
    Outcome help = runTool({"--help"});
    EXPECT_EQ(0, help.exitCode);
    EXPECT_EQ(0u, help.out.rfind("Usage: zarp2-search ", 0)) << help.out;
    for (const char* word : {"--version", "--show", "Exit status:"})
        EXPECT_NE(std::string::npos, help.out.find(word)) << word;
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;

    Outcome version = runTool({"--version"});
    EXPECT_EQ(0, version.exitCode);
    EXPECT_EQ("", version.err);
    std::istringstream versionLines(version.out);
    std::string first, second;
    std::getline(versionLines, first);
    std::getline(versionLines, second);
    EXPECT_EQ("zarp2-search " ZARP2_EXPECTED_VERSION, first);
    EXPECT_EQ(0u, second.rfind("Copyright (C) ", 0)) << second;
    EXPECT_NE(std::string::npos, version.out.find("License: MIT")) << version.out;
}

TEST_F(SearchTool, ReadsTheBoardFromStandardInput) {
    Outcome rows = runTool({"3", "2", "1", "-"}, "B.....R\n.......\n.......\n.......\n"
                                                 ".......\n.......\nR.....B\n");
    EXPECT_EQ(0, rows.exitCode) << rows.err;
    EXPECT_EQ("0 6 1 6 375617795\n", rows.out);
    Outcome digits = runTool({"0", "2", "1", "-"}, startBoard + "\n");
    EXPECT_EQ("6 0 5 1 22695478\n", digits.out);
}

TEST_F(SearchTool, ShowAddsTheBoardsAfterTheRequiredLine) {
    Outcome o = runTool({"--show", "1", "2", "1", startBoard});
    EXPECT_EQ(0, o.exitCode);
    EXPECT_EQ(0u, o.out.find("0 6 1 6 3326863382\n")) << o.out;
    EXPECT_NE(std::string::npos, o.out.find("clone (0,6) -> (1,6)")) << o.out;
    EXPECT_NE(std::string::npos, o.out.find("generator draws 33")) << o.out;
    EXPECT_NE(std::string::npos, o.out.find("6 Rr....B")) << o.out;
    EXPECT_NE(std::string::npos, o.out.find("Blue 2, Red 3")) << o.out;
}

TEST_F(SearchTool, MalformedArgumentsExitWithTwoAndOneLineNamingTheFault) {
    std::string b = startBoard;
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    } cases[] = {
        {{}, "expected 4 arguments"},
        {{"3", "2", "1"}, "expected 4 arguments"},
        {{"3", "2", "1", b, "extra"}, "expected 4 arguments"},
        {{"4", "2", "1", b}, "DEPTH"},
        {{"-1", "2", "1", b}, "DEPTH"},
        {{"", "2", "1", b}, "DEPTH"},
        {{"1x", "2", "1", b}, "DEPTH"},
        {{"3", "0", "1", b}, "SIDE"},
        {{"3", "3", "1", b}, "SIDE"},
        {{"3", "+2", "1", b}, "SIDE"},
        {{"3", "2", "4294967296", b}, "STATE"},
        {{"3", "2", "99999999999999999999999", b}, "STATE"},
        {{"3", "2", "0x10", b}, "STATE"},
        {{"3", "2", " 1", b}, "STATE"},
        {{"3", "2", "1", b.substr(1)}, "48"},
        {{"3", "2", "1", b + "0"}, "50"},
        {{"3", "2", "1", std::string("3").append(b, 1)}, "BOARD character 0"},
        {{"3", "2", "1", b.substr(0, 48) + "x"}, "BOARD character 48"},
        {{"3", "2", "1", "B.....R/......./......./......./......./......."}, "7 rows"},
        {{"3", "2", "1", "B.....R/......./......./...X.../......./......./R.....B"}, "row 3"},
        {{"--depth", "3", "2", "1", b}, "unknown option"},
    };
    for (const Case& c : cases) {
        Outcome o = runTool(c.args);
        std::string label;
        for (const std::string& a : c.args) label.append("[").append(a, 0, 12).append("]");
        EXPECT_EQ(2, o.exitCode) << label;
        EXPECT_EQ("", o.out) << label;
        EXPECT_NE(std::string::npos, o.err.find(c.mentions)) << label << ": " << o.err;
        ASSERT_FALSE(o.err.empty()) << label;
        EXPECT_EQ(o.err.size() - 1, o.err.find('\n')) << label << ": one line, got " << o.err;
    }
}

TEST_F(SearchTool, AnAnswerThatCannotBeWrittenIsAFailureWithAMessage) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";
    const std::vector<std::string> requests[] = {
        {"1", "2", "1", startBoard},
        {"--show", "1", "2", "1", startBoard},
        {"--help"},
        {"--version"},
    };
    for (const std::vector<std::string>& args : requests) {
        Outcome o = runTool(args, "", "/dev/full");
        EXPECT_EQ(1, o.exitCode) << args[0];
        EXPECT_NE(std::string::npos, o.err.find("cannot write to standard output")) << o.err;
    }
}

TEST_F(SearchTool, StandardInputIsReadOnlyUpToItsLimit) {
    // A board padded with blank lines up to the limit is still read; one byte more is refused
    // without reading on (the rest here would be endless for a tool that read to the end).
    std::string padded = startBoard + "\n";
    padded.append(4096 - padded.size(), '\n');
    Outcome atLimit = runTool({"0", "2", "1", "-"}, padded);
    EXPECT_EQ(0, atLimit.exitCode) << atLimit.err;
    EXPECT_EQ("6 0 5 1 22695478\n", atLimit.out);

    Outcome over = runTool({"0", "2", "1", "-"}, padded + "\n");
    EXPECT_EQ(2, over.exitCode);
    EXPECT_EQ("", over.out);
    EXPECT_NE(std::string::npos, over.err.find("longer than 4096 bytes")) << over.err;

    Outcome huge = runTool({"0", "2", "1", "-"}, std::string(1 << 22, 'B'));
    EXPECT_EQ(2, huge.exitCode);
    EXPECT_LT(huge.err.size(), 200u) << huge.err;
}

TEST_F(SearchTool, ControlBytesOfAnArgumentAreEscapedInTheMessage) {
    std::string b = startBoard;
    const std::string hostile = "\x1b]0;owned\x07\x1b[2J\r\x9b"
                                "1m";
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    } cases[] = {
        {{hostile, "2", "1", b}, "\\x1b]0;owned\\x07"},
        {{"3", hostile, "1", b}, "\\x1b"},
        {{"3", "2", hostile, b}, "\\x1b"},
        {{"--\x1b[31m", "3", "2", "1", b}, "'--\\x1b[31m'"},
        {{"3", "2", "1", b.substr(0, 48) + "\x1b"}, "'\\x1b'"},
        {{"3", "2", "1", "B.....R/......./......./..\x07..../......./......./R.....B"}, "'\\x07'"},
        // A long argument is cut short rather than echoed whole, escapes counted in.
        {{std::string(100000, '9'), "2", "1", b}, "..."},
        {{std::string(100, '\f'), "2", "1", b}, "\\x0c\\x0c"},
    };
    for (const Case& c : cases) {
        Outcome o = runTool(c.args);
        EXPECT_EQ(2, o.exitCode);
        EXPECT_NE(std::string::npos, o.err.find(c.mentions)) << o.err;
        EXPECT_LT(o.err.size(), 200u);
        for (size_t i = 0; i + 1 < o.err.size(); i++) {
            unsigned char byte = static_cast<unsigned char>(o.err[i]);
            ASSERT_TRUE(byte >= 0x20 && byte < 0x7F) << "raw byte " << int(byte) << " in " << o.err;
        }
    }
}

} // namespace
