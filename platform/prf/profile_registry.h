// The open profiles: each handle's file, what it read at opening, and the changes still to be
// written when it closes.
#pragma once

#include "pmshl.h"
#include "prf/ini_format.h"
#include "prf/profile_file.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace pm::prf {

// Where a profile says, in one line, that it reads as the defaults or that a save was lost.
// The default writes the line to standard error.
using Reporter = std::function<void(const std::string& line)>;

class OpenProfile {
public:
    OpenProfile(std::filesystem::path path, const Reporter& reporter);

    // The first read of a file that is not used (not a profile, unreadable, ...) says so.
    std::optional<std::string> query(std::string_view application, std::string_view key);
    void write(std::string_view application, const char* key, const char* value);
    // Applies the changes to the file as it now is on disk and replaces it atomically. A file
    // that is not ours to replace (see readProfileFile), or that is not a profile, is left
    // alone; then, and when the save itself fails, one line is reported and the answer is false.
    bool flush(const ByteWriter& writer);

private:
    struct Change {
        std::string application;
        std::optional<std::string> key;   // none: remove the application
        std::optional<std::string> value; // none: remove the key
    };
    static void apply(ProfileText& data, const Change& change);
    // Writes the changes over the file as `current` read it; the answer is why it was not
    // saved, empty when it was (or already held these values).
    std::string save(const FileContents& current, const ByteWriter& writer) const;

    std::filesystem::path path_;
    const Reporter& reporter_;
    std::string readText_; // the file as it was read, to tell at the save whether it changed
    bool readAsProfile_ = false;
    ProfileText data_;
    std::string unusable_; // why the reads answer the defaults; empty when they do not
    bool unusableReported_ = false;
    std::vector<Change> changes_;
};

class ProfileRegistry {
public:
    static ProfileRegistry& instance();

    HINI open(PCSZ fileName);
    OpenProfile* find(HINI handle);
    bool close(HINI handle);

    // Tests replace the byte writer of the atomic replacement to make a write fail half-way,
    // and the reporter to see the lines it reports; null puts back the default.
    void setWriterForTesting(ByteWriter writer);
    void setReporterForTesting(Reporter reporter);

private:
    ProfileRegistry();

    std::map<HINI, std::unique_ptr<OpenProfile>> profiles_;
    HINI nextHandle_ = 0x1000;
    ByteWriter writer_;
    Reporter reporter_;
};

} // namespace pm::prf
