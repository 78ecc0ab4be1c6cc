// The profile calls on real files: round trips, damaged and odd files, and writes that keep
// what they do not change and never leave a half-written file.
#include "pmshl.h"
#include "prf/profile_registry.h"

#include <gtest/gtest.h>

#include "test_system.h"

#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace {

class PrfProfile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = zarp2::test::makeTemporaryFolder("zarp2-prf");
        file = dir / "zarp2.ini";
    }
    void TearDown() override {
        pm::prf::ProfileRegistry::instance().setWriterForTesting(nullptr);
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
    // The value as the game reads it, through a buffer of the given size.
    std::string query(const char* application, const char* key, const char* fallback = "?",
                      ULONG size = 64) {
        HINI profile = PrfOpenProfile(0, zarp2::test::utf8(file).c_str());
        std::vector<char> buffer(size + 1, 'X');
        PrfQueryProfileString(profile, application, key, fallback, buffer.data(), size);
        PrfCloseProfile(profile);
        return buffer.data();
    }
    bool write(const char* application, const char* key, const char* value) {
        HINI profile = PrfOpenProfile(0, zarp2::test::utf8(file).c_str());
        EXPECT_NE(profile, NULLHANDLE);
        PrfWriteProfileString(profile, application, key, value);
        return PrfCloseProfile(profile) == TRUE;
    }
    size_t filesInDir() const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {}));
    }

    fs::path dir;
    fs::path file;
};

TEST_F(PrfProfile, RoundTripOfTheGamesKeys) {
    HINI profile = PrfOpenProfile(0, zarp2::test::utf8(file).c_str());
    ASSERT_NE(profile, NULLHANDLE);
    EXPECT_TRUE(PrfWriteProfileString(profile, "Options", "Who's first", "1"));
    EXPECT_TRUE(PrfWriteProfileString(profile, "Options", "Level", "3"));
    EXPECT_TRUE(PrfWriteProfileString(profile, "Options", "Number", "1"));
    EXPECT_TRUE(PrfWriteProfileString(profile, "Preferences", "Disable warning", "1"));
    // Written values are seen through the same handle before it closes.
    char buffer[8];
    PrfQueryProfileString(profile, "Options", "Level", "0", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "3");
    EXPECT_TRUE(PrfCloseProfile(profile));

    EXPECT_EQ(query("Options", "Who's first"), "1");
    EXPECT_EQ(query("Options", "Level"), "3");
    EXPECT_EQ(query("Options", "Number"), "1");
    EXPECT_EQ(query("Preferences", "Disable warning"), "1");
    EXPECT_EQ(query("Options", "Missing"), "?");
    EXPECT_EQ(query("Missing", "Level"), "?");
}

TEST_F(PrfProfile, NamesWithSpacesQuotesAndSeparators) {
    const char* names[] = {"Who's first", " spaced ", "a=b",    "[x]",     ";semi",
                           "#hash",       "back\\",   "\"dq\"", "tab\tkey"};
    for (const char* name : names) ASSERT_TRUE(write(name, name, name)) << name;
    for (const char* name : names) EXPECT_EQ(query(name, name), name) << name;
}

TEST_F(PrfProfile, BufferTakesWhatFitsAndAlwaysEnds) {
    ASSERT_TRUE(write("Options", "Level", "12"));
    ASSERT_TRUE(write("Options", "Empty", ""));
    HINI profile = PrfOpenProfile(0, zarp2::test::utf8(file).c_str());
    char buffer[4] = {'X', 'X', 'X', 'X'};
    EXPECT_EQ(PrfQueryProfileString(profile, "Options", "Level", "0", buffer, 2), 2u);
    EXPECT_EQ(buffer[0], '1');
    EXPECT_EQ(buffer[1], '\0');
    EXPECT_EQ(buffer[2], 'X') << "nothing beyond the buffer length";
    EXPECT_EQ(PrfQueryProfileString(profile, "Options", "Empty", "0", buffer, 2), 1u);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(PrfQueryProfileString(profile, "Options", "None", "2", buffer, 2), 2u);
    EXPECT_EQ(buffer[0], '2');
    buffer[0] = 'X';
    EXPECT_EQ(PrfQueryProfileString(profile, "Options", "Level", "0", buffer, 0), 0u);
    EXPECT_EQ(buffer[0], 'X');
    EXPECT_EQ(PrfQueryProfileString(profile, "Options", "None", nullptr, buffer, 2), 1u);
    EXPECT_EQ(buffer[0], '\0');
    PrfCloseProfile(profile);
}

TEST_F(PrfProfile, MissingFileReadsDefaultsAndIsCreatedOnlyByAWrite) {
    EXPECT_EQ(query("Options", "Level", "0"), "0");
    HINI profile = PrfOpenProfile(0, zarp2::test::utf8(file).c_str());
    EXPECT_NE(profile, NULLHANDLE);
    EXPECT_TRUE(PrfCloseProfile(profile));
    EXPECT_FALSE(fs::exists(file)) << "opening and closing alone create nothing";
    ASSERT_TRUE(write("Options", "Level", "2"));
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(filesInDir(), 1u) << "no temporary file is left beside it";
}

