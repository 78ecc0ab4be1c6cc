// The profile file's text format: applications in brackets, "key=value" lines, and escapes
// (\\, \xHH) for every character that would otherwise end a name or not be plain text. The
// text is kept line by line, so that a rewrite changes only the values it sets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pm::prf {

// A profile's text with look-ups by application and key. What the reader takes from it: an
// application line opens (or reopens) a group; a key line within a group holds a value, and a
// later duplicate of a key hides the earlier one. A line it cannot read (binary, a bad escape,
// a key outside any application, a line without '=') is kept as it stands but means nothing.
class ProfileText {
public:
    static ProfileText parse(std::string_view text);

    // Whether the text is a profile at all: plain text made only of application lines, key
    // lines, comments and blank lines, with other lines of text (notes) only below an
    // application line. Anything else is some other kind of file, which is never written.
    bool isProfile() const { return firstForeignLine_ == 0; }
    // The number (from 1) of the first line that makes it no profile; 0 when it is one.
    size_t firstForeignLine() const { return firstForeignLine_; }

    std::optional<std::string> value(std::string_view application, std::string_view key) const;
    // Replaces the value in its line, or adds the key at the end of its application's last
    // group, or adds the application at the end of the text.
    void set(std::string_view application, std::string_view key, std::string_view value);
    // Takes out every line of the key; an application left without keys goes too.
    void removeKey(std::string_view application, std::string_view key);
    void removeApplication(std::string_view application);

    // The text with the changes made: every other byte as it was read.
    std::string text() const;

    struct Entry {
        std::string application, key, value;
    };
    // Every key that is read, once each, with the value it reads as, in the order of the lines
    // that hold those values.
    std::vector<Entry> entries() const;

private:
    enum class Kind : uint8_t { Blank, Comment, Application, Key, Other };
    struct Line {
        std::string text;        // without its line end
        const char* ending = ""; // "\n", "\r\n", or "" for a last line without one
        Kind kind = Kind::Other; // Key only for a key line that is read
        bool removed = false;
        int application = -1;                  // the group of an application or key line
        uint32_t keyBegin = 0, keyEnd = 0;     // where a key line's escaped key stands
        uint32_t valueBegin = 0, valueEnd = 0; // and its escaped value
        std::vector<size_t> added;             // lines made later, written right after this one
    };
    struct Application {
        std::string name;
        std::unordered_map<std::string, size_t> keys; // key: the line that holds its value
        size_t anchor = 0; // the line new keys follow: the last of its last group
        bool present = true;
    };

    int applicationIndex(std::string_view name) const;
    std::string keyOf(const Line& line) const;
    std::string valueOf(const Line& line) const;
    size_t addKeyLine(int application, std::string_view key, std::string_view value);
    const Line* lastLine() const;

    std::string byteOrderMark_;
    const char* newline_ = "\n"; // the file's own line end, for the lines a save adds
    std::vector<Line> lines_;
    std::vector<size_t> order_; // the lines read, in file order; added ones hang on them
    std::vector<Application> applications_;
    std::unordered_map<std::string, int> byName_;
    size_t firstForeignLine_ = 0;
};

// Exposed for the tests of the format.
std::string escapeField(std::string_view field);
std::optional<std::string> unescapeField(std::string_view field);

} // namespace pm::prf
