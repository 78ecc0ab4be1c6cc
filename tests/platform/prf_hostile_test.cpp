// The profile calls where the file system is hostile: links to other files, that lead nowhere or
// in a circle, pipes and devices in place of the file, and saves that were killed half-way.
// Nothing may hang, no link is ever replaced, and nothing but the user's own profile is written.
#include "pmshl.h"
#include "prf/profile_registry.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class PrfHostile : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zarp2-prf-hostile-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir / "zarp2.ini";
        pm::prf::ProfileRegistry::instance().setReporterForTesting(
            [this](const std::string& line) { reported.push_back(line); });
    }
    void TearDown() override {
        pm::prf::ProfileRegistry::instance().setReporterForTesting(nullptr);
        std::error_code error;
        fs::remove_all(dir, error);
    }
    static void put(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string get(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The game's read: a 2-byte buffer with a default.
    char readLevel(const fs::path& path) {
        HINI profile = PrfOpenProfile(NULLHANDLE, path.c_str());
        char buffer[2] = {'X', 'X'};
        PrfQueryProfileString(profile, "Options", "Level", "0", buffer, 2);
        PrfCloseProfile(profile);
        EXPECT_EQ(buffer[1], '\0');
        return buffer[0];
    }
    bool writeLevel(const fs::path& path, const char* value) {
        HINI profile = PrfOpenProfile(NULLHANDLE, path.c_str());
        PrfWriteProfileString(profile, "Options", "Level", value);
        return PrfCloseProfile(profile) == TRUE;
    }

    fs::path dir;
    fs::path file;
    std::vector<std::string> reported; // the lines the profile service reported
};

const char kPasswordFile[] = "root:x:0:0:root:/root:/bin/bash\nuser:x:1000:1000::/home/user:\n";

struct LinkCase {
    const char* name;
    const char* target;     // what the link names, relative to the test's directory
    const char* targetText; // put there first; nullptr: nothing is put there
    mode_t targetMode;      // of the file put there
    bool saved;             // the write goes to the file at the end of the link
    char levelRead;         // what the game reads through the link
    const char* reason;     // in the line reported when the save is lost
};

TEST_F(PrfHostile, LinksAreFollowedOnlyToTheUsersOwnProfiles) {
    const LinkCase cases[] = {
        {"to a profile beside it", "real.ini", "; mine\n[Options]\nLevel=1\n", 0644, true, '1',
         nullptr},
        {"to a profile in a subfolder", "sub/real.ini", "[Options]\nLevel=2\n", 0600, true, '2',
         nullptr},
        {"through a second link to a profile", "second.ini", nullptr, 0, true, '2', nullptr},
        {"to a file that is not a profile", "passwd", kPasswordFile, 0644, false, '0',
         "is not a profile"},
        {"to a read-only profile", "real.ini", "[Options]\nLevel=1\n", 0444, false, '1',
         "is read-only"},
        {"to a missing file beside it", "real.ini", nullptr, 0, false, '0', "to a missing file"},
        {"into a folder that does not exist", "gone/real.ini", nullptr, 0, false, '0',
         "to a missing file"},
        {"to a folder", "sub", nullptr, 0, false, '0', "is a folder; the settings are neither"},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path(), ignored);
        reported.clear();
        fs::create_directory(dir / "sub");
        put(dir / "end.ini", "[Options]\nLevel=2\n");
        fs::create_symlink("end.ini", dir / "second.ini");
        if (c.targetText) {
            put(dir / c.target, c.targetText);
            ::chmod((dir / c.target).c_str(), c.targetMode);
        }
        fs::create_symlink(c.target, file);
        const fs::path end = fs::weakly_canonical(dir / c.target, ignored);
        const std::string before = fs::is_regular_file(end) ? get(end) : "";

        EXPECT_EQ(readLevel(file), c.levelRead);
        EXPECT_EQ(writeLevel(file, "3"), c.saved);
        EXPECT_TRUE(fs::is_symlink(file)) << "the link is still a link";
        EXPECT_EQ(fs::read_symlink(file), c.target);
        if (c.saved) {
            EXPECT_EQ(readLevel(file), '3');
            EXPECT_TRUE(reported.empty()) << reported.front();
        } else {
            EXPECT_EQ(fs::exists(end), c.targetText != nullptr || fs::is_directory(end))
                << "nothing is made through the link";
            if (c.targetText) {
                EXPECT_EQ(get(end), before) << "the file is left as it was";
            }
            ASSERT_FALSE(reported.empty());
            EXPECT_NE(reported.back().find(c.reason), std::string::npos) << reported.back();
            EXPECT_NE(reported.back().find(file.string()), std::string::npos) << "names the file";
        }
    }
}

