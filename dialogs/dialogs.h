// The settings profile operations and the dialog procedures of the game.
#pragma once

#include "pmwin.h"

// Settings profile ("zarp2.ini")
void loadSettings();
void saveOptions();
void saveWarningPreference();

// Dialog procedures
MRESULT OptionsDlgProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT MessageDlgProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT SplashDlgProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT WarningDlgProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
