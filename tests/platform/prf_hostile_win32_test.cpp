// The profile service on Windows against what may stand in the file's place: devices and pipes
// by name, symbolic links, leftovers of killed saves beside saves in progress, another user's
// file, a file replaced meanwhile, and folders named outside ASCII.
#include "pmshl.h"
#include "prf/profile_registry.h"
#include "test_system.h"
#include "test_system_win32.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace zarp2::test;

namespace {

class PrfHostileWin32 : public ::testing::Test {
protected:
    void SetUp() override {
        dir = zarp2::test::makeTemporaryFolder("zarp2-prf-hostile");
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
    static bool isLink(const fs::path& path) { return isReparsePoint(path); }
    static bool makeLink(const fs::path& link, const fs::path& target, bool folder = false) {
        return makeSymbolicLink(link, target, folder);
    }
    char readLevel(const std::string& path) {
        HINI profile = PrfOpenProfile(NULLHANDLE, path.c_str());
        char buffer[2] = {'X', 'X'};
        PrfQueryProfileString(profile, "Options", "Level", "0", buffer, 2);
        PrfCloseProfile(profile);
        EXPECT_EQ(buffer[1], '\0');
        return buffer[0];
    }
    bool writeLevel(const std::string& path, const char* value) {
        HINI profile = PrfOpenProfile(NULLHANDLE, path.c_str());
        PrfWriteProfileString(profile, "Options", "Level", value);
        return PrfCloseProfile(profile) == TRUE;
    }
    size_t filesInDir() const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {}));
    }

    fs::path dir;
    fs::path file;
    std::vector<std::string> reported; // the lines the profile service reported
};

TEST_F(PrfHostileWin32, DeviceNamesAndPipesAreNeitherOpenedNorWritten) {
    // Every folder has these names; a pipe's name reaches whoever serves it.
    PipeServer pipe;
    ASSERT_TRUE(pipe.serving());
    const std::string names[] = {utf8(dir / "NUL"), utf8(dir / "con.ini"), utf8(dir / "COM1.ini"),
                                 utf8(dir / "lpt9")};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        reported.clear();
        EXPECT_EQ(readLevel(name), '0');
        EXPECT_FALSE(writeLevel(name, "2"));
        ASSERT_FALSE(reported.empty());
        EXPECT_NE(reported.back().find("is a device"), std::string::npos) << reported.back();
    }
    // (The C++ library may make the pipe's name a folder's before the service sees it; either
    // way the save is lost with one line and the pipe never opened.)
    reported.clear();
    EXPECT_EQ(readLevel(utf8(pipe.name())), '0');
    EXPECT_FALSE(writeLevel(utf8(pipe.name()), "2"));
    EXPECT_FALSE(reported.empty());
    EXPECT_FALSE(pipe.aClientCame()) << "the pipe was never opened";
    EXPECT_EQ(filesInDir(), 0u);
}

TEST_F(PrfHostileWin32, LinksAreFollowedOnlyToPlainFiles) {
    put(dir / "real.ini", "[Options]\nLevel=1\n");
    if (!makeLink(file, "real.ini"))
        GTEST_SKIP() << "symbolic links cannot be made here (error " << lastError() << ")";
    ASSERT_TRUE(writeLevel(utf8(file), "2"));
    EXPECT_TRUE(isLink(file)) << "the link is still a link";
    EXPECT_EQ(get(dir / "real.ini"), "[Options]\nLevel=2\n");
    EXPECT_TRUE(reported.empty());

    // A link to nothing: a save would make a file wherever it points.
    const fs::path dangling = dir / "dangling.ini";
    ASSERT_TRUE(makeLink(dangling, "missing.ini"));
    EXPECT_FALSE(writeLevel(utf8(dangling), "3"));
    EXPECT_FALSE(fs::exists(dir / "missing.ini"));
    // A link to a folder.
    fs::create_directory(dir / "folder");
    const fs::path toFolder = dir / "folder.ini";
    ASSERT_TRUE(makeLink(toFolder, "folder", true));
    EXPECT_FALSE(writeLevel(utf8(toFolder), "3"));
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_NE(reported[0].find("is a link to a missing file"), std::string::npos) << reported[0];
    EXPECT_NE(reported[1].find("folder"), std::string::npos) << reported[1];
}

