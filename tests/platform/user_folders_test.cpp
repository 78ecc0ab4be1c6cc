// The command line's folders on the system: the settings folder made with its missing parent and
// private to the user, a file in its way refused, and folders named outside ASCII entered by
// their UTF-8 names.
#include "app/command_line.h"
#include "app/user_folders.h"

#include "test_system.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;
using zarp2::test::utf8;

namespace {

class UserFolders : public ::testing::Test {
protected:
    void SetUp() override {
        dir = zarp2::test::makeTemporaryFolder("zarp2-user-folders");
        before = fs::current_path();
    }
    void TearDown() override {
        fs::current_path(before);
        std::error_code error;
        fs::remove_all(dir, error);
    }
    // What a stream the command line wrote to holds.
    static std::string contents(std::FILE* stream) {
        std::string text;
        std::rewind(stream);
        for (int c; (c = std::fgetc(stream)) != EOF;) text += char(c);
        return text;
    }

    fs::path dir;
    fs::path before;
};

TEST_F(UserFolders, TheSettingsFolderIsMadeWithItsParentAndIsTheUsersAlone) {
    // A fresh profile has neither the configuration folder nor the game's folder in it.
    const fs::path settings = dir / u8"Réglages ü" / "zarp2";
    ASSERT_TRUE(zarp2::app::makeSettingsFolder(utf8(settings))) << zarp2::app::lastSystemError();
    EXPECT_TRUE(fs::is_directory(settings));
    EXPECT_TRUE(zarp2::app::isDirectory(utf8(settings)));
    EXPECT_TRUE(zarp2::app::makeSettingsFolder(utf8(settings))) << "a folder that is there is used";
    if (zarp2::test::filesHavePermissionBits()) {
        EXPECT_EQ(fs::status(settings).permissions() & fs::perms::all, fs::perms::owner_all);
        EXPECT_EQ(fs::status(settings.parent_path()).permissions() & fs::perms::all,
                  fs::perms::owner_all);
    }
}

TEST_F(UserFolders, AFileInTheSettingsFoldersPlaceIsNeitherUsedNorReplaced) {
    const fs::path inTheWay = dir / "zarp2";
    std::ofstream(inTheWay, std::ios::binary) << "mine";
    EXPECT_FALSE(zarp2::app::makeSettingsFolder(utf8(inTheWay)));
    EXPECT_FALSE(zarp2::app::isDirectory(utf8(inTheWay)));
    std::ifstream kept(inTheWay, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(kept)), {});
    EXPECT_EQ(text, "mine");

    // Named on the command line, it is a mistake with one line, and the game does not start.
    const std::string name = utf8(inTheWay);
    const char* argv[] = {"zarp2", "--profile-dir", name.c_str(), nullptr};
    std::FILE* out = zarp2::test::openScratchFile(dir / "out.txt");
    std::FILE* err = zarp2::test::openScratchFile(dir / "err.txt");
    ASSERT_TRUE(out && err);
    EXPECT_NE(zarp2::app::handleCommandLine(3, argv, out, err), -1);
    EXPECT_NE(contents(err).find("is not a directory"), std::string::npos) << contents(err);
    std::fclose(out);
    std::fclose(err);
}

TEST_F(UserFolders, AFolderNamedOutsideAsciiIsEnteredByItsName) {
    const fs::path named = dir / u8"Spielstände Ωμέγα 盤";
    fs::create_directory(named);
    const std::string name = utf8(named);
    const char* argv[] = {"zarp2", "--profile-dir", name.c_str(), nullptr};
    std::FILE* out = zarp2::test::openScratchFile(dir / "out.txt");
    std::FILE* err = zarp2::test::openScratchFile(dir / "err.txt");
    ASSERT_TRUE(out && err);
    EXPECT_EQ(zarp2::app::handleCommandLine(3, argv, out, err), -1) << contents(err);
    EXPECT_TRUE(fs::equivalent(fs::current_path(), named)) << utf8(fs::current_path());
    std::fclose(out);
    std::fclose(err);
}

} // namespace