TEST_F(PrfProfile, BareNameIsResolvedAgainstTheWorkingDirectory) {
    fs::path before = fs::current_path();
    fs::current_path(dir);
    HINI profile = PrfOpenProfile(0, "zarp2.ini");
    PrfWriteProfileString(profile, "Options", "Number", "1");
    // The handle keeps its file even if the working directory changes before it closes.
    fs::current_path(before);
    EXPECT_TRUE(PrfCloseProfile(profile));
    EXPECT_EQ(query("Options", "Number"), "1");
}

struct DamagedCase {
    const char* name;
    std::string contents;
    std::string levelExpected; // "?" when missing
};

TEST_F(PrfProfile, DamagedFilesNeverBreakReading) {
    std::mt19937 random(99);
    std::string binary(4096, '\0');
    for (char& c : binary) c = static_cast<char>(random());
    const DamagedCase cases[] = {
        {"empty", "", "?"},
        {"binary", binary, "?"},
        // Binary is no profile: nothing in the file is taken, whatever follows.
        {"binary, then a good line", binary + "\n[Options]\nLevel=3\n", "?"},
        {"truncated", "[Options]\nNumber=1\nLev", "?"},
        {"truncated header", "[Opti", "?"},
        {"CRLF", "[Options]\r\nLevel=2\r\n", "2"},
        {"BOM", "\xEF\xBB\xBF[Options]\nLevel=1\n", "1"},
        {"duplicates", "[Options]\nLevel=1\nLevel=2\n", "2"},
        {"only garbage", "=====\n]]][[[\n\\\\\\\n", "?"},
    };
    for (const DamagedCase& c : cases) {
        put(file, c.contents);
        EXPECT_EQ(query("Options", "Level"), c.levelExpected) << c.name;
    }
}

TEST_F(PrfProfile, OversizedFileIsReadOnlyWithinTheBoundAndNeverRewritten) {
    std::string text = "[Options]\nLevel=3\n";
    std::string filler = "; " + std::string(60, 'x') + "\n";
    while (text.size() < pm::prf::kMaxProfileBytes + 4096) text += filler;
    text += "Number=1\n";
    put(file, text);
    EXPECT_EQ(query("Options", "Level"), "3");
    EXPECT_EQ(query("Options", "Number"), "?") << "beyond the bound";
    EXPECT_FALSE(write("Options", "Level", "1")) << "rewriting would cut the file";
    EXPECT_EQ(get(file), text);
}

TEST_F(PrfProfile, DirectoryInPlaceOfTheFile) {
    fs::create_directory(file);
    HINI profile = PrfOpenProfile(0, zarp2::test::utf8(file).c_str());
    EXPECT_EQ(profile, NULLHANDLE);
    char buffer[2] = {'X', 'X'};
    PrfQueryProfileString(profile, "Options", "Number", "2", buffer, 2);
    EXPECT_EQ(buffer[0], '2') << "a null handle reads defaults";
    EXPECT_FALSE(PrfWriteProfileString(profile, "Options", "Number", "1"));
    EXPECT_FALSE(PrfCloseProfile(profile));
    EXPECT_TRUE(fs::is_directory(file));
}

TEST_F(PrfProfile, UnwritableDirectoryFailsTheWriteAndCreatesNothing) {
    // A plain file where the directory should be: no file can ever be made below it.
    put(dir / "blocker", "not a directory");
    file = dir / "blocker" / "zarp2.ini";
    EXPECT_EQ(query("Options", "Level", "0"), "0");
    EXPECT_FALSE(write("Options", "Level", "1"));
    EXPECT_EQ(get(dir / "blocker"), "not a directory");
    EXPECT_EQ(filesInDir(), 1u);
}

TEST_F(PrfProfile, WriteFailingHalfWayLeavesTheOldFile) {
    const std::string old = "[Options]\nLevel=2\n[Mine]\nkeep=me\n";
    put(file, old);
    pm::prf::ProfileRegistry::instance().setWriterForTesting(
        [](pm::prf::FileHandle file, std::string_view bytes) {
            pm::prf::writeAllBytes(file, bytes.substr(0, bytes.size() / 2));
            zarp2::test::setDiskFullError(); // the disk filled up
            return false;
        });
    testing::internal::CaptureStderr();
    EXPECT_FALSE(write("Options", "Level", "3"));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "zarp2: settings not saved: \"" + zarp2::test::utf8(file) +
                        "\" could not be written (" + zarp2::test::diskFullText() + ")\n");
    EXPECT_EQ(get(file), old);
    EXPECT_EQ(filesInDir(), 1u) << "the temporary file is removed";
    pm::prf::ProfileRegistry::instance().setWriterForTesting(nullptr);
    EXPECT_TRUE(write("Options", "Level", "3"));
    EXPECT_EQ(query("Options", "Level"), "3");
}

