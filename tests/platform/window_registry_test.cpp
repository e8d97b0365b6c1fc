#include "platform/window_registry.h"
#include "platform/window_timer.h"

#include <QCoreApplication>
#include <QPointer>
#include <gtest/gtest.h>

#include <functional>

namespace tl {
namespace {

void RunDeferredDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A window that counts its loads and can run a step inside its Load.
class CountingForm : public Form {
public:
    using Form::Form;
    void Load() override {
        ++loads;
        if (duringLoad) duringLoad(*this);
    }
    int loads = 0;
    std::function<void(CountingForm&)> duringLoad;
};

class OtherForm final : public Form {
public:
    using Form::Form;
};

class WindowRegistryTest : public testing::Test {
protected:
    ~WindowRegistryTest() override {
        registry.CloseAll();
        RunDeferredDeletes();
    }
    CountingForm& TouchCounting() {
        return registry.Touch<CountingForm>([&] {
            ++made;
            auto* f = new CountingForm(registry);
            f->duringLoad = duringLoad;
            return f;
        });
    }
    OtherForm& TouchOther() {
        return registry.Touch<OtherForm>([&] { return new OtherForm(registry); });
    }

    WindowRegistry registry;
    int made = 0;
    std::function<void(CountingForm&)> duringLoad;
};

// Guards Touch against making a second window, or returning before the window's Load has run.
TEST_F(WindowRegistryTest, TouchCreatesOnceAndLoadsBeforeReturning) {
    CountingForm& first = TouchCounting();
    EXPECT_EQ(first.loads, 1);
    EXPECT_FALSE(first.isVisible()); // created hidden
    CountingForm& second = TouchCounting();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(first.loads, 1);
    EXPECT_EQ(registry.Find<CountingForm>(), &first);
    EXPECT_EQ(registry.Count(), 1);
}

// Guards a Load that touches its own window: it must get the window being loaded, not make a second one.
TEST_F(WindowRegistryTest, TouchInsideLoadGetsTheSameWindow) {
    CountingForm* inner = nullptr;
    duringLoad = [&](CountingForm& self) {
        inner = &TouchCounting();
        EXPECT_EQ(inner, &self);
    };
    CountingForm& outer = TouchCounting();
    EXPECT_EQ(inner, &outer);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(outer.loads, 1);
    EXPECT_EQ(registry.Count(), 1);
}

// Guards Unload: the window must be gone at once, and the next Touch must make and load a fresh one.
TEST_F(WindowRegistryTest, UnloadDiscardsAndTheNextTouchMakesAFreshWindow) {
    QPointer<CountingForm> old = &TouchCounting();
    old->Unload();
    EXPECT_EQ(registry.Find<CountingForm>(), nullptr);
    CountingForm& fresh = TouchCounting();
    EXPECT_EQ(made, 2);
    EXPECT_EQ(fresh.loads, 1);
    RunDeferredDeletes();
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(registry.Find<CountingForm>(), &fresh);
    EXPECT_EQ(registry.Count(), 1);
}

// Guards CloseAll against walking only the visible windows, and against not announcing that all are gone.
TEST_F(WindowRegistryTest, CloseAllUnloadsHiddenWindowsTooAndSignalsOnce) {
    int allClosed = 0;
    QObject::connect(&registry, &WindowRegistry::AllClosed, [&] { ++allClosed; });
    QPointer<CountingForm> hidden = &TouchCounting();
    QPointer<OtherForm> shown = &TouchOther();
    shown->show();
    ASSERT_EQ(registry.Count(), 2);

    registry.CloseAll();
    EXPECT_EQ(registry.Count(), 0);
    EXPECT_EQ(registry.Find<CountingForm>(), nullptr);
    EXPECT_EQ(registry.Find<OtherForm>(), nullptr);
    EXPECT_EQ(allClosed, 1);
    RunDeferredDeletes();
    EXPECT_TRUE(hidden.isNull());
    EXPECT_TRUE(shown.isNull());
}

// Guards a window closed by the user: it must leave the registry like an Unload.
TEST_F(WindowRegistryTest, ClosingAWindowUnloadsIt) {
    CountingForm& form = TouchCounting();
    form.show();
    EXPECT_TRUE(form.close());
    EXPECT_EQ(registry.Find<CountingForm>(), nullptr);
    EXPECT_NE(&TouchCounting(), nullptr);
    EXPECT_EQ(made, 2);
}

// Guards the timer's tick against re-entering itself when it fires again from inside a tick.
TEST(WindowTimerTest, FireNeverReenters) {
    WindowTimer timer;
    int ticks = 0;
    int depth = 0;
    int maxDepth = 0;
    timer.OnTick([&] {
        ++ticks;
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        timer.Fire(); // as "let pending events run" inside a tick would
        timer.Fire();
        --depth;
    });
    timer.Fire();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(maxDepth, 1);
    timer.Fire(); // the guard is released once a tick ends
    EXPECT_EQ(ticks, 2);
}

// Guards a scheduled timer: armed from its schedule when enabled and when asked again, never while disabled nor
// from inside its own tick, and Enabled() stays true inside a tick.
TEST(WindowTimerTest, ScheduleArmsEachTick) {
    WindowTimer timer;
    int asked = 0;
    bool enabledInTick = false;
    timer.SetSchedule([&] {
        ++asked;
        return 60000;
    });
    timer.OnTick([&] {
        enabledInTick = timer.Enabled();
        timer.Reschedule(); // armed when the tick has ended, not inside it
    });
    timer.Reschedule();
    EXPECT_EQ(asked, 0); // nothing armed while disabled
    timer.SetEnabled(true);
    EXPECT_EQ(asked, 1);
    timer.Fire();
    EXPECT_TRUE(enabledInTick);
    EXPECT_EQ(asked, 1);
    timer.Reschedule();
    EXPECT_EQ(asked, 2);
    timer.SetEnabled(false);
    timer.Reschedule();
    EXPECT_EQ(asked, 2);
}

} // namespace
} // namespace tl
