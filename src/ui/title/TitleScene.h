#pragma once
// The title/map scene ("MainMenuDungeon"): the title screen and the map side by side, their
// dialogs, and the curtain's input blocker above everything.

namespace eng {
class Node;
}

// Registers the scene's builder (only when no other title scene is registered) and the templates
// of the dialogs the title scene owns (the dungeon entrance and the story book).
void RegisterTitleScene();
void BuildTitleScene(eng::Node& root);
// Starts decoding, in the background, the pictures the title's first frame draws
// (the curtain's among them). The builder does it too; calling it before the
// game state loads only starts the work sooner.
void PrefetchTitlePictures();
