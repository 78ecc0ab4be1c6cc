// The Player Options dialog: number of players, who moves first and the computer's strength.
// Its buttons do not check themselves; this procedure sets every check and enable state.
#include "core/board.h"
#include "dialogs/dialogs.h"
#include "dialogs/dialog_common.h"
#include "resources/ids.h"
#include "resources/strengths.h"

// The level buttons are set and enabled as a set, always in id order.
static void enableLevels(HWND dialog, BOOL enable) {
    for (ULONG id = FIRST_STRENGTH_ID; id <= LAST_STRENGTH_ID; id++)
        WinEnableWindow(WinWindowFromID(dialog, id), enable);
}

static void checkLevel(HWND dialog, ULONG checkedId) {
    for (ULONG id = FIRST_STRENGTH_ID; id <= LAST_STRENGTH_ID; id++)
        setCheck(dialog, id, id == checkedId);
}

// Checks the chosen player button, unchecks the other and enables the level buttons only for a
// game against the computer.
static void choosePlayers(HWND dialog, ULONG chosenId) {
    ULONG otherId = chosenId == IDC_ONE_PLAYER ? IDC_TWO_PLAYERS : IDC_ONE_PLAYER;
    setCheck(dialog, chosenId, true);
    setCheck(dialog, otherId, false);
    enableLevels(dialog, chosenId == IDC_ONE_PLAYER ? TRUE : FALSE);
}

static MRESULT onInitDialog(HWND dialog) {
    showDialog(dialog);
    setCheck(dialog, IDC_RED_FIRST, game.redMovesFirst != 0);
    // Any value but two players, an unusable stored one included, shows one player.
    if (game.playerCount == 2) {
        choosePlayers(dialog, IDC_TWO_PLAYERS);
    } else {
        setCheck(dialog, IDC_TWO_PLAYERS, false);
        setCheck(dialog, IDC_ONE_PLAYER, true);
        enableLevels(dialog, TRUE);
    }

    // A level outside the list shows the strongest.
    ULONG levelId = game.level >= 0 && game.level < STRENGTH_COUNT ? STRENGTHS[game.level].controlId
                                                                   : LAST_STRENGTH_ID;
    checkLevel(dialog, levelId);
    // 1 keeps the focus on the dialog window itself (so it is with the strongest level); 0 lets
    // the platform put it on the first tab stop, the "Red makes" check box.
    return levelId == LAST_STRENGTH_ID ? 1 : 0;
}

static void onOk(HWND dialog) {
    game.redMovesFirst = isChecked(dialog, IDC_RED_FIRST) ? 1 : 0;
    for (ULONG id = FIRST_STRENGTH_ID; id <= LAST_STRENGTH_ID; id++) {
        if (isChecked(dialog, id)) {
            game.level = strengthOfControl(id);
            break;
        }
    }
    if (isChecked(dialog, IDC_ONE_PLAYER)) game.playerCount = 1;
    if (isChecked(dialog, IDC_TWO_PLAYERS)) game.playerCount = 2;
    saveOptions();
    WinDismissDlg(dialog, 0);
}

MRESULT OptionsDlgProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    switch (message) {
    case WM_INITDLG:
        return onInitDialog(window);
    case WM_CONTROL: {
        USHORT id = SHORT1FROMMP(mp1);
        switch (id) {
        case IDC_RED_FIRST:
            toggleCheck(window, IDC_RED_FIRST);
            return 0;
        case IDC_ONE_PLAYER:
        case IDC_TWO_PLAYERS:
            if (!isChecked(window, id)) choosePlayers(window, id);
            return 0;
        default:
            if (strengthOfControl(id) >= 0) {
                if (!isChecked(window, id)) checkLevel(window, id);
                return 0;
            }
            return WinDefDlgProc(window, message, mp1, mp2);
        }
    }
    case WM_COMMAND:
        switch (SHORT1FROMMP(mp1)) {
        case DID_OK:
            onOk(window);
            break;
        case DID_CANCEL:
            WinDismissDlg(window, 0);
            break;
        default:
            break;
        }
        return 0;
    case WM_MOVE:
        repaintEverything();
        return 0;
    default:
        return WinDefDlgProc(window, message, mp1, mp2);
    }
}
