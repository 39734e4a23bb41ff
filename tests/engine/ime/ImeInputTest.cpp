#include "engine/ime/ImeInput.h"

#include <gtest/gtest.h>

#include <string>

#include "program/AppWindow.h"
#include "platform/Platform.h"

namespace {

// Code page 932 bytes of the strings the tests type.
const std::string Kana = "\x82\xa9\x82\xc8";      // かな
const std::string Kanji = "\x8a\xbf\x8e\x9a";     // 漢字
const std::string kNameText = "\x96\xbc\x91\x4f";      // 名前

void DeliverText(plat::EventKind kind, const char* utf8) {
  plat::Event e;
  e.kind = kind;
  e.text = utf8;
  plat::PostEvent(e);
  plat::Event taken;
  ASSERT_TRUE(plat::TakeEvent(taken));
  MainWindowProc(taken);
}
// The input method reports UTF-8 (u8 literals stay UTF-8 whatever the
// execution character set).
void Compose(const char8_t* utf8) { DeliverText(plat::EventKind::TextEditing, reinterpret_cast<const char*>(utf8)); }
void Confirm(const char8_t* utf8) { DeliverText(plat::EventKind::TextInput, reinterpret_cast<const char*>(utf8)); }

std::string Read(int mode) {
  SetImeReadMode(mode);
  const int length = GetImeStringLength();
  if (length <= 0) return length < 0 ? "<closed>" : "";
  std::string s(static_cast<std::size_t>(length), '\0');
  EXPECT_EQ(GetImeString(s.data(), length), length);
  return s;
}

// The frame loop's two service points around the scene pass.
void PollFrame() {
  if (GetImeState() == ImeOpenRequested) {
    OpenIme();
    SetImeState(ImeOpen);
  }
  ApplyQueuedImeString();
  if (GetImeState() == ImeCloseRequested) {
    CloseIme();
    SetImeState(ImeIdle);
  }
}

class ImeInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetImeState(ImeIdle);
    ime_.window = true;
    SetImeInput(&ime_);
  }
  void TearDown() override {
    ReleaseImeContext();
    ClearImeInput();
    SetImeState(ImeIdle);
  }
  ImeInput ime_;
};

TEST_F(ImeInputTest, OpenAndCloseRequestsAreServedByTheFrameLoop) {
  EXPECT_EQ(Read(ImeReadComposition), "<closed>");
  char buffer[8];
  EXPECT_EQ(GetImeString(buffer, sizeof buffer), -1);

  EXPECT_EQ(RequestImeOpen(), 1);
  EXPECT_EQ(GetImeState(), ImeOpenRequested);
  EXPECT_EQ(Read(ImeReadComposition), "<closed>");  // open from the next frame on
  PollFrame();
  EXPECT_EQ(GetImeState(), ImeOpen);
  EXPECT_EQ(RequestImeOpen(), 0);  // while open: nothing changes
  EXPECT_EQ(GetImeState(), ImeOpen);
  EXPECT_EQ(Read(ImeReadComposition), "");

  Compose(u8"かな");
  RequestImeClose();
  EXPECT_EQ(GetImeState(), ImeCloseRequested);
  PollFrame();
  EXPECT_EQ(GetImeState(), ImeIdle);
  EXPECT_EQ(Read(ImeReadComposition), "<closed>");

  // Reopened, the input method starts empty.
  RequestImeOpen();
  PollFrame();
  EXPECT_EQ(Read(ImeReadComposition), "");
}

TEST_F(ImeInputTest, CompositionAndResultAreReadInCodePage932) {
  RequestImeOpen();
  PollFrame();
  Compose(u8"かな");
  EXPECT_EQ(Read(ImeReadComposition), Kana);
  EXPECT_EQ(Read(ImeReadResult), "");
  EXPECT_EQ(Read(ImeReadNothing), "");  // no read mode: length 0
  EXPECT_EQ(Read(7), "");

  Confirm(u8"漢字");
  EXPECT_EQ(Read(ImeReadResult), Kanji);
  EXPECT_EQ(Read(ImeReadComposition), "");
  Compose(u8"");  // the composition window closing keeps the result
  EXPECT_EQ(Read(ImeReadResult), Kanji);

  // A short buffer gets what fits, without a terminator; no read mode copies nothing.
  SetImeReadMode(ImeReadResult);
  char buffer[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(GetImeString(buffer, 3), 3);
  EXPECT_EQ(std::string(buffer, 4), Kanji.substr(0, 3) + "x");
  ClearImeReadMode();
  EXPECT_EQ(GetImeString(buffer, 4), 0);

  // The next composition replaces the confirmed result.
  Compose(u8"か");
  EXPECT_EQ(Read(ImeReadResult), "");
  EXPECT_EQ(Read(ImeReadComposition), Kana.substr(0, 2));
}

TEST_F(ImeInputTest, QueuedStringBecomesTheCompositionAfterTheScenePass) {
  RequestImeOpen();
  PollFrame();
  Compose(u8"かな");
  Confirm(u8"漢字");
  SetImeReadMode(ImeReadComposition);
  QueueImeString(kNameText.data(), static_cast<int>(kNameText.size()));
  EXPECT_EQ(Read(ImeReadComposition), "");  // not before the frame loop hands it over
  PollFrame();
  EXPECT_EQ(Read(ImeReadComposition), kNameText);
  EXPECT_EQ(Read(ImeReadResult), "");  // cancelled with the old composition

  // The input method's next report replaces it.
  Compose(u8"かな");
  EXPECT_EQ(Read(ImeReadComposition), Kana);

  // An empty string only cancels.
  Confirm(u8"漢字");
  QueueImeString(nullptr, 0);
  PollFrame();
  EXPECT_EQ(Read(ImeReadComposition), "");
  EXPECT_EQ(Read(ImeReadResult), "");
}

TEST_F(ImeInputTest, QueuedStringIsDroppedWithoutAContextOrAReadMode) {
  // Queued while the input method is closed: dropped at the next frame.
  QueueImeString(kNameText.data(), static_cast<int>(kNameText.size()));
  PollFrame();
  RequestImeOpen();
  PollFrame();
  EXPECT_EQ(Read(ImeReadComposition), "");

  // Open, but no read mode: dropped as well.
  Compose(u8"かな");
  ClearImeReadMode();
  QueueImeString(kNameText.data(), static_cast<int>(kNameText.size()));
  PollFrame();
  EXPECT_EQ(Read(ImeReadComposition), Kana);
  PollFrame();
  EXPECT_EQ(Read(ImeReadComposition), Kana);

  // Strings sent while the input method is closed are not kept.
  RequestImeClose();
  PollFrame();
  Compose(u8"かな");
  Confirm(u8"漢字");
  RequestImeOpen();
  PollFrame();
  EXPECT_EQ(Read(ImeReadComposition), "");
  EXPECT_EQ(Read(ImeReadResult), "");
}

}  // namespace
