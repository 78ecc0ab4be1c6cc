// The temporary files' names and the cut of an oversized file, shared by every system's form.
#include "prf/temporary_names.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace pm::prf {

namespace {
constexpr size_t kSuffix = 6;
constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
} // namespace

std::string temporaryPrefix(const std::string& name) { return "." + name + "."; }

bool isTemporaryName(std::string_view candidate, std::string_view prefix) {
    if (candidate.size() != prefix.size() + kSuffix || candidate.substr(0, prefix.size()) != prefix)
        return false;
    return std::all_of(candidate.begin() + static_cast<std::ptrdiff_t>(prefix.size()),
                       candidate.end(), [](char c) {
                           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                  (c >= '0' && c <= '9');
                       });
}

TemporaryNames::TemporaryNames(std::string name)
    : prefix_(temporaryPrefix(name)), random_(std::random_device{}()) {}

std::string TemporaryNames::next() {
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kLetters) - 2);
    std::string made = prefix_;
    for (size_t i = 0; i < kSuffix; i++) made += kLetters[pick(random_)];
    return made;
}

std::string wholeLinesWithin(std::string text, size_t limit) {
    text.resize(std::min(text.size(), limit));
    size_t lastLine = text.rfind('\n');
    text.resize(lastLine == std::string::npos ? 0 : lastLine + 1);
    return text;
}

} // namespace pm::prf
