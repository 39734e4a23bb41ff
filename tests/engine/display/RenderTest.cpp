/*
 * Renders small scenes frame by frame and compares the pixels on screen with earlier frames,
 * computed values or stored pictures. It covers fades, lost and restored surfaces, the screen mode
 * switch, a refused mode and two golden frames. Fades move on with every rendered frame, so the
 * number of render calls in a test is part of what it checks. A fade runs through PrepareFade,
 * StartFade and a series of frames, and EndFade brings the live scene back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/display/Display.h"
#include "engine/display/DisplayTestKit.h"
#include "edition/Edition.h"
#include "support/GoldenFrame.h"
#include "engine/text/FontTable.h"
#include "platform/Platform.h"
#include "platform/PngWriter.h"

using namespace testkit;

namespace {

using FramePixels = std::vector<std::uint16_t>;

FramePixels Presented(Screen& screen) { return PresentedPixels(screen); }

// Draws exactly one frame and copies it after PresentScene; before that call the primary surface
// would not yet hold it.
FramePixels RenderAndPresent(TestDisplay& d) {
  RenderScene(d.screen);
  PresentScene(d.screen);
  return Presented(d.screen);
}

// Nothing here moves or animates, so each frame of it is the same picture and can serve as a
// reference. Lower priorities lie on top, which puts the backdrop at 1000 behind the rest. The
// composite's size of 52 x 42 just holds the 32 x 32 checker placed at (20, 10).
void StaticScene(TestDisplay& d) {
  SpriteNode& comp = d.NewNode();
  const SpritePart parts[] = {{CellBall, 0, 0}, {CellChecker, 20, 10}};
  SetNodeParts(d.screen, comp, 52, 42, 2, parts);
  SetNodePos(comp, 500, 400);
  SetNodePriority(d.screen, comp, 10);
  SpriteNode& back = d.NewNode();
  SetNodeCell(d.screen, back, CellBackdrop);
  SetNodePriority(d.screen, back, 1000);
  SpriteNode& a = d.NewNode();
  SetNodeCell(d.screen, a, CellGradient);
  SetNodePos(a, 200, 100);
  SetNodePriority(d.screen, a, 10);
}

TEST(DisplayFade, ChannelStepsFrozenPictureAndEnd) {
  TestDisplay d;
  StaticScene(d);
  SpriteNode& mover = d.NewNode();
  SetNodeCell(d.screen, mover, CellStrip);
  SetNodePriority(d.screen, mover, 1);
  const FramePixels before = RenderAndPresent(d);

  ASSERT_EQ(PrepareFade(d.screen), 1);
  // The channels are red, green and blue of a 565 pixel. Green has six bits, a maximum of 63
  // against 31, and so steps by 2 to reach its end together with the others.
  EXPECT_EQ(d.screen.fade.shift[0], 11);
  EXPECT_EQ(d.screen.fade.shift[1], 5);
  EXPECT_EQ(d.screen.fade.max[1], 63);
  EXPECT_EQ(d.screen.fade.step[0], 1);
  EXPECT_EQ(d.screen.fade.step[1], 2);
  EXPECT_EQ(d.screen.fade.step[2], 1);

  // Fade to white: the first frame is the picture unchanged, and it stays
  // frozen while the scene moves on.
  StartFade(d.screen, 1);
  EXPECT_EQ(RenderAndPresent(d), before);
  for (int f = 1; f < 16; ++f) {
    // The second pixel sampled below, (20f + 4, 4), lies where the mover has just been put, to
    // test that the picture stays frozen.
    SetNodePos(mover, 20 * f, 0);
    EXPECT_EQ(FadeDone(d.screen), 0);
    const FramePixels frame = RenderAndPresent(d);
    // Counter 2f: each channel of the frozen picture raised by 2f steps
    // (green's step is 2), limited to its maximum.
    for (int at : {0, 4 * 1024 + 4 + 20 * f, 130 * 1024 + 230, 767 * 1024 + 1023}) {
      const unsigned p = before[at];
      const unsigned lift = 2u * f;
      // With f = 6 the lift is 12: a red of 20 would become 32 and is held at 31, and a green of
      // 40 would become 64 and is held at 63. Without the limit a channel would carry into its
      // neighbour.
      const unsigned expected = (std::min((p >> 11) + lift, 31u) << 11) |
                                (std::min(((p >> 5) & 63) + 2 * lift, 63u) << 5) | std::min((p & 31) + lift, 31u);
      EXPECT_EQ(frame[at], expected) << "frame " << f << ", pixel " << at;
    }
  }
  // Sixteen frames have been drawn, with lifts of 0 to 30, which still leaves a black pixel short
  // of white. The fade already counts as done, and the next frame is the first that is fully
  // white.
  EXPECT_EQ(FadeDone(d.screen), 1);
  const FramePixels white = RenderAndPresent(d);
  EXPECT_EQ(white[0], 0xFFFF);
  EXPECT_EQ(white[100 * 1024 + 500], 0xFFFF);
  // Finished, a fade from white shows the live scene's snapshot as it is.
  StartFade(d.screen, 0);
  FinishFade(d.screen);
  EXPECT_EQ(FadeDone(d.screen), 1);
  // One pixel inside the gradient is compared and not the whole frame, because the mover now
  // stands at x = 300 and the scene no longer equals `before`.
  EXPECT_EQ(RenderAndPresent(d)[130 * 1024 + 230], before[130 * 1024 + 230]);
}

TEST(DisplayFade, FromWhiteEndsOnTheSceneAndEndFadeShowsItLive) {
  TestDisplay d;
  StaticScene(d);
  const FramePixels scene = RenderAndPresent(d);
  ASSERT_EQ(PrepareFade(d.screen), 1);
  StartFade(d.screen, 0);
  const FramePixels first = RenderAndPresent(d);
  EXPECT_EQ(first[0], 0xFFFF);
  EXPECT_EQ(first[767 * 1024 + 1023], 0xFFFF);
  // Starts at 1 for the frame already drawn as `first`; the loop adds the other fifteen.
  int frames = 1;
  while (!FadeDone(d.screen)) {
    RenderAndPresent(d);
    ++frames;
  }
  EXPECT_EQ(frames, 16);
  EXPECT_EQ(RenderAndPresent(d), scene);
  EndFade(d.screen);
  // The node is added after EndFade and must show at once, which a frozen picture would prevent.
  // It is never given a position, so the pixel read at (4, 4) relies on new nodes starting at the
  // top left corner.
  SpriteNode& extra = d.NewNode();
  SetNodeCell(d.screen, extra, CellStrip + 3);
  SetNodePriority(d.screen, extra, 0);
  EXPECT_EQ(RenderAndPresent(d)[4 * 1024 + 4], StripColor(3));
}

TEST(DisplayRestore, WholeDisplayLostAndRestored) {
  // The reference: a fade to white four frames in.
  FramePixels reference;
  FramePixels scene;
  {
    TestDisplay d;
    StaticScene(d);
    scene = RenderAndPresent(d);
    PrepareFade(d.screen);
    StartFade(d.screen, 1);
    // Only the last of the five frames is kept, the one with a lift of 8. Below, four frames are
    // drawn before the loss, so the restored frame is the fifth and must match it.
    for (int f = 0; f < 5; ++f) reference = RenderAndPresent(d);
  }
  TestDisplay d;
  StaticScene(d);
  ASSERT_EQ(RenderAndPresent(d), scene);
  LoseScreenSurfaces(d.screen);
  EXPECT_EQ(RenderScene(d.screen), 0);  // nothing can be drawn while lost
  EXPECT_EQ(d.screen.error.result, ResultSurfaceLost);
  if constexpr (HasSurfaceRecovery) {
    // With recovery the test only asks for the restore, and the next render carries it out. The
    // other branch has to call RestoreDisplay itself with the full mode.
    RequestScreenRestore(d.screen);
    EXPECT_EQ(RenderAndPresent(d), scene);
    // Lost again during a fade: the next frame restores it, fade step kept.
    PrepareFade(d.screen);
    StartFade(d.screen, 1);
    for (int f = 0; f < 4; ++f) RenderAndPresent(d);
    LoseScreenSurfaces(d.screen);
    RequestScreenRestore(d.screen);
    EXPECT_EQ(RenderAndPresent(d), reference);
  } else {
    EXPECT_EQ(RestoreDisplay(d.screen, 1, 1024, 768, 16), 1);
    EXPECT_EQ(RenderAndPresent(d), scene);
    // A depth of 24 is refused here just as InitScreen refuses it, and the failed step is recorded
    // in the screen's error.
    EXPECT_EQ(RestoreDisplay(d.screen, 1, 1024, 768, 24), 0);
    EXPECT_EQ(d.screen.error.step, StepSetMode);
  }
}

TEST(DisplayRestore, TheScreenModeToggleSwitchesModesAndKeepsThePicture) {
  TestDisplay d;
  StaticScene(d);
  const FramePixels scene = RenderAndPresent(d);
  // ServeScreenModeToggle takes no argument and works on the screen registered here. The
  // registration is cleared again below, before `d` goes out of scope.
  SetCurrentScreen(&d.screen);
  const int fullScreen = d.screen.fullScreen;
  EXPECT_EQ(ServeScreenModeToggle(), 0);  // nothing asked
  EXPECT_EQ(d.screen.fullScreen, fullScreen);
  // The first round switches to the other mode and the second back to the starting one. The
  // request is used up each time, so it has to be set anew.
  for (int round = 1; round <= 2; ++round) {
    ScreenModeToggle = 1;
    EXPECT_EQ(ServeScreenModeToggle(), 1);
    EXPECT_EQ(ScreenModeToggle, 0);
    EXPECT_EQ(d.screen.fullScreen, round == 1 ? 1 - fullScreen : fullScreen);
    // Surfaces rebuilt (standard) or restored by the render (deluxe), bitmaps reloaded.
    EXPECT_EQ(RenderAndPresent(d), scene);
  }
  SetCurrentScreen(nullptr);
  ScreenModeToggle = 1;
  EXPECT_EQ(ServeScreenModeToggle(), 0);  // no display: nothing to switch, the word is cleared
  EXPECT_EQ(ScreenModeToggle, 0);
}

TEST(DisplayDevice, ModeFailureIsRecorded) {
  Screen screen;
  EXPECT_EQ(InitScreen(screen, 1, 1024, 768, 24), 0);
  EXPECT_EQ(screen.error.flag, 1);
  EXPECT_EQ(screen.error.step, StepSetMode);
  // The program runs on: rendering and presenting simply fail.
  EXPECT_EQ(RenderScene(screen), 0);
  EXPECT_EQ(PresentScene(screen), 0);
}

// --- Golden frames ---------------------------------------------------------------

constexpr const char* kGoldenDir = "tests/engine/display/golden";

TEST(DisplayGolden, SceneTextsAndFadeMidway) {
  // Set before the window is opened, so that the headless backend is the one in use.
  setenv("ORV_BACKEND", "headless", 1);
  ASSERT_TRUE(plat::OpenWindow("golden", 1024, 768));
  std::vector<std::string> captured;
  // The hook writes into `captured` by reference, so it is removed before the vector goes away.
  plat::SetFrameHook([&](int, const std::uint16_t* pixels, int pitch) { captured.push_back(RgbOf(pixels, pitch)); });
  {
    TestDisplay d;
    StaticScene(d);
    // A row of cells, one animating.
    for (int i = 0; i < 9; ++i) {
      SpriteNode& n = d.NewNode();
      SetNodeCell(d.screen, n, CellStrip + i % 8);
      SetNodePos(n, 40 + 24 * i, 40);
      SetNodePriority(d.screen, n, 20);
      if (i == 8) StartNodeAnimation(d.screen, n, 8, 2, 3, 0, -1);
    }
    SpriteNode& comp = d.NewNode();
    const SpritePart parts[] = {{CellChecker, 0, 0}, {CellBall, 16, 8}, {CellBall, 40, 0}};
    SetNodeParts(d.screen, comp, 72, 40, 3, parts);
    SetNodePos(comp, 420, 300);
    SetNodePriority(d.screen, comp, 5);
    SpriteNode& mirrored = d.NewNode();
    SetNodeCell(d.screen, mirrored, CellGradient);
    SetNodePos(mirrored, 280, 100);
    SetNodeMirror(mirrored);
    SetNodePriority(d.screen, mirrored, 10);
    SpriteNode& wiped = d.NewNode();
    SetNodeCell(d.screen, wiped, CellGradient);
    SetNodePos(wiped, 600, 500);
    StartNodeWipe(wiped, 8);
    SetNodePriority(d.screen, wiped, 10);
    SpriteNode& clipped = d.NewNode();
    SetNodeCell(d.screen, clipped, CellGradient);
    // Only 24 x 28 of the 64 x 64 pixels fall inside the frame, which exercises clipping on two
    // sides.
    SetNodePos(clipped, 1000, 740);
    SetNodePriority(d.screen, clipped, 10);
    const plat::Point tri[] = {{700, 100}, {800, 180}, {650, 200}};
    const plat::Point box[] = {{700, 300}, {780, 300}, {780, 360}, {700, 360}};
    const plat::Point diamond[] = {{900, 300}, {950, 350}, {900, 400}, {850, 350}};
    const int styles[] = {0, 5, 6};
    const plat::Point* shapes[] = {tri, box, diamond};
    const int counts[] = {3, 4, 4};
    for (int i = 0; i < 3; ++i) {
      SpriteNode& p = d.NewNode();
      SetNodePolygon(d.screen, p, styles[i], shapes[i], counts[i]);
      SetNodePriority(d.screen, p, 2);
    }
    // Texts in the fonts of the system's own faces.
    for (int f = 0; f < FontCount; ++f) CreateFontEntry(f, -1);
    struct Line {
      int font, x, y;
      const char* text;
    } lines[] = {
        {0, 40, 200, "ＭＳ ゴシック 11 point: abc 123 全角"},
        {3, 40, 230, "Opaque 青地\r\nTwo lines"},
        {7, 40, 280, "Near black ４,４,４ on the key"},
        {13, 40, 560, "明朝 72"},
    };
    for (const Line& l : lines) {
      SpriteNode& t = d.NewNode();
      std::string text = l.text;
      // The length is in bytes, which for the Japanese lines is more than the number of
      // characters.
      SetNodeText(d.screen, t, l.font, text.c_str(), static_cast<int>(text.size()));
      SetNodeTextPos(t, l.x, l.y);
      SetNodePriority(d.screen, t, 3);
    }
    for (int f = 0; f < 5; ++f) RenderAndPresent(d);  // the wipe half way
    ASSERT_EQ(PrepareFade(d.screen), 1);
    StartFade(d.screen, 1);
    for (int f = 0; f < 8; ++f) RenderAndPresent(d);  // the fade half way
    EndFade(d.screen);
    FreeFonts();
  }
  plat::SetFrameHook(nullptr);
  plat::CloseWindow();
  // Five frames before the fade and eight during it. Index 4 is the last plain frame and 12 the
  // eighth of the fade, with a lift of 14; the assertion keeps both indexes in range.
  ASSERT_EQ(captured.size(), 13u);
  ExpectGolden(kGoldenDir, "scene", captured[4]);
  ExpectGolden(kGoldenDir, "fade-midway", captured[12]);
}

}  // namespace
