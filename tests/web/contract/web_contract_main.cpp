// The back-end contract (tests/contract/) on the web back end, built for the browser: the page
// is the screen, and the browser's driver (tests/web/contract.js) is the user's hands, asked
// through window.zarp2Driver to click and type on the canvas as a person would.
#include "tests/contract/backend_contract.h"

#include "backend/web/web_backend.h"

#include <emscripten.h>

#include <cstdio>

// The canvas pixel at screen point (x, y) once it is `expected` or timeoutMs have passed, as
// 0xRRGGBB; -1 when there is no canvas.
// JavaScript inside: the C++ layout would break its operators.
// clang-format off
EM_ASYNC_JS(int, contract_canvas_pixel, (int x, int y, int expected, int timeoutMs), {
    const canvas = document.getElementById('screen');
    if (!canvas) return -1;
    const context = canvas.getContext('2d');
    // The screen's logical pixels as the page shows them: canvas pixels, or (where the page
    // shrinks the picture to fit) the picture it was given.
    const read = () => {
        const page = Module.zarp2Page, picture = page.picture;
        if (picture) {
            const i = (y * picture.scale * picture.width + x * picture.scale) * 4;
            return (picture.rgba[i] << 16) | (picture.rgba[i + 1] << 8) | picture.rgba[i + 2];
        }
        const scale = canvas.width / page.screen().width;
        const d = context.getImageData(Math.floor((x + 0.5) * scale), Math.floor((y + 0.5) * scale), 1, 1).data;
        return (d[0] << 16) | (d[1] << 8) | d[2];
    };
    const deadline = performance.now() + timeoutMs;
    let seen = read();
    while (seen !== expected && performance.now() < deadline) {
        await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
        seen = read();
    }
    return seen;
});

// Asks the driver to act as the user: a click at a screen point, or a key pressed and released.
EM_ASYNC_JS(int, contract_user, (const char* action, int x, int y), {
    if (!window.zarp2Driver) return 0;
    await window.zarp2Driver({ action: UTF8ToString(action), x, y });
    return 1;
});

// The run is over: the driver reads the result from the page.
EM_JS(void, contract_finished, (int failed), { window.zarp2ContractResult = failed; });
// clang-format on

namespace {

using contract::BackendUnderTest;
using contract::Target;

class WebUnderTest : public BackendUnderTest {
public:
    WebUnderTest() : backend_(pm::createWebBackend()) {}
    bool started(std::string& error) { return backend_->open(error); }
    pm::Backend& backend() override { return *backend_; }
    std::optional<uint32_t> seen(const pm::SurfaceSpec& where, int x, int y,
                                 uint32_t expected) override {
        const int pixel = contract_canvas_pixel(where.x + x, where.y + y, int(expected), 5000);
        if (pixel < 0) return std::nullopt;
        return uint32_t(pixel);
    }
    void click(pm::SurfaceId, const pm::SurfaceSpec& where, int x, int y) override {
        ASSERT_EQ(contract_user("click", where.x + x, where.y + y), 1) << "no driver";
    }
    void typeF2(pm::SurfaceId) override { ASSERT_EQ(contract_user("F2", 0, 0), 1) << "no driver"; }
    void resize(pm::SurfaceId, const pm::SurfaceSpec&, int, int) override {}
    void move(pm::SurfaceId, const pm::SurfaceSpec&, int, int) override {}
    std::optional<std::string> noWindowSystem() override {
        return std::string("the page is one canvas: the program's own frames move and size its "
                           "windows, so no user resize or move comes from outside");
    }
    std::optional<std::string> endSession() override {
        return std::string("a page has no session end to report: closing it ends the program");
    }

private:
    std::unique_ptr<pm::Backend> backend_;
};

const Target PAGE{"Page", [](std::string& skip) -> std::unique_ptr<BackendUnderTest> {
                      auto target = std::make_unique<WebUnderTest>();
                      std::string error;
                      if (!target->started(error)) {
                          skip = "the page did not open: " + error;
                          return nullptr;
                      }
                      return target;
                  }};

INSTANTIATE_TEST_SUITE_P(Browser, BackendContract, ::testing::Values(&PAGE), targetName);

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    std::fflush(stdout);
    contract_finished(failed);
    return failed;
}
