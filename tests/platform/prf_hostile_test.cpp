// The profile calls where the file system is hostile: links that lead nowhere or in a circle,
// pipes and devices in place of the file. Nothing may hang, and no link is ever replaced.
#include "pmshl.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

class PrfHostile : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zarp2-prf-hostile-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir / "zarp2.ini";
    }
    void TearDown() override {
        std::error_code error;
        fs::remove_all(dir, error);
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
};

struct LinkCase {
    const char* name;
    const char* target; // relative to the test's directory
    bool writable;      // the file the link names can be made
    const char* madeAt; // where the written file then is, relative to the directory
};

TEST_F(PrfHostile, LinksToMissingFilesAreFollowedAndNeverReplaced) {
    const LinkCase cases[] = {
        {"to a missing file beside it", "real.ini", true, "real.ini"},
        {"to a missing file in a subfolder", "sub/real.ini", true, "sub/real.ini"},
        {"through a second link", "second.ini", true, "end.ini"},
        {"into a folder that does not exist", "gone/real.ini", false, nullptr},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path(), ignored);
        fs::create_directory(dir / "sub");
        fs::create_symlink("end.ini", dir / "second.ini");
        fs::create_symlink(c.target, file);

        EXPECT_EQ(readLevel(file), '0') << "nothing there reads as the default";
        EXPECT_EQ(writeLevel(file, "3"), c.writable);
        EXPECT_TRUE(fs::is_symlink(file)) << "the link is still a link";
        EXPECT_EQ(fs::read_symlink(file), c.target);
        if (c.writable) {
            EXPECT_TRUE(fs::is_regular_file(dir / c.madeAt));
            EXPECT_EQ(readLevel(file), '3');
        }
    }
}

TEST_F(PrfHostile, ALoopOfLinksNeitherHangsNorIsReplaced) {
    fs::create_symlink("other.ini", file);
    fs::create_symlink("zarp2.ini", dir / "other.ini");
    EXPECT_EQ(readLevel(file), '0');
    EXPECT_FALSE(writeLevel(file, "2"));
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_TRUE(fs::is_symlink(dir / "other.ini"));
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

    for (const char* device : {"/dev/zero", "/dev/urandom", "/dev/full", "/dev/null"}) {
        SCOPED_TRACE(device);
        if (!fs::exists(device)) continue;
        EXPECT_EQ(readLevel(device), '0');
        EXPECT_FALSE(writeLevel(device, "2"));
        EXPECT_TRUE(fs::is_character_file(device));
    }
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

} // namespace
