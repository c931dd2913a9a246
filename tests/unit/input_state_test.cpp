// The input rules, fed with plain events as the window backend feeds them.
#include "display/input_state.h"

#include <gtest/gtest.h>

#include <array>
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
