// The open profiles: each handle's file, what it read at opening, and the changes still to be
// written when it closes.
#pragma once

#include "pmshl.h"
#include "prf/ini_format.h"
#include "prf/profile_file.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace pm::prf {

class OpenProfile {
public:
    explicit OpenProfile(std::filesystem::path path);

    std::optional<std::string> query(std::string_view application, std::string_view key) const;
    void write(std::string_view application, const char* key, const char* value);
    // Applies the changes to the file as it now is on disk and replaces it atomically. A file
    // that is there but could not be read wholly (unreadable, oversized, not a plain file) is
    // left alone, so that nothing in it is lost.
    bool flush(const ByteWriter& writer) const;

private:
    struct Change {
        std::string application;
        std::optional<std::string> key;   // none: remove the application
        std::optional<std::string> value; // none: remove the key
    };
    static void apply(IniData& data, const Change& change);

    std::filesystem::path path_;
    IniData data_;
    std::vector<Change> changes_;
};

class ProfileRegistry {
public:
    static ProfileRegistry& instance();

    HINI open(PCSZ fileName);
    OpenProfile* find(HINI handle);
    bool close(HINI handle);

    // Tests replace the byte writer of the atomic replacement to make a write fail half-way.
    void setWriterForTesting(ByteWriter writer);

private:
    ProfileRegistry();

    std::map<HINI, std::unique_ptr<OpenProfile>> profiles_;
    HINI nextHandle_ = 0x1000;
    ByteWriter writer_;
};

} // namespace pm::prf
