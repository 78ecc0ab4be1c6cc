// Fuzz target: any bytes as "zarp2.ini", then the reads the game makes at start-up, the writes
// of its two dialogs, and checks that a profile keeps every line but the values written, and
// that anything else is left alone.
#include "pmshl.h"
#include "prf/ini_format.h"
#include "prf/profile_file.h"
#include "prf/profile_registry.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <unistd.h> // mkdtemp

namespace fs = std::filesystem;
using pm::prf::ProfileText;

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "profile fault: %s\n", what);
    std::abort();
}

// A private directory on a memory file system where there is one, so that the flush of every
// write costs nothing. The working directory stays as it is: libFuzzer reads its corpus by
// relative names while it runs.
const fs::path& workDirectory() {
    static const fs::path directory = [] {
        // A runner may name the folder to use (and clean up), as libFuzzer may end the
        // process without running exit handlers.
        const char* given = std::getenv("ZARP2_FUZZ_DIR");
        fs::path base = given && *given                ? fs::path(given)
                        : fs::is_directory("/dev/shm") ? fs::path("/dev/shm")
                                                       : fs::temp_directory_path();
        std::string pattern = (base / "zarp2-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) fail("no temporary directory");
        std::atexit([] {
            std::error_code e;
            fs::remove_all(workDirectory(), e);
        });
        return fs::path(pattern);
    }();
    return directory;
}

const std::string& profilePath() {
    static const std::string path = (workDirectory() / "zarp2.ini").string();
    return path;
}

std::string fileText() {
    std::ifstream in(profilePath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The lines of a text, each with its line end.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        size_t end = text.find('\n');
        end = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    return lines;
}

std::string_view bodyOf(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    return line;
}

// Whether every line of the original that is not one of the written keys is still there, in
// its order.
bool keepsTheOtherLines(std::string_view original, std::string_view rewritten) {
    // The byte-order mark stays in front of whatever comes first.
    const std::string_view mark = "\xEF\xBB\xBF";
    if (original.substr(0, 3) == mark) {
        if (rewritten.substr(0, 3) != mark) return false;
        original.remove_prefix(3);
        rewritten.remove_prefix(3);
    }
    auto isWritten = [](std::string_view line) {
        for (const char* key : {"Who's first", "Level", "Number", "Disable warning"})
            if (line.find(key) != std::string_view::npos) return true;
        return false;
    };
    auto after = linesOf(rewritten);
    size_t at = 0;
    for (std::string_view line : linesOf(original)) {
        if (isWritten(line)) continue;
        while (at < after.size() && bodyOf(after[at]) != bodyOf(line)) at++;
        if (at == after.size()) return false;
        at++;
    }
    return true;
}

// One read as the game makes it: a 2-byte buffer, and only its first character counts.
char gameRead(HINI profile, const ProfileText& stored, const char* application, const char* key,
              const char* fallback) {
    char buffer[3] = {'X', 'X', 'X'};
    PrfQueryProfileString(profile, application, key, fallback, buffer, 2);
    if (buffer[1] != '\0' && buffer[0] != '\0') fail("the 2-byte buffer is not terminated");
    if (buffer[2] != 'X') fail("the read wrote past the buffer");
    auto value = stored.value(application, key);
    char expected = value ? (*value)[0] : fallback[0]; // "" gives its terminator
    if (buffer[0] != expected) fail("a read answered neither the stored value nor the default");
    return buffer[0];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        pm::prf::ProfileRegistry::instance().setReporterForTesting([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    const std::string original(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(profilePath(), std::ios::binary | std::ios::trunc);
        out.write(original.data(), static_cast<std::streamsize>(original.size()));
    }
    const ProfileText parsed = ProfileText::parse(original);
    const bool ours = parsed.isProfile() && original.size() <= pm::prf::kMaxProfileBytes;
    // What is not a profile reads as the defaults.
    const ProfileText stored = parsed.isProfile() ? parsed : ProfileText::parse("");

    // Reading and writing back, unchanged, gives the same bytes.
    if (parsed.text() != original) fail("reading and writing back changed the text");

    // Start-up: the four reads.
    HINI profile = PrfOpenProfile(NULLHANDLE, profilePath().c_str());
    if (profile == NULLHANDLE) fail("a plain file could not be opened");
    const char first = gameRead(profile, stored, "Options", "Who's first", "0");
    gameRead(profile, stored, "Preferences", "Disable warning", "0");
    const char level = gameRead(profile, stored, "Options", "Level", "0");
    const char number = gameRead(profile, stored, "Options", "Number", "2");
    PrfCloseProfile(profile);
    if (fileText() != original) fail("reading changed the file");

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
    if (std::distance(fs::directory_iterator(workDirectory()), {}) != 1)
        fail("a temporary file was left behind");
    const std::string rewritten = fileText();
    if (!ours) {
        if (optionsSaved || warningSaved)
            fail("a file that is not a profile was reported as saved");
        if (rewritten != original) fail("a file that is not a profile was changed");
        return 0;
    }
    if (!optionsSaved || !warningSaved) fail("a write to a profile in a writable directory failed");

    // The four keys hold what was written, every other key what it held.
    ProfileText expected = stored;
    expected.set("Options", "Who's first", whoFirst);
    expected.set("Options", "Level", levelDigit);
    expected.set("Options", "Number", numberDigit);
    expected.set("Preferences", "Disable warning", "1");
    const ProfileText reread = ProfileText::parse(rewritten);
    const auto want = expected.entries();
    if (reread.entries().size() != want.size()) fail("the rewritten file has other keys");
    for (const auto& entry : want)
        if (reread.value(entry.application, entry.key) != entry.value)
            fail("the rewritten file lost or changed a value");
    // Nothing else changed: the lines are all there, and the file is never shorter than the
    // values replaced allow.
    if (!keepsTheOtherLines(original, rewritten)) fail("the rewrite lost a line");
    size_t replaceable = 0; // the most the old values of the four keys can take on the disk
    const std::pair<const char*, const char*> written[] = {{"Options", "Who's first"},
                                                           {"Options", "Level"},
                                                           {"Options", "Number"},
                                                           {"Preferences", "Disable warning"}};
    for (const auto& [application, key] : written)
        replaceable += 4 * stored.value(application, key).value_or("").size();
    if (rewritten.size() + replaceable < original.size())
        fail("the rewrite shortened the file beyond the values replaced");
    return 0;
}
