#pragma once
// Scene 10000: the party has been wiped out. A picture and a short death
// notice naming the hero and the world are typed out; Enter or a click
// returns to the main menu. Nothing is saved: the slot keeps its last save.

#include <cstdint>
#include <string>

void StartGameOverScene();
void GameOverTask(std::uintptr_t argument);
// The notice with the hero's and the world's names in it (code page 932).
std::string GameOverNotice(const char* heroName, std::size_t heroSize, const char* worldName, std::size_t worldSize);
// The length of the notice shown after `steps` typing steps: one more
// character (of one or two bytes) a step.
std::size_t GameOverShownBytes(const std::string& notice, int steps);
// The Enter key or the left mouse button was triggered this frame.
int ConfirmKeyPressed();

inline constexpr int GameOverPictureCell = 38505;
inline constexpr int GameOverMusic = 22;
inline constexpr int GameOverTypingFrames = 15;
