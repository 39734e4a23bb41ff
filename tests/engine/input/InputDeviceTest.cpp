/*
 * Feeds scripted window messages to the input device and checks what the game's key, button, wheel
 * and pointer functions report. A frame is modelled as some messages followed by one PollInput, so
 * the scripts pin down what a poll makes of whatever came in since the last one. The tables hold
 * one expected letter or record per poll, and rows that depend on the focus fork on
 * HasInputActivation. Between rows the tests run TearDown and SetUp by hand, so that a key left
 * down by one script cannot colour the next. The last tests cover key registration, pointer speed
 * and the calls made with no device installed.
 */
#include "engine/input/InputDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edition/Edition.h"
#include "program/AppWindow.h"
#include "platform/Input.h"
#include "platform/Platform.h"
#include "support/InputEvents.h"

namespace {

using plat::Event;
using plat::EventKind;

using events::Make;
Event Down(int vk) { return Make(EventKind::KeyDown, vk); }
Event Up(int vk) { return Make(EventKind::KeyUp, vk); }
// The default position matters to the pointer scripts: a row made of button messages alone expects
// the mouse at 10, 10 because these helpers put it there.
Event ButtonDown(int button, int x = 10, int y = 10) { return Make(EventKind::MouseDown, button, x, y); }
Event ButtonUp(int button, int x = 10, int y = 10) { return Make(EventKind::MouseUp, button, x, y); }
Event Double(int button, int x = 10, int y = 10) { return Make(EventKind::MouseDoubleClick, button, x, y); }
Event Move(int x, int y) { return Make(EventKind::MouseMove, 0, x, y); }
using events::Focus;
using events::Wheel;
// Builds the other way to lose activation: the same Activate message, but with the minimized flag
// set. The "minimised" row expects it to let the held key go just as Focus(false) does.
Event Minimized() {
  Event e = Make(EventKind::Activate);
  e.minimized = true;
  return e;
}

using Frames = std::vector<std::vector<Event>>;  // the messages that arrive before each frame's poll

// The device as the program entry makes it, fed through the window procedure.
class InputDeviceTest : public ::testing::Test {
 protected:
  // The device must be installed before the keys are registered, because registration goes to the
  // installed device; with none, RegisterKey returns 0, as the last test shows.
  void SetUp() override {
    SetInputDevice(&device_);
    RegisterGameKeys();
  }
  void TearDown() override {
    // Leave no key or button down for the next test.
    for (int vk = 1; vk < 256; ++vk) Deliver(vk <= 6 ? ButtonUp(vk) : Up(vk));
    // The keys are cleared while the device is still installed, the reverse of the order in SetUp.
    ClearKeys();
    ClearInputDevice();
  }
  // Takes one event for the one it posted, so the queue has to be empty on entry or an older
  // message would be handled in its place. A failed ASSERT leaves just this function; the caller
  // goes on to its next message.
  static void Deliver(const Event& e) {
    plat::PostEvent(e);
    Event taken;
    ASSERT_TRUE(plat::TakeEvent(taken));
    MainWindowProc(taken);
  }
  // The messages all go in before the single poll, which is how a row can put a press and its
  // release between two polls.
  static void RunFrame(const std::vector<Event>& messages) {
    for (const Event& e : messages) Deliver(e);
    PollInput();
  }