TEST_F(PrfProfile, AHandEditedFileKeepsEveryLineButTheValuesWritten) {
    const std::string edited = "; Settings for the game, edited by hand\n"
                               "stray = outside any application\n"
                               "\n"
                               "[Options]\n"
                               "# 3 is too hard for me\n"
                               "Level = 2\n"
                               "Level = 1\n"
                               "this line has no equals sign\n"
                               "Colour=green\n"
                               "\n"
                               "[Window]\n"
                               "x=10\n";
    put(file, edited);
    HINI profile = PrfOpenProfile(0, zarp2::test::utf8(file).c_str());
    PrfWriteProfileString(profile, "Options", "Who's first", "1");
    PrfWriteProfileString(profile, "Options", "Level", "0");
    PrfWriteProfileString(profile, "Options", "Number", "2");
    ASSERT_TRUE(PrfCloseProfile(profile));
    EXPECT_EQ(get(file), "; Settings for the game, edited by hand\n"
                         "stray = outside any application\n"
                         "\n"
                         "[Options]\n"
                         "# 3 is too hard for me\n"
                         "Level = 2\n"
                         "Level = 0\n"
                         "this line has no equals sign\n"
                         "Colour=green\n"
                         "Who's first=1\n"
                         "Number=2\n"
                         "\n"
                         "[Window]\n"
                         "x=10\n");

    // Writing the values it holds already leaves the file as it is, byte for byte.
    const std::string now = get(file);
    profile = PrfOpenProfile(0, zarp2::test::utf8(file).c_str());
    PrfWriteProfileString(profile, "Options", "Level", "0");
    ASSERT_TRUE(PrfCloseProfile(profile));
    EXPECT_EQ(get(file), now);
}

TEST_F(PrfProfile, AReadOnlyFileIsReadButNeverReplaced) {
    put(file, "[Options]\nLevel=2\n");
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    std::vector<std::string> reported;
    pm::prf::ProfileRegistry::instance().setReporterForTesting(
        [&](const std::string& line) { reported.push_back(line); });
    EXPECT_EQ(query("Options", "Level"), "2");
    EXPECT_TRUE(reported.empty()) << "reading it is fine";
    EXPECT_FALSE(write("Options", "Level", "3"));
    pm::prf::ProfileRegistry::instance().setReporterForTesting(nullptr);
    EXPECT_EQ(get(file), "[Options]\nLevel=2\n");
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], "settings not saved: \"" + zarp2::test::utf8(file) + "\" is read-only");
}

TEST_F(PrfProfile, WritesKeepWhatTheyDoNotChange) {
    put(file, "[Options]\nLevel=2\nColour=green\n[Window]\nx=10\ny=20\n[Options]\nNumber=1\n");
    ASSERT_TRUE(write("Options", "Level", "3"));
    EXPECT_EQ(query("Options", "Level"), "3");
    EXPECT_EQ(query("Options", "Colour"), "green");
    EXPECT_EQ(query("Options", "Number"), "1");
    EXPECT_EQ(query("Window", "x"), "10");
    EXPECT_EQ(query("Window", "y"), "20");
}

TEST_F(PrfProfile, NullValueDeletesAKeyAndNullKeyAnApplication) {
    ASSERT_TRUE(write("A", "one", "1"));
    ASSERT_TRUE(write("A", "two", "2"));
    ASSERT_TRUE(write("B", "x", "y"));
    ASSERT_TRUE(write("A", "one", nullptr));
    EXPECT_EQ(query("A", "one"), "?");
    EXPECT_EQ(query("A", "two"), "2");
    ASSERT_TRUE(write("B", nullptr, nullptr));
    EXPECT_EQ(query("B", "x"), "?");
    HINI profile = PrfOpenProfile(0, zarp2::test::utf8(file).c_str());
    EXPECT_FALSE(PrfWriteProfileString(profile, nullptr, "k", "v"));
    PrfCloseProfile(profile);
}

TEST_F(PrfProfile, TwoHandlesOnOneFileKeepBothWrites) {
    HINI first = PrfOpenProfile(0, zarp2::test::utf8(file).c_str());
    HINI second = PrfOpenProfile(0, zarp2::test::utf8(file).c_str());
    ASSERT_NE(first, second);
    PrfWriteProfileString(first, "Options", "Level", "1");
    PrfWriteProfileString(second, "Preferences", "Disable warning", "1");
    EXPECT_TRUE(PrfCloseProfile(first));
    EXPECT_TRUE(PrfCloseProfile(second));
    EXPECT_EQ(query("Options", "Level"), "1");
    EXPECT_EQ(query("Preferences", "Disable warning"), "1");
    EXPECT_FALSE(PrfCloseProfile(first)) << "a closed handle is gone";
}

TEST_F(PrfProfile, PermissionsAndLinksAreKept) {
    if (!zarp2::test::filesHavePermissionBits())
        GTEST_SKIP() << "files here carry no permission bits (links: prf_hostile_win32_test)";
    fs::path target = dir / "real.ini";
    put(target, "[Options]\nLevel=1\n");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(target, file);
    ASSERT_TRUE(write("Options", "Level", "2"));
    EXPECT_TRUE(fs::is_symlink(file)) << "the link still names its file";
    EXPECT_EQ(query("Options", "Level"), "2");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

} // namespace
