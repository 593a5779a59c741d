// A recorded run replayed from its file must reach the same state, and a damaged recording must be
// refused with one clear error before anything is replayed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "InputTestSupport.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplayer.h"
#include "tests/support/ScratchPath.h"

namespace engine {
namespace {

using namespace testing_input;

// Integrates everything the input offers into a position, with random draws on presses, so any
// difference between two runs (input, order of steps, random state) shows in the trace.
class Walker : public Component {
 public:
  Vector2 pos;
  int presses = 0, any_down = 0;
  size_t controllers_seen = 0;
  std::vector<Vector2> trace;
  void FixedUpdate() override {
    pos += Vector2(Input::GetAxisRaw("Horizontal"), Input::GetAxisRaw("Vertical")) * Time::deltaTime();
    if (Input::GetButtonDown("AButton")) {
      ++presses;
      pos.x += Random::Range(0.0f, 1.0f);
    }
  }
  void Update() override {
    if (Input::GetButton("R1")) pos.y += 0.01f * Random::Value();
    if (Input::GetButtonUp("L1")) pos.x -= 0.5f;
    for (const Pointer& p : Input::pointers())
      if (p.pressed) pos += p.reference * 0.0001f;
    if (Input::anyKeyDown()) ++any_down;
    // What the interface reads: the window looked away from, the device in use, the key to bind.
    if (Input::focusLost()) pos.y -= 0.25f;
    pos.x += 0.001f * static_cast<float>(Input::deviceInUse());
    if (Input::pressedKey() >= 0) pos.y += 0.0001f * static_cast<float>(Input::pressedKey());
    controllers_seen += Input::GetJoystickNames().size();
    trace.push_back(pos);
  }
};
PORCELAIN_COMPONENT(Walker) {}

std::string TempPath(const char* name) { return test_support::ScratchPath(name); }

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class RecordingTest : public InputFixture {
 protected:
  // The live input of the recorded run, frame by frame: keys, taps, injection, overrides, mouse, touch.
  static void Drive(int frame) {
    switch (frame) {
      case 3: Press(SDL_SCANCODE_RIGHT); break;
      case 10: Press(SDL_SCANCODE_SPACE); break;
      case 11: Release(SDL_SCANCODE_SPACE); break;
      case 15: Press(SDL_SCANCODE_UP); Release(SDL_SCANCODE_RIGHT); break;
      case 20: Press(SDL_SCANCODE_RETURN); Release(SDL_SCANCODE_RETURN); break;
      case 25: Input::SetAxisOverride("Horizontal", 0.37f); break;
      case 30: Input::ClearOverrides(); break;
      case 33: Input::SetButtonInjected("R1", true); break;
      case 40: Input::SetButtonInjected("R1", false); break;
      case 42: Press(SDL_SCANCODE_Q); break;
      case 44: Release(SDL_SCANCODE_Q); break;
      case 50: InputSystem::HandleEvent(Mouse(true, 100, 200)); break;
      case 52: InputSystem::HandleEvent(Mouse(false, 100, 200)); break;
      case 55: InputSystem::HandleEvent(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f)); break;
      case 57: InputSystem::HandleEvent(Finger(SDL_FINGERUP, 5, 0.5f, 0.5f)); break;
      case 60: Release(SDL_SCANCODE_UP); Press(SDL_SCANCODE_SPACE); break;
      case 61: Release(SDL_SCANCODE_SPACE); break;
      case 65: {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        InputSystem::HandleEvent(e);
        break;
      }
      case 70: Press(SDL_SCANCODE_K); break;  // bound to nothing: only the key to bind sees it
      case 72: Release(SDL_SCANCODE_K); break;
      default: break;
    }
  }
  static constexpr int kFrames = 90;
  static constexpr double kFrameLength = 1.0 / 30.0;  // one or two physics steps per frame
};

TEST_F(RecordingTest, AReplayedRunReachesTheRecordedState) {
  const std::string path = TempPath("input_test_run.rec");
  Random::Seed(1234);
  std::string error;
  ASSERT_TRUE(InputRecorder::Start(path, {1234, kFrameLength}, error)) << error;
  Walker* live = GameObject::Create("walker")->AddComponent<Walker>();
  for (int f = 0; f < kFrames; ++f) {
    Drive(f);
    Frame(kFrameLength);
  }
  InputRecorder::Stop();
  const std::vector<Vector2> recorded = live->trace;
  const Vector2 recorded_pos = live->pos;
  const int recorded_presses = live->presses, recorded_any = live->any_down;
  // Three presses (frames 10, 20, 60), each seen by one physics step.
  ASSERT_EQ(live->presses, 3);
  ASSERT_GT(live->any_down, 0);
  ASSERT_NE(recorded_pos, Vector2());

  // A fresh world, a scrambled generator and stray live input: the replay must not care.
  World::Reset();
  InputSystem::Reset();
  Random::Seed(999);
  ASSERT_TRUE(InputReplayer::Open(path, error)) << error;
  EXPECT_EQ(InputReplayer::header().seed, 1234u);
  EXPECT_EQ(InputReplayer::header().frame_length, kFrameLength);
  EXPECT_EQ(InputReplayer::frameCount(), static_cast<uint32_t>(kFrames));
  Random::Seed(InputReplayer::header().seed);
  Walker* replayed = GameObject::Create("walker")->AddComponent<Walker>();
  for (uint32_t f = 0; f < InputReplayer::frameCount(); ++f) {
    if (f == 5) Press(SDL_SCANCODE_LEFT);
    if (f == 6) Input::SetButtonInjected("AButton", true);
    Frame(InputReplayer::header().frame_length);
  }
  EXPECT_EQ(replayed->trace, recorded);
  EXPECT_EQ(replayed->pos, recorded_pos);
  EXPECT_EQ(replayed->presses, recorded_presses);
  EXPECT_EQ(replayed->any_down, recorded_any);

  // Past its end the replay closes and the devices drive the input again.
  Input::ClearOverrides();
  Frame(kFrameLength);
  EXPECT_FALSE(InputReplayer::IsReplaying());
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f) << "the live Left key held since frame 5";
}