  // One object serves a whole test, table rows included: calling TearDown and SetUp by hand does
  // not construct it again, so a field neither of them resets would carry over into the next row.
  InputDevice device_;
};

// Per frame: 'H' held, 'T' let go in this frame (pressed), '.' neither.
char KeyLetter(int code) { return KeyHeld(code) ? 'H' : KeyTriggered(code) ? 'T' : '.'; }

// Builds one letter per frame and compares the whole string, so a press reported a frame early,
// late or twice shows up. KeyLetter asks for held first, so T means that the key is up and counted
// as pressed. For {Down}, {Up}, {} that gives "HT."; a tap wholly between two polls still gives H
// at the first poll and T at the next, though the key is already up at both.
TEST_F(InputDeviceTest, KeyScriptsOverFrames) {
  struct Case {
    const char* name;
    int code;
    Frames frames;
    // The letter is taken before the reset, so the reset shows from the next frame on. With 1 and
    // a key held over frames 0 to 2, the letters stay "HHH", and the release in frame 3 reads '.'
    // where it would have read T.
    int resetAfterFrame;  // ResetKeys after this frame's poll; -1 never
    std::string expected;
  };
  // The focus rows carry two expectations. For the key still held when the focus returns, a device
  // that follows activation reads H once, then idle through the old key's release, and H and T
  // just for the fresh press: "H....HT". A device that polls on regardless sees one long hold, its
  // release, then the second tap: "HHHHTHT".
  const std::vector<Case> cases = {
      {"a tap counts in the frame of its release", 13, {{Down(13)}, {Up(13)}, {}}, -1, "HT."},
      {"a held key is held each frame and pressed once", 13, {{Down(13)}, {}, {}, {Up(13)}, {}}, -1, "HHHT."},
      {"down and up between two polls counts at the next", 13, {{}, {Down(13), Up(13)}, {}, {}}, -1, ".HT."},
      {"two taps between two polls count once", 13, {{Down(13), Up(13), Down(13), Up(13)}, {}, {}}, -1, "HT."},
      {"let go and pressed again between two polls", 13, {{Down(13)}, {Up(13), Down(13)}, {Up(13)}, {}}, -1,
       "HHT."},
      {"ResetKeys while held: no press on release", 13, {{Down(13)}, {}, {}, {Up(13)}, {}}, 1, "HHH.."},
      {"ResetKeys wears off at the first poll that finds the key up", 32, {{}, {}, {Down(32)}, {Up(32)}}, 0, "..HT"},
      {"a key already down at the poll after ResetKeys is eaten too", 32, {{}, {Down(32)}, {Up(32)}}, 0, ".H."},
      {"the left button is a key", 1, {{ButtonDown(1)}, {}, {ButtonUp(1)}, {}}, -1, "HHT."},
      {"the right button is a key", 2, {{ButtonDown(2)}, {ButtonUp(2)}}, -1, "HT"},
      {"a double click holds the button like a press", 1, {{ButtonDown(1)}, {ButtonUp(1)}, {Double(1)}, {ButtonUp(1)}}, -1,
       "HTHT"},
      {"a key the game does not register never reports", 3, {{Down(3)}, {Up(3)}}, -1, ".."},
      {"keys held across frames stay apart", 37, {{Down(37), Down(38)}, {Up(38)}, {Up(37)}}, -1, "HHT"},
      // Losing the focus lets every key go: nothing held walks on, nothing
      // let go is read again by the screens that follow.
      {"focus lost and regained", 13, {{Down(13)}, {Focus(false)}, {Up(13)}, {}, {Focus(true)}, {}}, -1,
       HasInputActivation ? "H....."    // let go at the focus loss, its release never counts
                          : "HHT..."},  // the standard device polls on regardless
      {"let go just before the focus went", 13, {{Down(13)}, {Up(13)}, {Focus(false)}, {}, {Focus(true)}, {}}, -1,
       "HT...."},
      {"still held when the focus comes back: only a fresh press counts", 13,
       {{Down(13)}, {Focus(false)}, {Focus(true)}, {}, {Up(13)}, {Down(13)}, {Up(13)}}, -1,
       HasInputActivation ? "H....HT" : "HHHHTHT"},
      {"pressed while inactive and held on", 38, {{Focus(false)}, {Down(38)}, {Focus(true)}, {}, {Up(38)}, {}}, -1,
       HasInputActivation ? "......" : ".HHHT."},
      {"tapped while inactive", 38, {{Focus(false)}, {Down(38), Up(38)}, {Focus(true)}, {}}, -1,
       HasInputActivation ? "...." : ".HT."},
      {"a button held across the focus", 1, {{ButtonDown(1)}, {Focus(false)}, {Focus(true)}, {ButtonUp(1)}, {}}, -1,
       HasInputActivation ? "H...." : "HHHT."},
      {"minimised", 13, {{Down(13)}, {Minimized()}, {Up(13)}, {Focus(true)}}, -1,
       HasInputActivation ? "H..." : "HHT."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The test framework has already run SetUp once, so the first pass undoes that one, and the
    // SetUp of the last pass is undone by the framework's own TearDown. The pairs stay balanced.
    TearDown();
    SetUp();
    std::string got;
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
      RunFrame(c.frames[f]);
      got += KeyLetter(c.code);
      if (static_cast<int>(f) == c.resetAfterFrame) ResetKeys();
    }
    EXPECT_EQ(got, c.expected);
  }
}

// A screen that read its key claims it: the rest of the frame, and the frames
// after, read what its claim leaves. Per frame: the letter at the poll, then
// (in the claimed frame) the letter after the claim.
TEST_F(InputDeviceTest, ClaimedKeysAreNotReadAgain) {
  // The expected string is one letter longer than the script, as the claimed frame is read twice.
  // For the release claimed in frame 1 it is H, T, then '.' after the claim, then '.' for frame 2.
  // A key held at the claim goes on reading H, and what it loses is the T of its release: "HHH..".
  struct Case {
    const char* name;
    Frames frames;
    int claimAfterFrame;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"the release that closed a message is gone for the rest of its frame", {{Down(13)}, {Up(13)}, {}}, 1,
       "HT.."},
      {"a key held at the claim does not count when it is let go", {{Down(13)}, {}, {Up(13)}, {}}, 0, "HHH.."},
      {"a key pressed after the claim is a fresh press", {{}, {Down(13)}, {Up(13)}}, 0, "..HT"},
      {"a tap between two polls after the claim counts", {{}, {Down(13), Up(13)}, {}}, 0, "..HT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    std::string got;
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
      RunFrame(c.frames[f]);
      got += KeyLetter(13);
      if (static_cast<int>(f) == c.claimAfterFrame) {
        ClaimKeys();
        got += KeyLetter(13);
      }
    }
    EXPECT_EQ(got, c.expected);
  }
}

