// --xdg-profile on Windows: the settings live in the user's roaming application-data folder.
#include "app/user_folders.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(UserFoldersWin32, TheSettingsFolderIsZarp2InTheRoamingApplicationData) {
    // The environment plays no part: %APPDATA% is read from the system, not from a variable
    // someone may have changed.
    const zarp2::app::UserSettingsFolder folder =
        zarp2::app::userSettingsFolder([](const char*) -> const char* { return nullptr; });
    ASSERT_TRUE(folder.unusable.empty()) << folder.unusable;
    const std::string suffix = "\\Zarp2";
    ASSERT_GT(folder.path.size(), suffix.size());
    EXPECT_EQ(folder.path.substr(folder.path.size() - suffix.size()), suffix) << folder.path;
    const std::string appData = folder.path.substr(0, folder.path.size() - suffix.size());
    EXPECT_TRUE(zarp2::app::isDirectory(appData)) << appData;
}

} // namespace
