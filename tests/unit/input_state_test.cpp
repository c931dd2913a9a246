// The input rules, fed with plain events as the window backend feeds them.
#include "display/input_state.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "display/screen.h"

namespace {

std::array<int, 4> poll() {
    std::array<int, 4> v{};
    pollMouse(v[0], v[1], v[2], v[3]);
    return v;
}

constexpr std::array<int, 4> none = {-1, -1, -1, -1};

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::lock_guard lock(displayLock);
        resetInputState();
    }
    template <typename F>
    void feed(F f) {
        const std::lock_guard lock(displayLock);
        f();
    }
    // An active window with the pointer at (5, 5), where a poll has seen it.
    void startPolledAtFive() {
        feed([] {
            resetInputState();
            feedActivation(true);
            feedPointerMoved(5, 5);
        });
        poll();
    }
};

TEST_F(InputTest, MouseReadsOnlyWhenActiveAndInside) {
    feed([] { feedPointerMoved(10, 20); });
    EXPECT_EQ(poll(), none);  // not active yet
    feed([] { feedActivation(true); });
    EXPECT_EQ(poll(), (std::array<int, 4>{10, 20, 0, 0}));
    feed([] {
        feedButton(primaryButton, true);
        feedWheel(2);
        feedWheel(-3);
    });
    EXPECT_EQ(poll(), (std::array<int, 4>{10, 20, -1, 1}));
    feed([] { feedButton(secondaryButton, true); });
    EXPECT_EQ(poll()[3], 3);
    feed([] { feedPointerMoved(639, 479); });
    EXPECT_EQ(poll()[0], 639);
    feed([] { feedPointerMoved(640, 479); });
    EXPECT_EQ(poll(), none);
}

TEST_F(InputTest, ButtonStateIsForgottenOutsideAndOnActivationChanges) {
    feed([] {
        feedActivation(true);
        feedPointerMoved(5, 5);
    });
    poll();
    feed([] { feedButton(primaryButton, true); });
    EXPECT_EQ(poll()[3], 1);
    feed([] { feedPointerLeft(); });
    EXPECT_EQ(poll(), none);
    feed([] { feedPointerMoved(6, 6); });  // still held on the way back in
    EXPECT_EQ(poll()[3], 0);
    feed([] { feedButton(primaryButton, true); });
    EXPECT_EQ(poll()[3], 1);

    feed([] { feedActivation(false); });
    EXPECT_EQ(poll(), none);
    feed([] { feedActivation(true); });
    EXPECT_EQ(poll()[3], 0);

    // Held while the window became inactive, then active again: reads 0 until pressed.
    feed([] {
        feedButton(middleButton, true);
        feedActivation(false);
        feedActivation(true);
    });
    EXPECT_EQ(poll()[3], 0);
}

