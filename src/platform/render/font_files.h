#pragma once

#include <string>

namespace pawline {

/// Where a font family's file is: through fontconfig on the desktop, among the fonts preloaded with the
/// page in the browser. Empty when the family is not there.
std::string findFontFile(const std::string& family);
/// Makes the fonts in a folder known before the system's own (those installed with the game). False when
/// the lookup refuses the folder.
bool addFontFolder(const std::string& folder);
/// Some sans face, whatever the machine has: the last resort when no named family is found.
std::string anySansFontFile();
/// Lets go of the lookup's own state once no text cache needs it.
void releaseFontLookup();

}  // namespace pawline