TEST_F(PrfHostile, AProfileOfAnotherUserIsReadButNeverReplaced) {
    // Only the superuser can give a file away; CI runs the tests as root.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a file of another user";
    const std::string text = "[Options]\nLevel=2\n";
    put(dir / "theirs.ini", text);
    ASSERT_EQ(::chown((dir / "theirs.ini").c_str(), 65534, 65534), 0);
    for (const bool throughLink : {true, false}) {
        SCOPED_TRACE(throughLink ? "through a link" : "in place");
        std::error_code ignored;
        fs::remove(file, ignored);
        if (throughLink) {
            fs::create_symlink("theirs.ini", file);
        } else {
            fs::copy_file(dir / "theirs.ini", file);
            ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
        }
        reported.clear();
        EXPECT_EQ(readLevel(file), '2');
        EXPECT_FALSE(writeLevel(file, "3"));
        EXPECT_EQ(get(file), text);
        struct stat info {};
        ASSERT_EQ(::stat(file.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, 65534u) << "still theirs";
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_NE(reported[0].find("belongs to another user"), std::string::npos) << reported[0];
    }
}

TEST_F(PrfHostile, ALoopOfLinksNeitherHangsNorIsReplaced) {
    fs::create_symlink("other.ini", file);
    fs::create_symlink("zarp2.ini", dir / "other.ini");
    EXPECT_EQ(readLevel(file), '0');
    EXPECT_FALSE(writeLevel(file, "2"));
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_TRUE(fs::is_symlink(dir / "other.ini"));
    ASSERT_FALSE(reported.empty());
    EXPECT_NE(reported.back().find("circle"), std::string::npos) << reported.back();
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 2) << "nothing else was made";
}

TEST_F(PrfHostile, PipesAndDevicesInPlaceOfTheFileAreNeitherReadNorWritten) {
    // A pipe nobody writes to would block a reader for ever; a device that never ends would
    // fill the memory; a device that is always full would take every write.
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    EXPECT_EQ(readLevel(file), '0');
    EXPECT_FALSE(writeLevel(file, "2"));
    struct stat info {};
    ASSERT_EQ(::lstat(file.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the pipe is still there";
    ASSERT_FALSE(reported.empty());
    EXPECT_NE(reported.back().find("is a named pipe"), std::string::npos) << reported.back();

    for (const char* device : {"/dev/zero", "/dev/urandom", "/dev/full", "/dev/null"}) {
        SCOPED_TRACE(device);
        if (!fs::exists(device)) continue;
        EXPECT_EQ(readLevel(device), '0');
        EXPECT_FALSE(writeLevel(device, "2"));
        EXPECT_TRUE(fs::is_character_file(device));
    }
}

TEST_F(PrfHostile, ALostSaveIsOneLineWhateverTheFolderIsCalled) {
    const fs::path odd = dir / "two\nlines \x1B[31mred";
    fs::create_directory(odd);
    ASSERT_EQ(::mkfifo((odd / "zarp2.ini").c_str(), 0644), 0);
    EXPECT_FALSE(writeLevel(odd / "zarp2.ini", "2"));
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].find_first_of("\n\x1B"), std::string::npos) << reported[0];
    EXPECT_NE(reported[0].find("two\\x0Alines \\x1B[31mred/zarp2.ini\" is a named pipe"),
              std::string::npos)
        << reported[0];
}

TEST_F(PrfHostile, AFileThatVanishesOrChangesWhileOpenKeepsEveryonesData) {
    std::ofstream(file) << "[Options]\nLevel=1\n";
    HINI profile = PrfOpenProfile(NULLHANDLE, file.c_str());
    char buffer[2] = {};
    PrfQueryProfileString(profile, "Options", "Level", "0", buffer, 2);
    EXPECT_EQ(buffer[0], '1');
    // Someone else replaces the file before the game's handle closes.
    fs::remove(file);
    std::ofstream(file) << "[Theirs]\nkept=yes\n";
    PrfWriteProfileString(profile, "Options", "Number", "1");
    EXPECT_TRUE(PrfCloseProfile(profile));
    const std::string text = get(file);
    EXPECT_NE(text.find("kept=yes"), std::string::npos) << text;
    EXPECT_NE(text.find("Number=1"), std::string::npos) << text;
}