// A press released before a click poll has seen it reads as held by exactly one click
// poll; hover polls read it too but leave it to the click poll. Each script feeds
// events and polls in order: P/S primary/secondary + down or - up, O pointer out,
// I pointer back in at a place already polled, A- A+ activation lost and gained; c and
// h a click or hover poll and the buttons it must read, "-" for all -1. The pointer
// starts at a place a poll has seen.
TEST_F(InputTest, QuickPressIsLatchedForOneClickPoll) {
    struct Case {
        const char* name;
        const char* script;
    };
    const Case cases[] = {
        {"tap", "P+ P- c1 c0"},
        {"hover polls first", "P+ P- h1 h1 c1 h0 c0"},
        {"tap between a click and a hover poll", "c0 P+ P- h1 c1 h0 c0"},
        {"secondary tap", "S+ S- c2 h0 c0"},
        {"tap beside a held button", "P+ c1 S+ S- c3 c1 P- c0"},
        {"held reads as held, released as up", "P+ c1 h1 c1 P- h0 c0"},
        {"two taps between polls", "P+ P- P+ P- c1 c0"},
        // A finger leaves as it lifts: its tap is still read once, then the pointer is out.
        {"tap, then the pointer leaves", "P+ P- O h1 c1 h- c-"},
        {"pressed, then out while held", "P+ O c1 c- I c0"},
        {"held button polled outside is forgotten", "P+ c1 O c- I c0"},
        {"press made outside is no click", "O P+ P- c- I c0"},
        {"activation change forgets it", "P+ P- A- A+ c0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startPolledAtFive();
        std::istringstream script(c.script);
        std::string step;
        while (script >> step) {
            SCOPED_TRACE(step);
            const char what = step[0];
            const bool plus = step[1] == '+';
            if (what == 'c' || what == 'h') {
                std::array<int, 4> v{};
                if (what == 'c') {
                    pollMouse(v[0], v[1], v[2], v[3]);
                } else {
                    pollMouseForHover(v[0], v[1], v[2], v[3]);
                }
                EXPECT_EQ(v[3], step[1] == '-' ? -1 : step[1] - '0');
                continue;
            }
            feed([&] {
                switch (what) {
                    case 'P':
                        feedButton(primaryButton, plus);
                        break;
                    case 'S':
                        feedButton(secondaryButton, plus);
                        break;
                    case 'O':
                        feedPointerLeft();
                        break;
                    case 'I':
                        feedPointerMoved(5, 5);
                        break;
                    case 'A':
                        feedActivation(plus);
                        break;
                    default:
                        FAIL() << "unknown step";
                }
            });
        }
    }
}

// Where a press acts. A tap whose press and release both came between two polls acts
// where it was made, even when the pointer moved on or left before the poll; a held
// button acts where the pointer is. A press at a place no poll has shown yet (the
// pointer jumped there and pressed within one frame) reads as the move there first and
// the press one poll later, so an open menu follows the pointer to the item before the
// click commits it. Each case feeds events from a pointer polled at (5, 5), then polls:
// c a click poll, h a hover poll, each with the x, y and buttons it must read.
TEST_F(InputTest, APressActsWhereItWasMade) {
    enum Event { Press, Release, MoveTo50, MoveTo90, Leave };
    struct Poll {
        char kind;
        std::array<int, 3> read;  // x, y, buttons
    };
    struct Case {
        const char* name;
        std::vector<Event> events;
        std::vector<Poll> polls;
    };
    const Case cases[] = {
        {"tap, then a move away",
         {Press, Release, MoveTo50},
         {{'h', {5, 5, 1}}, {'c', {5, 5, 1}}, {'c', {50, 60, 0}}}},
        {"two taps: the first one's place",
         {Press, Release, MoveTo50, Press, Release, MoveTo90},
         {{'c', {5, 5, 1}}, {'c', {90, 100, 0}}}},
        {"held, then moved", {Press, MoveTo50}, {{'c', {50, 60, 1}}, {'h', {50, 60, 1}}}},
        {"jump and tap: the place first",
         {MoveTo50, Press, Release},
         {{'c', {50, 60, 0}}, {'h', {50, 60, 1}}, {'c', {50, 60, 1}}, {'c', {50, 60, 0}}}},
        {"jump and tap, hover poll first",
         {MoveTo50, Press, Release},
         {{'h', {50, 60, 0}}, {'c', {50, 60, 1}}, {'c', {50, 60, 0}}}},
        {"jump and hold", {MoveTo50, Press}, {{'c', {50, 60, 0}}, {'c', {50, 60, 1}}}},
        {"jump, tap and a move on",
         {MoveTo50, Press, Release, MoveTo90},
         {{'c', {50, 60, 0}}, {'c', {50, 60, 1}}, {'c', {90, 100, 0}}}},
        // A finger: no hover before it touches, and it leaves as it lifts. Its tap acts
        // where it was made, and nothing is under the pointer afterwards.
        {"finger tap",
         {MoveTo50, Press, Release, Leave},
         {{'c', {50, 60, 0}}, {'h', {50, 60, 1}}, {'c', {50, 60, 1}}, {'h', {-1, -1, -1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startPolledAtFive();
        feed([&] {
            for (Event event : c.events) {
                switch (event) {
                    case Press:
                    case Release:
                        feedButton(primaryButton, event == Press);
                        break;
                    case MoveTo50:
                        feedPointerMoved(50, 60);
                        break;
                    case MoveTo90:
                        feedPointerMoved(90, 100);
                        break;
                    case Leave:
                        feedPointerLeft();
                        break;
                }
            }
        });
        for (const Poll& expected : c.polls) {
            std::array<int, 4> v{};
            if (expected.kind == 'c') {
                pollMouse(v[0], v[1], v[2], v[3]);
            } else {
                pollMouseForHover(v[0], v[1], v[2], v[3]);
            }
            EXPECT_EQ((std::array<int, 3>{v[0], v[1], v[3]}), expected.read) << expected.kind;
        }
    }
}

TEST_F(InputTest, KeyQueueKeepsEveryPressInOrder) {
    EXPECT_EQ(pollKey(), "");
    feed([] {
        feedKey(KeyKind::Modifier, 0);
        feedKey(KeyKind::Character, 'a');
        feedKey(KeyKind::Character, 'a');  // auto-repeat
        feedKey(KeyKind::Special, 'H');
        feedCloseRequest();
        feedCloseRequest();
    });
    EXPECT_EQ(pollKey(), "a");
    EXPECT_EQ(pollKey(), "a");
    EXPECT_EQ(pollKey(), (std::string{'\xff', 'H'}));
    EXPECT_EQ(pollKey(), (std::string{'\xff', 'k'}));
    EXPECT_EQ(pollKey(), (std::string{'\xff', 'k'}));
    EXPECT_EQ(pollKey(), "");
}

TEST_F(InputTest, ModifierAloneIsNoKey) {
    feed([] {
        feedKey(KeyKind::Modifier, 0);
        feedKey(KeyKind::Modifier, 0);
    });
    EXPECT_EQ(pollKey(), "");
}

}  // namespace
