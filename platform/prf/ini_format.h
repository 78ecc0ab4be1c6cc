// The profile file's text format: applications in brackets, "key=value" lines, and escapes
// (\\, \xHH) for every character that would otherwise end a name or not be plain text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pm::prf {

// Applications and keys in the order they were first seen or created.
class IniData {
public:
    using Key = std::pair<std::string, std::string>; // key, value
    struct Application {
        std::string name;
        std::vector<Key> keys;
    };

    std::optional<std::string> value(std::string_view application, std::string_view key) const;
    void set(std::string_view application, std::string_view key, std::string_view value);
    void removeKey(std::string_view application, std::string_view key);
    void removeApplication(std::string_view application);
    const std::vector<Application>& applications() const { return applications_; }

private:
    Application* find(std::string_view application);
    const Application* find(std::string_view application) const;

    std::vector<Application> applications_;
};

// Reads what can be understood; a line that cannot be (binary, a bad escape, a key outside any
// application) is skipped, and so are the keys under an application line that cannot be read.
// A later duplicate of a key replaces the earlier value.
IniData parseIni(std::string_view text);
std::string formatIni(const IniData& data);

// Exposed for the tests of the format.
std::string escapeField(std::string_view field);
std::optional<std::string> unescapeField(std::string_view field);

} // namespace pm::prf
