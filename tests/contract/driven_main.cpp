// The back-end contract on the build's display back end (createDisplayBackend), with the user
// outside the program: a driver (tests/contract/x_driver.py) watches the screen and works the
// mouse and keyboard when asked. The program asks on standard output with one line,
//   @driver see X Y RRGGBB | click X Y | key NAME | resize W H TITLE | move X Y TITLE | end-session
// and the driver answers on standard input with one line (a pixel as RRGGBB, "none", "ok", or
// "skip" and a reason). Nothing here is particular to one desktop: the SDL build runs it on
// Linux, and a Windows build runs the same program under Wine with the same driver.
#include "tests/contract/backend_contract.h"

#include <cstdio>
#include <iostream>
#include <sstream>

namespace pm {
std::unique_ptr<Backend> createDisplayBackend();
}

namespace {

using contract::BackendUnderTest;
using contract::Target;

// One question to the driver, and its answer ("" when the driver is gone).
std::string ask(const std::string& request) {
    std::printf("@driver %s\n", request.c_str());
    std::fflush(stdout);
    std::string answer;
    // A signal the driver sends (the session's end) may interrupt the read once.
    for (int attempt = 0; attempt < 3 && !std::getline(std::cin, answer); ++attempt) {
        if (std::cin.eof()) return "";
        std::cin.clear();
    }
    return answer;
}

std::string hex(uint32_t rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "%06X", unsigned(rgb & 0xFFFFFF));
    return text;
}

class DrivenUnderTest : public BackendUnderTest {
public:
    DrivenUnderTest() : backend_(pm::createDisplayBackend()) {}
    bool started(std::string& error) { return backend_->open(error); }
    pm::Backend& backend() override { return *backend_; }
    std::optional<uint32_t> seen(const pm::SurfaceSpec& where, int x, int y,
                                 uint32_t expected) override {
        // The back end shows what it was given while it handles its events: the driver looks
        // between short waits until the pixel is as expected or its patience ends.
        std::optional<uint32_t> pixel;
        pm::BackendEvent ignored;
        for (int attempt = 0; attempt < 25; ++attempt) {
            while (backend_->waitEvent(ignored, attempt == 0 ? 0 : 20)) {}
            const std::string answer = ask("see " + std::to_string(where.x + x) + " " +
                                           std::to_string(where.y + y) + " " + hex(expected));
            if (answer.size() != 6) return std::nullopt;
            pixel = uint32_t(std::stoul(answer, nullptr, 16));
            if (*pixel == expected) break;
        }
        return pixel;
    }
    void click(pm::SurfaceId, const pm::SurfaceSpec& where, int x, int y) override {
        ASSERT_EQ(ask("click " + std::to_string(where.x + x) + " " + std::to_string(where.y + y)),
                  "ok");
    }
    void typeF2(pm::SurfaceId) override { ASSERT_EQ(ask("key F2"), "ok"); }
    void resize(pm::SurfaceId, const pm::SurfaceSpec& where, int width, int height) override {
        ASSERT_EQ(ask("resize " + std::to_string(width) + " " + std::to_string(height) + " " +
                      where.title),
                  "ok");
    }
    void move(pm::SurfaceId, const pm::SurfaceSpec& where, int x, int y) override {
        ASSERT_EQ(ask("move " + std::to_string(x) + " " + std::to_string(y) + " " + where.title),
                  "ok");
    }
    std::optional<std::string> endSession() override {
        const std::string answer = ask("end-session");
        if (answer == "ok") return std::nullopt;
        return answer.rfind("skip ", 0) == 0 ? answer.substr(5)
                                             : "the driver answered '" + answer + "'";
    }

private:
    std::unique_ptr<pm::Backend> backend_;
};

const Target DISPLAY{"Display", [](std::string& skip) -> std::unique_ptr<BackendUnderTest> {
                         if (ask("hello") != "ok") {
                             skip =
                                 "no driver answers (run this through tests/contract/x_driver.py)";
                             return nullptr;
                         }
                         auto target = std::make_unique<DrivenUnderTest>();
                         std::string error;
                         if (!target->started(error)) {
                             skip = "the display did not open: " + error;
                             return nullptr;
                         }
                         return target;
                     }};

INSTANTIATE_TEST_SUITE_P(Driven, BackendContract, ::testing::Values(&DISPLAY), targetName);

} // namespace
