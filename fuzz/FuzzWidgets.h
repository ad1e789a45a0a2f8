#pragma once

#include <functional>

// For targets that drive widgets (on the offscreen platform). Linking this gives the target its
// LLVMFuzzerInitialize: the application with the style the host gives its widgets, and a modal
// hook under which any modal window (an error box of a handler, a dialog) is a finding, since a
// run would otherwise wait for a person.

// Runs the events posted so far and those they post in turn, and the actions' idle updates.
void settleEvents();

// At exit, before anything else goes: runs destroyFixture, then destroys the application. A static
// application would go after the globals Qt makes on first use, whose clean-up it needs.
void destroyAtExit(std::function<void()> destroyFixture);

// The target's widgets and whatever they need, made at the first call and kept for every input.
template <typename Fixture> Fixture& widgetFixture()
{
    static Fixture* const fixture = [] {
        auto* made = new Fixture;
        destroyAtExit([made] { delete made; });
        return made;
    }();
    return *fixture;
}
