// The names of the temporary files a save makes beside the profile: "." + name + "." + six
// letters or digits, the same on every system, so a later save knows a leftover for its own.
#pragma once

#include <random>
#include <string>
#include <string_view>

namespace pm::prf {

std::string temporaryPrefix(const std::string& name);
bool isTemporaryName(std::string_view candidate, std::string_view prefix);

// Draws fresh names of the pattern for the profile called `name`.
class TemporaryNames {
public:
    explicit TemporaryNames(std::string name);
    std::string next();

private:
    std::string prefix_;
    std::mt19937 random_;
};

// The whole lines of text within limit bytes (what an oversized file is read as).
std::string wholeLinesWithin(std::string text, size_t limit);

} // namespace pm::prf
