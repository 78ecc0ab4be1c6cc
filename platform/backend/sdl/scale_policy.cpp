// The choice of the integer high-DPI factor and the conversion of window units to logical pixels.
#include "backend/sdl/scale_policy.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace pm::sdl {
namespace {

constexpr double baseDpi = 96.0;

int clampScale(int scale) { return std::clamp(scale, 1, maxScale); }

// C++ division truncates towards zero, so a quotient with a remainder and operands of opposite
// sign is lowered by one: -1 / 2 gives 0, then -1. The denominator must not be 0.
int floorDiv(long long numerator, long long denominator) {
    long long q = numerator / denominator;
    if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0))) --q;
    return static_cast<int>(q);
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// X servers answer 96 dpi when they were told nothing about the monitor.
bool isUninformedDpi(double dpi) { return std::fabs(dpi - baseDpi) < 1.0; }

} // namespace

int scaleFromDpi(double dpi) {
    if (!(dpi > 0) || !std::isfinite(dpi)) return 1;
    // Halfway (e.g. 144 dpi between 1x and 2x) rounds down: a picture a little small is
    // better than one that no longer fits.
    double factor = dpi / baseDpi;
    // ceil(factor - 0.5) is what sends a tie down: 144 dpi gives ceil(1.0) = 1, where
    // std::round(1.5) would give 2; 168 dpi gives ceil(1.25) = 2. Very low resolutions come to 0
    // and are clamped to 1.
    int scale = static_cast<int>(std::ceil(factor - 0.5));
    return clampScale(scale);
}

int chooseScale(const DisplayFacts& facts) {
    if (facts.overrideScale > 0) return clampScale(facts.overrideScale);
    if (facts.drawableRatio > 1) return clampScale(facts.drawableRatio);
    if (facts.desktopDpi > 0) return scaleFromDpi(facts.desktopDpi);
    if (facts.physicalDpi > 0 && !isUninformedDpi(facts.physicalDpi))
        return scaleFromDpi(facts.physicalDpi);
    // The axis with less room decides: 3840 x 1600 gives min(2, 1) = 1. A screen below 1920 x 1080
    // gives 0, which the clamp lifts to 1.
    if (facts.screenWidth > 0 && facts.screenHeight > 0)
        return clampScale(std::min(facts.screenWidth / 1920, facts.screenHeight / 1080));
    return 1;
}

int parseScaleOverride(const char* text) {
    if (text == nullptr) return 0;
    std::string_view s = trim(text);
    int value = 0;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The number must fill the whole text, so "2x" and "1.5" name no factor.
    if (error != std::errc() || end != s.data() + s.size()) return 0;
    // An out-of-range number is dropped rather than clamped: "9" gives 0, which chooseScale takes
    // as no override.
    return value >= 1 && value <= maxScale ? value : 0;
}

double parseXftDpi(std::string_view resources) {
    constexpr std::string_view key = "Xft.dpi:";
    while (!resources.empty()) {
        size_t eol = resources.find('\n');
        std::string_view line = trim(resources.substr(0, eol));
        // The last line may lack a newline. Without this case npos + 1 would wrap to 0 and the
        // loop would read the same text forever.
        resources = eol == std::string_view::npos ? std::string_view() : resources.substr(eol + 1);
        if (line.substr(0, key.size()) != key) continue;
        std::string_view value = trim(line.substr(key.size()));
        double dpi = 0;
        auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), dpi);
        if (error == std::errc() && end == value.data() + value.size() && dpi > 0 &&
            std::isfinite(dpi))
            return dpi;
        // The first Xft.dpi line settles the answer, even when its value is unusable.
        return 0;
    }
    return 0;
}

int fitScale(int scale, int width, int height, int screenWidth, int screenHeight) {
    scale = clampScale(scale);
    if (screenWidth <= 0 || screenHeight <= 0) return scale;
    // Both sides must fit: 800 x 600 at 3 on 1920 x 1080 drops to 2, then to 1 because 1200
    // exceeds 1080. The products are widened so they cannot overflow int.
    while (scale > 1 && (static_cast<long long>(width) * scale > screenWidth ||
                         static_cast<long long>(height) * scale > screenHeight))
        --scale;
    return scale;
}

int UnitMapping::toLogical(int windowUnits) const {
    return floorDiv(static_cast<long long>(windowUnits) * drawableRatio, pixelScale);
}

// Not an exact inverse of toLogical, since both round down: with pixelScale 3 and drawableRatio 2,
// logical 5 becomes 7 window units, which convert back to 4.
int UnitMapping::toWindowUnits(int logical) const {
    return floorDiv(static_cast<long long>(logical) * pixelScale, drawableRatio);
}

} // namespace pm::sdl