// Keys set aside: while any of the keys named is down, let go or was down
// within `polls` polls, each of them that is so reads idle, pressed again or
// not, until it has stayed up for `polls` polls; once all have been up that
// long (at the call already, when none was in use) they count at once, as
// any other key does. Per frame the letter after the poll and, in frame
// `asideAfter`, after the call.
TEST_F(InputDeviceTest, KeysSetAsideCountOnlyWhenPressedAfresh) {
  struct Case {
    const char* name;
    int code;
    Frames frames;
    // asideAfter is the frame whose poll is followed by SetKeysAside, and polls is how long a key
    // must have been left alone. With polls 0 only a key down or let go at the call itself is held
    // back.
    int asideAfter, polls;
    std::string expected;
  };
  // In the row tapped on, the call comes in frame 2 with 2 polls. The taps in frames 3 to 6 keep
  // starting the wait again; frames 7 and 8 leave the key alone, so the press in frame 9 reads H
  // and its release T. In the row with two named keys, 32 was idle at the call, yet its tap in
  // frame 5 is swallowed because 13 was tapped as late as frame 3.
  const std::vector<Case> cases = {
      {"held at the call: idle until let go, then a fresh press counts", 13,
       {{Down(13)}, {}, {Up(13)}, {Down(13)}, {Up(13)}}, 0, 0, "...HT"},
      {"let go in the frame of the call", 13, {{Down(13)}, {Up(13)}, {}}, 1, 0, "H.."},
      {"down shortly before the call: pressed again within the polls, idle", 13,
       {{Down(13)}, {Up(13)}, {}, {Down(13)}, {Up(13)}, {}}, 2, 3, "HT...."},
      {"tapped again between two polls within them", 13, {{Down(13), Up(13)}, {}, {}, {Down(13), Up(13)}, {}, {}}, 2,
       3, "HT...."},
      {"pressed within them and let go after", 13, {{Down(13)}, {Up(13)}, {}, {Down(13)}, {}, {}, {Up(13)}, {}}, 2, 2,
       "HT......"},
      {"pressed again after them: a fresh press", 13, {{Down(13)}, {Up(13)}, {}, {}, {}, {Down(13)}, {Up(13)}}, 2, 2,
       "HT...HT"},
      {"tapped on: aside until left alone for the polls", 13,
       {{Down(13)}, {Up(13)}, {}, {Down(13)}, {Up(13)}, {Down(13)}, {Up(13)}, {}, {}, {Down(13)}, {Up(13)}}, 2, 2,
       "HT.......HT"},
      {"down longer before the call than the polls: counts at once", 13,
       {{Down(13)}, {Up(13)}, {}, {}, {}, {Down(13)}, {Up(13)}}, 4, 2, "HT...HT"},
      {"a key the field did not use, none in use at the call: counts at once", 32, {{}, {}, {Down(32)}, {Up(32)}}, 0,
       5, "..HT"},
      {"another named key tapped while the first is tapped on: aside with it", 32,
       {{Down(13)}, {Up(13)}, {}, {Down(13), Up(13)}, {}, {Down(32), Up(32)}, {}, {}, {}, {Down(32)}, {Up(32)}}, 1, 2,
       "......." "..HT"},
      {"a button held at the call", 1, {{ButtonDown(1)}, {}, {ButtonUp(1)}, {}}, 0, 0, "...."},
      {"a key not named is never set aside", 38, {{Down(38)}, {}, {Up(38)}, {Down(38)}, {Up(38)}}, 0, 5, "HHTHT"},
  };
  // Key 38 is left out on purpose of the last row, which shows that an unnamed key keeps reading
  // as usual. The count passed to SetKeysAside must match this array.
  const int named[] = {13, 32, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    std::string got;
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
      RunFrame(c.frames[f]);
      // Here the call comes before the letter is read, unlike in the two tests above, so its own
      // frame already shows the effect: a key pressed in frame 0 and set aside there reads '.' and
      // not H.
      if (static_cast<int>(f) == c.asideAfter) SetKeysAside(named, 3, c.polls);
      got += KeyLetter(c.code);
    }
    EXPECT_EQ(got, c.expected);
  }
}

