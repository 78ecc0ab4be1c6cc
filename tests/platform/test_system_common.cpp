// The tests' system helpers that every system shares.
#include "test_system.h"

#include <random>

namespace zarp2::test {

std::filesystem::path makeTemporaryFolder(const std::string& stem) {
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; attempt++) {
        std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       (stem + "-" + std::to_string(random() % 1000000000u));
        if (std::filesystem::create_directory(folder)) return folder;
    }
    throw std::filesystem::filesystem_error("no new folder",
                                            std::make_error_code(std::errc::file_exists));
}

std::string utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace zarp2::test
