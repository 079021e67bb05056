#pragma once
// What the window does when a preview begins and when it is complete; empty without a
// window.

#include <functional>

namespace torvelix {

struct PreviewListener {
    std::function<void()> begin;
    std::function<void()> show;
    // The page's program was checked and cut into its boards (after its preview).
    std::function<void()> checked;
};

} // namespace torvelix
