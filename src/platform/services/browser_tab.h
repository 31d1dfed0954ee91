#pragma once

#include <string>

namespace pawline {

/// Opens an address in a new browser tab, as a link on the page would (browser build only). The page's
/// pop-up rules apply: it opens when called while a press is being handled.
void openInBrowserTab(const std::string& address);

}  // namespace pawline