TEST_F(RecordingTest, TheControllerListIsReplayed) {
  const std::string path = TempPath("input_test_pads.rec");
  // The recorded names are the frame state's; a replay restores them without any device attached.
  EnsureSdl();
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Recorded Pad";
  std::string error;
  ASSERT_TRUE(InputRecorder::Start(path, {1, 0.02}, error)) << error;
  Frame();
  const int device = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(device, 0) << SDL_GetError();
  SDL_PumpEvents();
  SDL_Event e;
  while (SDL_PollEvent(&e)) InputSystem::HandleEvent(e);
  Frame();
  SDL_JoystickDetachVirtual(device);
  SDL_PumpEvents();
  while (SDL_PollEvent(&e)) InputSystem::HandleEvent(e);
  Frame();
  InputRecorder::Stop();

  InputSystem::Reset();
  ASSERT_TRUE(InputReplayer::Open(path, error)) << error;
  std::vector<std::vector<std::string>> seen;
  for (int f = 0; f < 3; ++f) {
    Frame();
    seen.push_back(Input::GetJoystickNames());
  }
  EXPECT_EQ(seen, (std::vector<std::vector<std::string>>{{}, {"Recorded Pad"}, {}}));
}

// The file layout, byte for byte, as RecordingFormat.h documents it.
class RecordingFormatTest : public InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    InputBindings b;
    std::vector<std::string> errors;
    ASSERT_TRUE(InputBindings::Parse("tiny", R"({"axes": [{"name": "H"}], "buttons": [{"name": "B", "keys": ["B"]}]})",
                                     b, errors));
    InputSystem::SetBindings(b);
  }
  static std::vector<uint8_t> Expected() {
    return {
        'P', 'R', 'C', 'I', 'N', 'P', 'U', 'T', 1, 0, 0, 0,  // magic, version
        7, 0, 0, 0, 0, 0, 0, 0,                              // seed
        0, 0, 0, 0, 0, 0, 0xE0, 0x3F,                        // frame length 0.5
        1, 0, 1, 0, 'H',                                     // axes
        1, 0, 1, 0, 'B',                                     // buttons
        // frame 0: at rest, with the (empty) controller list
        0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x02, 0, 0,
        // frame 1: H = 0.5, B down, a key went down and then a pointer (the device in use), the pointer
        // pressed at (10, 20), and the key that went down first (B)
        1, 0, 0, 0, 0, 0, 0, 0x3F, 0x01, 0x31, 1,
        0, 0x03, 0, 0, 0x20, 0x41, 0, 0, 0xA0, 0x41, 0, 0, 0x20, 0x41, 0, 0, 0xA0, 0x41,
        SDL_SCANCODE_B, 0,
    };
  }
  std::string MakeValid() {
    const std::string path = TempPath("input_test_format.rec");
    std::string error;
    EXPECT_TRUE(InputRecorder::Start(path, {7, 0.5}, error)) << error;
    Frame();
    Input::SetAxisOverride("H", 0.5f);
    Press(SDL_SCANCODE_B);
    InputSystem::HandleEvent(Mouse(true, 10, 20));
    Frame();
    InputRecorder::Stop();
    return path;
  }
};

