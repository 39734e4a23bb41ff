#pragma once
// The prologue: composed once when a scenario is made, from sentences of the
// program and the scenario's names, and kept in the slot's prologue file
// (int32 kind, int32 length with the final zero, then the text). Making a
// scenario writes nothing: the file goes into the slot with the new game's
// first save.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "world/story/StoryWriter.h"

inline constexpr int PrologueFallen = 0;    // the kingdom fallen
inline constexpr int PrologueMorning = 1;   // the peaceful morning
inline constexpr int PrologueDark = 2;      // the dark land
// The family paragraphs of a fallen kingdom with long names can pass 2,048
// bytes (about 2,350 at most), so the prologue has twice that.
inline constexpr std::size_t PrologueBufferSize = 4096;
inline constexpr std::size_t PrologueHeaderSize = 8;

// "orv1" + the slot as two digits + "19c" in the save folder; empty for a
// slot outside 0-99.
std::string PrologueFilePath(int slot);

// The variant (kind) for the cast as it stands; draws once only when the
// cast leaves the choice open.
int ChoosePrologueKind();
// Composes the text of a kind into the buffer; answers the bytes written.
int ComposePrologueText(int kind, StoryWriter& w);

// Composes the prologue of the game being made and keeps its file image for
// the game's first save; 1 when composed.
int ComposePrologue();
// The file of kind, length and `length` bytes of text; empty without text.
std::vector<std::uint8_t> PrologueFileImage(int kind, int length, const char* text);
// The prologue file of the game made in this run (empty once a saved game is
// loaded); the first save of the game stores it in its slot.
const std::vector<std::uint8_t>& NewGamePrologueImage();
void ForgetNewGamePrologue();

// The stored file, checked: kind 0-2, length 1 to what the file holds, the
// text's last byte zero. Answers 0 for a file that fails any check.
struct PrologueFile {
  int kind = 0;
  int length = 0;
  std::vector<char> text;  // `length` bytes, zero-terminated
};
int ParsePrologueFile(const std::uint8_t* bytes, std::size_t count, PrologueFile* out);

// The readers of the running game's prologue (the one made in this run, else
// the file of the game header's slot): 1 on success, 0 when the file is
// missing, short or damaged.
int ReadPrologueKind(int* kind);
int ReadPrologueLength(int* length);
// n bytes of the text (at most the stored length) into the buffer.
int ReadPrologueText(int n, char* buffer);
