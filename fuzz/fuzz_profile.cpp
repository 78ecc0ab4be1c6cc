// Fuzz target: any bytes as "zarp2.ini", then the reads the game makes at start-up, the writes
// of its two dialogs, and checks that the file reads back with nothing lost.
#include "pmshl.h"
#include "prf/ini_format.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h> // mkdtemp

namespace fs = std::filesystem;
using pm::prf::IniData;

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "profile fault: %s\n", what);
    std::abort();
}

// A private directory on a memory file system where there is one, so that the flush of every
// write costs nothing. The working directory stays as it is: libFuzzer reads its corpus by
// relative names while it runs.
const fs::path& workDirectory()
{
    static const fs::path directory = [] {
        // A runner may name the folder to use (and clean up), as libFuzzer may end the
        // process without running exit handlers.
        const char* given = std::getenv("ZARP2_FUZZ_DIR");
        fs::path base = given && *given              ? fs::path(given)
                        : fs::is_directory("/dev/shm") ? fs::path("/dev/shm")
                                                       : fs::temp_directory_path();
        std::string pattern = (base / "zarp2-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            fail("no temporary directory");
        std::atexit([] { std::error_code e; fs::remove_all(workDirectory(), e); });
        return fs::path(pattern);
    }();
    return directory;
}

const std::string& profilePath()
{
    static const std::string path = (workDirectory() / "zarp2.ini").string();
    return path;
}

std::string fileText()
{
    std::ifstream in(profilePath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool sameData(const IniData& a, const IniData& b)
{
    if (a.applications().size() != b.applications().size())
        return false;
    for (size_t i = 0; i < a.applications().size(); i++) {
        const auto& x = a.applications()[i];
        const auto& y = b.applications()[i];
        if (x.name != y.name || x.keys != y.keys)
            return false;
    }
    return true;
}

// One read as the game makes it: a 2-byte buffer, and only its first character counts.
char gameRead(HINI profile, const IniData& stored, const char* application, const char* key,
              const char* fallback)
{
    char buffer[3] = {'X', 'X', 'X'};
    PrfQueryProfileString(profile, application, key, fallback, buffer, 2);
    if (buffer[1] != '\0' && buffer[0] != '\0')
        fail("the 2-byte buffer is not terminated");
    if (buffer[2] != 'X')
        fail("the read wrote past the buffer");
    auto value = stored.value(application, key);
    char expected = value ? (*value)[0] : fallback[0]; // "" gives its terminator
    if (buffer[0] != expected)
        fail("a read answered neither the stored value nor the default");
    return buffer[0];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string original(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(profilePath(), std::ios::binary | std::ios::trunc);
        out.write(original.data(), static_cast<std::streamsize>(original.size()));
    }
    const IniData stored = pm::prf::parseIni(original);

    // Writing what was read and reading it again gives the same data.
    if (!sameData(pm::prf::parseIni(pm::prf::formatIni(stored)), stored))
        fail("formatting and parsing again changed the data");

    // Start-up: the four reads.
    HINI profile = PrfOpenProfile(NULLHANDLE, profilePath().c_str());
    if (profile == NULLHANDLE)
        fail("a plain file could not be opened");
    const char first = gameRead(profile, stored, "Options", "Who's first", "0");
    gameRead(profile, stored, "Preferences", "Disable warning", "0");
    const char level = gameRead(profile, stored, "Options", "Level", "0");
    const char number = gameRead(profile, stored, "Options", "Number", "2");
    PrfCloseProfile(profile);
    if (fileText() != original)
        fail("reading changed the file");

    // The Player Options dialog's OK, then the warning's, from what was read.
    const char whoFirst[2] = {first == '0' ? '0' : '1', 0};
    const char levelDigit[2] = {level >= '0' && level <= '3' ? level : '0', 0};
    const char numberDigit[2] = {number == '2' ? '2' : '1', 0};
    profile = PrfOpenProfile(NULLHANDLE, profilePath().c_str());
    PrfWriteProfileString(profile, "Options", "Who's first", whoFirst);
    PrfWriteProfileString(profile, "Options", "Level", levelDigit);
    PrfWriteProfileString(profile, "Options", "Number", numberDigit);
    const bool optionsSaved = PrfCloseProfile(profile) == TRUE;
    profile = PrfOpenProfile(NULLHANDLE, profilePath().c_str());
    PrfWriteProfileString(profile, "Preferences", "Disable warning", "1");
    const bool warningSaved = PrfCloseProfile(profile) == TRUE;
    if (!optionsSaved || !warningSaved)
        fail("a write to a plain file in a writable directory failed");

    // Everything else is kept, and the four keys hold what was written.
    IniData expected = stored;
    expected.set("Options", "Who's first", whoFirst);
    expected.set("Options", "Level", levelDigit);
    expected.set("Options", "Number", numberDigit);
    expected.set("Preferences", "Disable warning", "1");
    if (!sameData(pm::prf::parseIni(fileText()), expected))
        fail("the rewritten file lost or changed something");
    if (std::distance(fs::directory_iterator(workDirectory()), {}) != 1)
        fail("a temporary file was left behind");
    return 0;
}