TEST_F(RecordingFormatTest, TheFileHoldsTheDocumentedBytes) {
  EXPECT_EQ(ReadBytes(MakeValid()), Expected());
}

TEST_F(RecordingFormatTest, ADamagedRecordingIsOneClearErrorAndNothingIsReplayed) {
  const std::vector<uint8_t> good = Expected();
  constexpr size_t kAxisCount = 28, kAxisName = 30, kFrame0 = 38, kFrame0Flags = 47, kFrame0Pads = 49,
                   kFrame1 = 50, kFrame1Axis = 54, kFrame1Pointers = 60;
  auto with = [&](size_t at, std::vector<uint8_t> bytes) {
    std::vector<uint8_t> v = good;
    for (size_t i = 0; i < bytes.size(); ++i) v[at + i] = bytes[i];
    return v;
  };
  auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(n)); };
  std::vector<uint8_t> trailing = good;
  trailing.push_back(2);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* message;
  };
  const Case cases[] = {
      {"empty", {}, "not an input recording"},
      {"other file", with(0, {'G', 'I', 'F'}), "not an input recording"},
      {"newer version", with(8, {2}), "format version 2 is not supported"},
      {"header cut", cut(20), "header is cut short"},
      {"zero frame length", with(20, {0, 0, 0, 0, 0, 0, 0, 0}), "frame length"},
      {"huge axis count", with(kAxisCount, {0x60, 0xEA}), "axis count 60000"},
      {"name past the end", with(kAxisName, {0xFF, 0x00}), "axis name"},
      {"frame renumbered", with(kFrame0, {9}), "frame 0 is numbered 9"},
      {"axis not a number", with(kFrame1Axis, {0, 0, 0xC0, 0x7F}), "axis value outside -1..1"},
      {"axis out of range", with(kFrame1Axis, {0, 0, 0x00, 0x40}), "axis value outside -1..1"},
      {"unknown flag", with(kFrame0Flags, {0x82}), "unknown flags"},
      {"two devices in use", with(kFrame0Flags, {0x1A}), "unknown flags"},
      {"key press out of range", with(good.size() - 2, {0xFF, 0x7F}), "frame 1 has a damaged key press"},
      {"no first controller list", with(kFrame0Flags, {0x00}), "lacks the controller list"},
      {"too many controllers", with(kFrame0Pads, {200}), "more controllers"},
      {"too many pointers", with(kFrame1Pointers, {200}), "pointers"},
      {"last frame cut", cut(good.size() - 1), "frame 1"},
      {"stray byte", trailing, "frame 2 is cut short"},
      {"frame cut in its middle", cut(kFrame1 + 3), "frame 1 is cut short"},
  };
  const std::string path = TempPath("input_test_bad.rec");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(path, c.bytes);
    std::string error;
    EXPECT_FALSE(InputReplayer::Open(path, error));
    EXPECT_FALSE(InputReplayer::IsReplaying());
    EXPECT_NE(error.find("input recording " + path + ": "), std::string::npos) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_NE(error.find("(at byte "), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(InputReplayer::Open(TempPath("input_test_missing.rec"), error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);

  // The refused files changed nothing: the live devices still drive the game.
  Press(SDL_SCANCODE_B);
  Frame();
  EXPECT_TRUE(Input::GetButton("B"));

  // The untouched bytes are accepted.
  WriteBytes(path, good);
  EXPECT_TRUE(InputReplayer::Open(path, error)) << error;
  EXPECT_EQ(InputReplayer::frameCount(), 2u);
}

}  // namespace
}  // namespace engine
