// Keeps the text layer told which language the player chose, so Chinese and Japanese characters are drawn in the
// forms of that language. Installed once per process, before the first scene loads.
#pragma once

namespace app {

void InstallTextLanguageSync();

}  // namespace app
