// What the window remembers between runs, in the registry under
// HKEY_CURRENT_USER\Software\Quorbel.
#pragma once

namespace quorbel::win {

// Whether the checks use the authorisation's rules ("RegrasSefaz", a DWORD
// of 1); off when the value is absent or unreadable.
bool LoadSefazRules();
// Gives false when the value could not be written.
bool SaveSefazRules(bool on);

}  // namespace quorbel::win