TEST_F(PrfHostile, TwoCopiesOfTheProgramKeepEachOthersChoices) {
    // One copy has read its settings and plays; another turns the warning off and quits; then
    // the first saves its Player Options. A save replaces only the keys it writes, in the file
    // as it is on disk then, so both choices are kept.
    put(file, "[Options]\nLevel=1\n[Preferences]\nDisable warning=0\n");
    HINI mine = PrfOpenProfile(NULLHANDLE, file.c_str());
    char buffer[2] = {};
    PrfQueryProfileString(mine, "Preferences", "Disable warning", "0", buffer, 2);
    EXPECT_EQ(buffer[0], '0');
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        HINI theirs = PrfOpenProfile(NULLHANDLE, file.c_str());
        PrfWriteProfileString(theirs, "Preferences", "Disable warning", "1");
        ::_exit(PrfCloseProfile(theirs) == TRUE ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    PrfWriteProfileString(mine, "Options", "Number", "1");
    PrfWriteProfileString(mine, "Options", "Level", "2");
    ASSERT_TRUE(PrfCloseProfile(mine));
    EXPECT_EQ(get(file), "[Options]\nLevel=2\nNumber=1\n[Preferences]\nDisable warning=1\n");
}

TEST_F(PrfHostile, ASaveKilledHalfWayLosesNothingAndItsLeftoverGoesWithTheNextSave) {
    const std::string old = "; mine\n[Options]\nLevel=1\n";
    put(file, old);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The save is killed in the middle of writing its temporary file.
        pm::prf::ProfileRegistry::instance().setWriterForTesting(
            [](int fd, std::string_view bytes) {
                pm::prf::writeAllBytes(fd, bytes.substr(0, bytes.size() / 2));
                ::raise(SIGKILL);
                return false;
            });
        writeLevel(file, "2");
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(get(file), old) << "the profile is as it was";
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 2) << "its temporary file is left";

    ASSERT_TRUE(writeLevel(file, "3"));
    EXPECT_EQ(get(file), "; mine\n[Options]\nLevel=3\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1) << "and the next save removed it";
}

TEST_F(PrfHostile, OnlyLeftoversOfTheSavesOwnThatNoSaveHoldsAreRemoved) {
    put(file, "[Options]\nLevel=1\n");
    put(dir / ".zarp2.ini.k1ll3d", "[Options]\nLev"); // left by a save killed half-way
    put(dir / ".zarp2.ini.Xy9aZ0", "");               // and another
    put(dir / "elsewhere.txt", "theirs");
    fs::create_symlink("elsewhere.txt", dir / ".zarp2.ini.L1nk00"); // a link: never removed
    put(dir / ".zarp2.ini.toolong", "not our pattern");
    put(dir / ".other.ini.abcdef", "another file's");
    // A save going on in another process holds a lock on its temporary file.
    put(dir / ".zarp2.ini.Busy00", "");
    int busy = ::open((dir / ".zarp2.ini.Busy00").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(busy, 0);
    ASSERT_EQ(::flock(busy, LOCK_EX), 0);

    ASSERT_TRUE(writeLevel(file, "3"));
    ::close(busy);
    EXPECT_FALSE(fs::exists(dir / ".zarp2.ini.k1ll3d"));
    EXPECT_FALSE(fs::exists(dir / ".zarp2.ini.Xy9aZ0"));
    EXPECT_TRUE(fs::is_symlink(dir / ".zarp2.ini.L1nk00"));
    EXPECT_EQ(get(dir / "elsewhere.txt"), "theirs");
    EXPECT_TRUE(fs::exists(dir / ".zarp2.ini.toolong"));
    EXPECT_TRUE(fs::exists(dir / ".other.ini.abcdef"));
    EXPECT_TRUE(fs::exists(dir / ".zarp2.ini.Busy00")) << "a save in progress keeps its file";
    EXPECT_EQ(readLevel(file), '3');
}

} // namespace
