// The settings profile "zarp2.ini": the one read at start-up and the two write sequences of the
// Player Options and warning dialogs.
#include "dialogs/dialogs.h"

#include "core/board.h"
#include "pmshl.h"
#include "resources/strengths.h"

static const char PROFILE_NAME[] = "zarp2.ini";

// The first character of a stored value, or of the default when the key is missing.
static char readFirstCharacter(HINI profile, PCSZ application, PCSZ key, PCSZ defaultValue) {
    char value[2] = {0, 0};
    PrfQueryProfileString(profile, application, key, defaultValue, value, sizeof value);
    return value[0];
}

static void writeCharacter(HINI profile, PCSZ application, PCSZ key, char character) {
    char value[2] = {character, 0};
    PrfWriteProfileString(profile, application, key, value);
}

void loadSettings() {
    // Without a profile every read answers its default.
    HINI profile = PrfOpenProfile(anchorBlock, PROFILE_NAME);

    // The flags are tested against '0' only: any other value turns them on.
    game.redMovesFirst = readFirstCharacter(profile, "Options", "Who's first", "0") == '0' ? 0 : 1;
    game.warningDisabled =
        readFirstCharacter(profile, "Preferences", "Disable warning", "0") == '0' ? 0 : 1;

    // The numbers take only their own digits and otherwise keep what they held.
    char level = readFirstCharacter(profile, "Options", "Level", "0");
    if (level >= '0' && level < '0' + STRENGTH_COUNT) game.level = level - '0';
    char number = readFirstCharacter(profile, "Options", "Number", "2");
    if (number == '1' || number == '2') game.playerCount = number - '0';

    if (profile != NULLHANDLE) PrfCloseProfile(profile);
}

void saveOptions() {
    HINI profile = PrfOpenProfile(anchorBlock, PROFILE_NAME);
    if (profile == NULLHANDLE) return;
    writeCharacter(profile, "Options", "Who's first", game.redMovesFirst == 1 ? '1' : '0');
    writeCharacter(profile, "Options", "Level", static_cast<char>('0' + game.level));
    writeCharacter(profile, "Options", "Number", static_cast<char>('0' + game.playerCount));
    PrfCloseProfile(profile);
}

void saveWarningPreference() {
    HINI profile = PrfOpenProfile(anchorBlock, PROFILE_NAME);
    if (profile == NULLHANDLE) return;
    writeCharacter(profile, "Preferences", "Disable warning",
                   game.warningDisabled == 1 ? '1' : '0');
    PrfCloseProfile(profile);
}
