#pragma once
// The least a window manager does, enough to iconify a window the way a desktop does:
// it owns the manager selection, maps and configures windows on request, and unmaps a
// window that asks to become iconic. It runs on a thread with a connection of its own,
// so it answers while the GUI thread is blocked in a handler.

#include <atomic>
#include <cstdint>
#include <thread>

struct xcb_connection_t;

class FakeWindowManager {
public:
    FakeWindowManager();
    ~FakeWindowManager(); // the selection and redirection end with the connection
    FakeWindowManager(const FakeWindowManager&) = delete;
    FakeWindowManager& operator=(const FakeWindowManager&) = delete;

    // False when there is no X server or another manager runs already.
    bool running() const { return running_; }
    int iconifyRequests() const { return iconified_.load(); }

private:
    void serve();
    void handle(const void* event);

    xcb_connection_t* connection_;
    std::uint32_t root_ = 0;
    std::uint32_t changeStateAtom_ = 0;
    bool running_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<int> iconified_{0};
    std::thread thread_;
};
