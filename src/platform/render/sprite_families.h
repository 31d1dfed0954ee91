#pragma once

namespace pawline {

class SpriteLibrary;

// The families of the sprite library, each in its own file; SpriteLibrary's constructor adds them all.
void addBasicSprites(SpriteLibrary& library);      // shapes and particles
void addCharacterSprites(SpriteLibrary& library);  // dogs, bees, Vidu Re Rivar's characters
void addWorldSprites(SpriteLibrary& library);      // hives, hazards, props, scenery
void addUiSprites(SpriteLibrary& library);         // coins, stars, buttons, panels, icons
void addRescueSprites(SpriteLibrary& library);     // the spider and its web
void addSmashSprites(SpriteLibrary& library);      // Vidu Re Rivar: drawing area, skies, props, effects
void addMenuSprites(SpriteLibrary& library);       // home-screen icons, badges, the loading bird

}  // namespace pawline
