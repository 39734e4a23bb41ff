/*
 * Holds the text of the system's input method in one published ImeInput and lets callers read,
 * take or replace it. Requests only move a state number; OpenIme and CloseIme act on the platform
 * and leave that number alone, so their caller has to advance it with SetImeState. While the
 * context is held, ImeMessageHook fills the strings, and the read mode decides which one the
 * readers see. The request state and the queued string are globals beside the published pointer,
 * so they outlive the object.
 */
#include "engine/ime/ImeInput.h"

#include <algorithm>
#include <cstring>

#include "platform/Input.h"
#include "platform/TextCodec.h"

namespace {

ImeInput* g_ime = nullptr;
int g_requestState = ImeIdle;
bool g_queued = false;
std::string g_queuedString;

// Uses g_ime unchecked, so callers test it first. Null means that no read mode is set.
const std::string* ChosenString() {
  if (g_ime->readMode == ImeReadComposition) return &g_ime->composition;
  if (g_ime->readMode == ImeReadResult) return &g_ime->result;
  return nullptr;
}

}  // namespace

ImeInput::~ImeInput() {
  // ReleaseImeContext works through g_ime, so an object that is not the published one must not
  // close the other's context.
  if (g_ime == this) {
    ReleaseImeContext();
    g_ime = nullptr;
  }
  readMode = ImeReadNothing;
}

void SetImeInput(ImeInput* ime) { g_ime = ime; }
void ClearImeInput() { g_ime = nullptr; }

int GetImeState() { return g_requestState; }
void SetImeState(int state) { g_requestState = state; }

int RequestImeOpen() {
  if (g_requestState != ImeIdle) return 0;
  g_requestState = ImeOpenRequested;
  return 1;
}

void RequestImeClose() {
  if (g_requestState == ImeOpen) g_requestState = ImeCloseRequested;
}

void OpenIme() {
  if (g_ime == nullptr || !g_ime->window || g_ime->contextHeld) return;
  g_ime->contextHeld = true;
  g_ime->composition.clear();
  g_ime->result.clear();
  g_ime->committed.clear();
  plat::StartTextInput();
}

void CloseIme() {
  if (g_ime == nullptr || !g_ime->contextHeld) return;
  plat::StopTextInput();
  g_ime->contextHeld = false;
  g_ime->composition.clear();
  g_ime->result.clear();
  g_ime->committed.clear();
}

void SetImeReadMode(int mode) {
  if (g_ime != nullptr) g_ime->readMode = mode == ImeReadComposition || mode == ImeReadResult ? mode : ImeReadNothing;
}

void ClearImeReadMode() {
  if (g_ime != nullptr) g_ime->readMode = ImeReadNothing;
}

int GetImeStringLength() {
  if (g_ime == nullptr) return 0;
  if (!g_ime->contextHeld) return -1;
  const std::string* s = ChosenString();
  return s != nullptr ? static_cast<int>(s->size()) : 0;
}

int GetImeString(char* buffer, int size) {
  if (g_ime == nullptr) return 0;
  if (!g_ime->contextHeld) return -1;
  const std::string* s = ChosenString();
  if (s == nullptr || buffer == nullptr || size <= 0) return 0;
  const int n = std::min(size, static_cast<int>(s->size()));
  std::memcpy(buffer, s->data(), static_cast<std::size_t>(n));
  return n;
}

void QueueImeString(const char* bytes, int length) {
  // A later call replaces a string still waiting. Null or zero length queues an empty string,
  // which still clears the composition when applied.
  if (bytes != nullptr && length > 0) g_queuedString.assign(bytes, static_cast<std::size_t>(length));
  else g_queuedString.clear();
  g_queued = true;
}

void ApplyQueuedImeString() {
  if (g_ime == nullptr || !g_queued) return;
  if (g_ime->contextHeld && ChosenString() != nullptr) {
    plat::CancelTextComposition();
    g_ime->composition = g_queuedString;
    g_ime->result.clear();
  }
  g_queuedString.clear();
  g_queuedString.shrink_to_fit();
  g_queued = false;
}

std::vector<std::string> TakeImeResults() {
  if (g_ime == nullptr) return {};
  std::vector<std::string> taken;
  taken.swap(g_ime->committed);
  return taken;
}

void ReleaseImeContext() {
  CloseIme();
  // Without the window flag OpenIme refuses to open again.
  if (g_ime != nullptr) g_ime->window = false;
}

void ImeMessageHook(const plat::Event& message) {
  if (g_ime == nullptr || !g_ime->contextHeld) return;
  if (message.kind == plat::EventKind::TextEditing) {
    g_ime->composition = plat::Utf8ToCp932(message.text);
    // A new composition replaces the result confirmed before it.
    if (!g_ime->composition.empty()) g_ime->result.clear();
  } else if (message.kind == plat::EventKind::TextInput) {
    g_ime->result = plat::Utf8ToCp932(message.text);
    g_ime->composition.clear();
    // Only this copy is cut; result keeps the whole text.
    if (g_ime->committed.size() < ImeCommittedLimit) g_ime->committed.push_back(g_ime->result.substr(0, ImeResultLimit));
  }
}
