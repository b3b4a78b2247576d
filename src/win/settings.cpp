/*
 * Keeps one switch between runs as a DWORD named by kSefazRules under the current user's kKey.
 */
#include "win/settings.h"

#include <windows.h>

namespace quorbel::win {

namespace {

const wchar_t* const kKey = L"Software\\Quorbel";
const wchar_t* const kSefazRules = L"RegrasSefaz";

}  // namespace

bool LoadSefazRules() {
    DWORD value = 0;
    DWORD size = sizeof value;
    // RRF_RT_REG_DWORD makes a value of any other type fail, so it reads as off; any DWORD but 1
    // is off too.
    if (RegGetValueW(HKEY_CURRENT_USER, kKey, kSefazRules, RRF_RT_REG_DWORD, nullptr, &value,
                     &size) != ERROR_SUCCESS)
        return false;
    return value == 1;
}

bool SaveSefazRules(bool on) {
    const DWORD value = on ? 1 : 0;
    return RegSetKeyValueW(HKEY_CURRENT_USER, kKey, kSefazRules, REG_DWORD, &value, sizeof value) ==
           ERROR_SUCCESS;
}

}  // namespace quorbel::win
