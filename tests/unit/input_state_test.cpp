// The input rules, fed with plain events as the window backend feeds them.
#include "display/input_state.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>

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
};

TEST_F(InputTest, MouseReadsOnlyWhenActiveAndInside) {
    feed([] { feedPointerMoved(10, 20); });
    EXPECT_EQ(poll(), none);  // not active yet
    feed([] {
        feedActivation(true);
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
        feedButton(primaryButton, true);
    });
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
// I pointer back in, A- A+ activation lost and gained; c and h a click or hover poll
// and the buttons it must read, "-" for all -1.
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
        {"click poll outside forgets it", "P+ P- O c- I c0"},
        {"hover poll outside forgets it", "P+ P- O h- I c0"},
        {"activation change forgets it", "P+ P- A- A+ c0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        feed([] {
            resetInputState();
            feedActivation(true);
            feedPointerMoved(5, 5);
        });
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
                        feedPointerMoved(6, 6);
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

// A tap whose press and release both came between two polls clicks where it was made,
// even when the pointer moved on before the poll: a quick tap and a move away must not
// click whatever lies under the pointer's new place. A held button clicks where it is.
TEST_F(InputTest, ATapClicksWhereItWasMade) {
    const auto hoverPoll = [] {
        std::array<int, 4> v{};
        pollMouseForHover(v[0], v[1], v[2], v[3]);
        return v;
    };
    feed([] {
        feedActivation(true);
        feedPointerMoved(5, 5);
        feedButton(primaryButton, true);
        feedButton(primaryButton, false);
        feedPointerMoved(50, 60);
    });
    EXPECT_EQ(hoverPoll(), (std::array<int, 4>{50, 60, 0, 1}));
    EXPECT_EQ(poll(), (std::array<int, 4>{5, 5, 0, 1}));
    EXPECT_EQ(poll(), (std::array<int, 4>{50, 60, 0, 0}));

    // Two taps before a poll: the first one's place.
    feed([] {
        feedButton(primaryButton, true);
        feedButton(primaryButton, false);
        feedPointerMoved(70, 80);
        feedButton(primaryButton, true);
        feedButton(primaryButton, false);
        feedPointerMoved(90, 100);
    });
    EXPECT_EQ(poll(), (std::array<int, 4>{50, 60, 0, 1}));

    // Pressed, moved while held: clicks where the pointer is, as every held frame does.
    feed([] {
        feedButton(primaryButton, true);
        feedPointerMoved(110, 120);
    });
    EXPECT_EQ(poll(), (std::array<int, 4>{110, 120, 0, 1}));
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