TEST_F(PrfHostileWin32, OnlyLeftoversOfTheSavesOwnThatNoSaveHoldsAreRemoved) {
    put(file, "[Options]\nLevel=1\n");
    put(dir / ".zarp2.ini.k1ll3d", "[Options]\nLev"); // left by a save killed half-way
    put(dir / ".zarp2.ini.Xy9aZ0", "");               // and another
    put(dir / ".zarp2.ini.toolong", "not our pattern");
    put(dir / ".other.ini.abcdef", "another file's");
    fs::create_directory(dir / ".zarp2.ini.D1r000");
    // A save going on in another process holds its temporary file, shared with no one.
    put(dir / ".zarp2.ini.Busy00", "");
    {
        ExclusiveHold busy(dir / ".zarp2.ini.Busy00");
        ASSERT_TRUE(busy.held());
        ASSERT_TRUE(writeLevel(utf8(file), "3"));
    }
    EXPECT_FALSE(fs::exists(dir / ".zarp2.ini.k1ll3d"));
    EXPECT_FALSE(fs::exists(dir / ".zarp2.ini.Xy9aZ0"));
    EXPECT_TRUE(fs::exists(dir / ".zarp2.ini.toolong"));
    EXPECT_TRUE(fs::exists(dir / ".other.ini.abcdef"));
    EXPECT_TRUE(fs::is_directory(dir / ".zarp2.ini.D1r000"));
    EXPECT_TRUE(fs::exists(dir / ".zarp2.ini.Busy00")) << "a save in progress keeps its file";
    EXPECT_EQ(readLevel(utf8(file)), '3');
}

TEST_F(PrfHostileWin32, AFileReplacedWhileOpenKeepsEveryonesData) {
    put(file, "[Options]\nLevel=1\n");
    HINI profile = PrfOpenProfile(NULLHANDLE, utf8(file).c_str());
    char buffer[2] = {};
    PrfQueryProfileString(profile, "Options", "Level", "0", buffer, 2);
    EXPECT_EQ(buffer[0], '1');
    fs::remove(file);
    put(file, "[Theirs]\nkept=yes\n");
    PrfWriteProfileString(profile, "Options", "Number", "1");
    EXPECT_TRUE(PrfCloseProfile(profile));
    const std::string text = get(file);
    EXPECT_NE(text.find("kept=yes"), std::string::npos) << text;
    EXPECT_NE(text.find("Number=1"), std::string::npos) << text;
    EXPECT_EQ(filesInDir(), 1u) << "no temporary file is left";
}

TEST_F(PrfHostileWin32, AFileOfAnotherOwnerIsReadButNeverReplaced) {
    put(file, "[Options]\nLevel=2\n");
    // The local system account as the owner, where this process may give files away.
    unsigned long error = 0;
    if (!giveToAnotherOwner(file, error))
        GTEST_SKIP() << "this process cannot give a file to another owner ("
                     << (error ? "error " + std::to_string(error) : "the file kept its owner")
                     << ")";
    EXPECT_EQ(readLevel(utf8(file)), '2');
    EXPECT_FALSE(writeLevel(utf8(file), "3"));
    EXPECT_EQ(get(file), "[Options]\nLevel=2\n");
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("belongs to another user"), std::string::npos) << reported[0];
}

TEST_F(PrfHostileWin32, FoldersNamedOutsideAsciiKeepTheirNames) {
    // UTF-8 names reach the file system as the same characters, not the code page's guess.
    const fs::path folder = dir / fs::path(u8"Spieler \u00fc \u03a9 \u65e5\u672c");
    ASSERT_TRUE(fs::create_directory(folder));
    const std::string name = utf8(folder / "zarp2.ini");
    ASSERT_TRUE(writeLevel(name, "4"));
    EXPECT_NE(get(folder / "zarp2.ini").find("[Options]\nLevel=4\n"), std::string::npos);
    EXPECT_EQ(readLevel(name), '4');

    // A lost save there is still one line, with the folder's name as it is.
    const std::string missing = utf8(folder / "gone" / "zarp2.ini");
    EXPECT_FALSE(writeLevel(missing, "5"));
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].find('\n'), std::string::npos);
    EXPECT_NE(reported[0].find(utf8(folder)), std::string::npos) << reported[0];
}

} // namespace
