// Writes game_tables.json: the strengths and every dialog template's geometry, for the test
// harnesses and docs that must agree with the game without copying its numbers.
#include "pmres.h"
#include "pmwin.h"
#include "resources/ids.h"
#include "resources/strengths.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

// A JSON string: quotes, backslashes and every byte outside printable ASCII escaped (template
// texts hold picture references such as "\xFF\x19\x05").
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string text(const DLGITEMTEMPLATE& item) {
    return quoted(item.text ? std::string_view(item.text, item.textLength) : std::string_view());
}

std::string rect(const DLGITEMTEMPLATE& item) {
    return "\"x\": " + std::to_string(item.x) + ", \"y\": " + std::to_string(item.y) +
           ", \"cx\": " + std::to_string(item.cx) + ", \"cy\": " + std::to_string(item.cy);
}

struct NamedId {
    const char* name;
    unsigned id;
};

// The ids a harness asks for by name.
constexpr NamedId NAMED_IDS[] = {
    {"DID_OK", DID_OK},
    {"DID_CANCEL", DID_CANCEL},
    {"IDC_NEW_GAME", IDC_NEW_GAME},
    {"IDC_QUIT", IDC_QUIT},
    {"IDC_ONE_PLAYER", IDC_ONE_PLAYER},
    {"IDC_TWO_PLAYERS", IDC_TWO_PLAYERS},
    {"IDC_RED_FIRST", IDC_RED_FIRST},
    {"IDC_DISABLE_WARNING", IDC_DISABLE_WARNING},
    {"IDD_INSTRUCTIONS", IDD_INSTRUCTIONS},
    {"IDD_OPTIONS", IDD_OPTIONS},
    {"IDD_RED_WINS", IDD_RED_WINS},
    {"IDD_NOBODY_WINS", IDD_NOBODY_WINS},
    {"IDD_COMPUTER_PASSES", IDD_COMPUTER_PASSES},
    {"IDD_BLUE_WINS", IDD_BLUE_WINS},
    {"IDD_SPLASH", IDD_SPLASH},
    {"IDD_WARNING", IDD_WARNING},
    {"IDD_ABOUT", IDD_ABOUT},
};

} // namespace

int main() {
    std::string out = "{\n  \"strengths\": [\n";
    for (int16_t i = 0; i < STRENGTH_COUNT; i++) {
        const Strength& s = STRENGTHS[i];
        out += "    {\"name\": " + quoted(s.name) + ", \"depth\": " + std::to_string(s.depth) +
               ", \"controlId\": " + std::to_string(s.controlId) + "}" +
               (i + 1 < STRENGTH_COUNT ? ",\n" : "\n");
    }
    out += "  ],\n  \"ids\": {\n";
    constexpr size_t namedCount = sizeof NAMED_IDS / sizeof NAMED_IDS[0];
    for (size_t i = 0; i < namedCount; i++)
        out += "    " + quoted(NAMED_IDS[i].name) + ": " + std::to_string(NAMED_IDS[i].id) +
               (i + 1 < namedCount ? ",\n" : "\n");
    out += "  },\n  \"dialogs\": [\n";
    bool firstDialog = true;
    for (ULONG r = 0; r < programResources.count; r++) {
        const RESOURCE& resource = programResources.items[r];
        if (resource.type != RT_DIALOG) continue;
        const auto& dialog = *static_cast<const DLGTEMPLATE*>(resource.data);
        out += std::string(firstDialog ? "" : ",\n") +
               "    {\"id\": " + std::to_string(resource.id) +
               ", \"title\": " + text(dialog.frame) + ", " + rect(dialog.frame) +
               ", \"controls\": [\n";
        firstDialog = false;
        for (USHORT c = 0; c < dialog.controlCount; c++) {
            const DLGITEMTEMPLATE& item = dialog.controls[c];
            out += "      {\"id\": " + std::to_string(item.id) +
                   ", \"class\": " + quoted(item.className) + ", \"text\": " + text(item) + ", " +
                   rect(item) + "}" + (c + 1 < dialog.controlCount ? ",\n" : "\n");
        }
        out += "    ]}";
    }
    out += "\n  ]\n}\n";
    return std::fputs(out.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
}