TEST_F(InputDeviceTest, PointerScriptsOverFrames) {
  // One record per poll. A left double click is reported as 16, while a right one leaves
  // doubleClick at 0.
  struct Expect {
    int doubleClick;     // IsDoubleClick
    int wheel;           // 1 up, -1 down, 0 none
    int x, y;            // mouse position; x -1: not checked
  };
  struct Case {
    const char* name;
    Frames frames;
    std::vector<Expect> expected;
  };
  const bool activation = HasInputActivation;
  // In the inactive row a device that follows activation reads 0, 0 for the position until the
  // focus returns, and then 70, 80, the place the mouse was moved to meanwhile. The wheel turn and
  // double click sent while inactive do not turn up later.
  const std::vector<Case> cases = {
      {"a left double click shows in the frame after its message, once",
       {{ButtonDown(1)}, {ButtonUp(1)}, {Double(1)}, {ButtonUp(1)}, {}},
       {{0, 0, 10, 10}, {0, 0, 10, 10}, {16, 0, 10, 10}, {0, 0, 10, 10}, {0, 0, 10, 10}}},
      {"a right double click is not the left one", {{Double(2)}, {ButtonUp(2)}}, {{0, 0, -1, 0}, {0, 0, -1, 0}}},
      {"the last double-click message before the poll counts",
       {{Double(1), ButtonUp(1), Double(2)}, {Double(2), ButtonUp(2), Double(1)}},
       {{0, 0, -1, 0}, {16, 0, -1, 0}}},
      {"wheel away and towards; two turns in a frame: the last counts",
       {{Wheel(120)}, {Wheel(-360)}, {Wheel(120), Wheel(-240)}, {Wheel(-120), Wheel(240)}, {}},
       {{0, 1, -1, 0}, {0, -1, -1, 0}, {0, -1, -1, 0}, {0, 1, -1, 0}, {0, 0, -1, 0}}},
      {"the position is read at the poll", {{Move(100, 200)}, {Move(5, 6), Move(1023, 767)}, {}},
       {{0, 0, 100, 200}, {0, 0, 1023, 767}, {0, 0, 1023, 767}}},
      {"an inactive window reads no pointer input",
       {{Move(100, 200)}, {Focus(false), Wheel(120), Double(1), ButtonUp(1), Move(50, 60)}, {Move(70, 80)},
        {Focus(true)}, {Move(300, 40), Wheel(-120)}},
       activation ? std::vector<Expect>{{0, 0, 100, 200}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 70, 80}, {0, -1, 300, 40}}
                  : std::vector<Expect>{{0, 0, 100, 200}, {16, 1, 50, 60}, {0, 0, 70, 80}, {0, 0, 70, 80},
                                        {0, -1, 300, 40}}},
      {"a wheel turn and a double click pending at deactivation are dropped",
       {{Wheel(120), Double(1), ButtonUp(1), Focus(false), Focus(true)}},
       {activation ? Expect{0, 0, 10, 10} : Expect{16, 1, 10, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // The loop below indexes expected by frame, so a row with too few records has to stop here
    // before it reads past the end.
    ASSERT_EQ(c.frames.size(), c.expected.size());
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
      SCOPED_TRACE("frame " + std::to_string(f));
      RunFrame(c.frames[f]);
      const Expect& e = c.expected[f];
      EXPECT_EQ(IsDoubleClick(), e.doubleClick);
      // Both directions are checked at each poll, so a turn one way that also reported the other
      // would fail.
      EXPECT_EQ(IsWheelUp(), e.wheel == 1 ? 1 : 0);
      EXPECT_EQ(IsWheelDown(), e.wheel == -1 ? 1 : 0);
      if (e.x >= 0) {
        EXPECT_EQ(GetMouseX(), e.x);
        EXPECT_EQ(GetMouseY(), e.y);
      }
    }
  }
  // The right double click does not show through IsDoubleClick, so the device's own fields are
  // read: 32 on the right, and 0 on the left.
  Deliver(Double(2));
  PollInput();
  EXPECT_EQ(device_.rightDoubleClick, 32);
  EXPECT_EQ(device_.leftDoubleClick, 0);
}

// Walks the device's list from its head to compare the codes in the order they were registered.
// The list stores untyped items, so the cast relies on its holding nothing but InputKey objects.
TEST_F(InputDeviceTest, RegistersTheGameKeysInOrder) {
  std::vector<int> codes;
  for (PtrListNode* n = device_.keys.head; n != nullptr; n = n->next)
    codes.push_back(static_cast<InputKey*>(n->item)->code);
  // Has to be fatal: the ranges below reach up to entry 21 and would run off the end of a shorter
  // list.
  ASSERT_EQ(codes.size(), 76u);
  EXPECT_EQ(std::vector<int>(codes.begin(), codes.begin() + 5), (std::vector<int>{27, 13, 8, 46, 32}));
  EXPECT_EQ(std::vector<int>(codes.begin() + 19, codes.begin() + 22), (std::vector<int>{1, 4, 2}));
  EXPECT_EQ(codes.back(), 16);
}

// A preset from 0 to 6 replaces the player's pointer speed by fixed numbers; other values hand
// back the player's own, reported as desktop.
TEST_F(InputDeviceTest, MouseSpeedPresetsAndThePlayersOwnSpeed) {
  struct Case {
    int preset;
    bool desktop;
    int threshold1, threshold2, acceleration;
  };
  const Case cases[] = {
      {0, false, 0, 0, 0}, {1, false, 10, 0, 1}, {2, false, 7, 0, 1}, {3, false, 4, 0, 1},
      {4, false, 4, 12, 2}, {5, false, 4, 9, 2}, {6, false, 4, 6, 2},
      {7, true, 0, 0, 0},  {-1, true, 0, 0, 0},  // outside 0-6: the player's own
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.preset);
    SetMouseSpeed(c.preset);
    const plat::PointerSpeed s = plat::CurrentPointerSpeed();
    EXPECT_EQ(s.desktop, c.desktop);
    // The thresholds mean nothing for the player's own speed, so the zeros in those rows are
    // fillers and are not compared.
    if (c.desktop) continue;
    EXPECT_EQ(s.threshold1, c.threshold1);
    EXPECT_EQ(s.threshold2, c.threshold2);
    EXPECT_EQ(s.acceleration, c.acceleration);
  }
  SetMouseSpeed(4);
  RestoreMouseSpeed();
  EXPECT_TRUE(plat::CurrentPointerSpeed().desktop);

  // Whatever the game set last, the device gives the player's speed back when it goes.
  {
    InputDevice other;
    SetInputDevice(&other);
    SetMouseSpeed(6);
    // Shows that the preset took hold, without which the check after the closing brace would pass
    // even if the destructor restored nothing.
    EXPECT_FALSE(plat::CurrentPointerSpeed().desktop);
  }
  EXPECT_TRUE(plat::CurrentPointerSpeed().desktop);
  // The device that was installed last has just been destroyed, and TearDown still delivers
  // messages and clears keys, so the fixture's device goes back in first.
  SetInputDevice(&device_);
}

// Uses no fixture and clears the device itself, so the result does not depend on which tests ran
// before. The calls must be harmless, and SetMouseSpeed must leave the player's speed alone.
TEST(InputDeviceFrontEnd, DoesNothingWithoutADevice) {
  ClearInputDevice();
  EXPECT_EQ(RegisterKey(13), 0);
  PollInput();
  ResetKeys();
  SetInputActive(1);
  SetMouseSpeed(3);
  EXPECT_TRUE(plat::CurrentPointerSpeed().desktop);
  EXPECT_EQ(KeyTriggered(13) + KeyHeld(13) + GetMouseX() + GetMouseY(), 0);
  EXPECT_EQ(IsDoubleClick() + IsWheelUp() + IsWheelDown(), 0);
}

}  // namespace
