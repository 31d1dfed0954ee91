#pragma once

namespace pawline {

/// Adds the state dump's sections for what the platform systems record: the sounds played, the running
/// tweens, the addresses opened and the haptic cues (see the README's state dump table).
void addPlatformDumpSections();

}  // namespace pawline
