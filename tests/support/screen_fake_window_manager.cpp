#include "support/screen_fake_window_manager.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/screen_xcb.h"

namespace {

constexpr std::uint32_t kIconicState = 3;

xcb_atom_t atomNamed(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = r ? r->atom : 0;
    std::free(r);
    return atom;
}

} // namespace

FakeWindowManager::FakeWindowManager()
{
    int screenNumber = 0;
    connection_ = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection_))
        return;
    root_ = rootOf(connection_, screenNumber);

    // Only one client may redirect the root's children: that is what makes a manager.
    const std::uint32_t redirect = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    if (xcb_generic_error_t* e = xcb_request_check(
            connection_, xcb_change_window_attributes_checked(connection_, root_, XCB_CW_EVENT_MASK, &redirect))) {
        std::free(e);
        return;
    }
    const xcb_window_t owner = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, owner, root_, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const std::string selection = "WM_S" + std::to_string(screenNumber);
    xcb_set_selection_owner(connection_, owner, atomNamed(connection_, selection.c_str()), XCB_CURRENT_TIME);
    changeStateAtom_ = atomNamed(connection_, "WM_CHANGE_STATE");
    xcb_flush(connection_);
    running_ = true;
    thread_ = std::thread([this] { serve(); });
}

FakeWindowManager::~FakeWindowManager()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    xcb_disconnect(connection_);
}

void FakeWindowManager::serve()
{
    while (!stop_ && !xcb_connection_has_error(connection_)) {
        pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
        ::poll(&fd, 1, 20);
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            handle(event);
            std::free(event);
        }
        xcb_flush(connection_);
    }
}

void FakeWindowManager::handle(const void* event)
{
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    switch (generic->response_type & 0x7F) {
    case XCB_MAP_REQUEST:
        xcb_map_window(connection_, static_cast<const xcb_map_request_event_t*>(event)->window);
        break;
    case XCB_CONFIGURE_REQUEST: {
        const auto* r = static_cast<const xcb_configure_request_event_t*>(event);
        // The values follow the order of the mask bits.
        const struct {
            std::uint16_t bit;
            std::uint32_t value;
        } fields[] = {{XCB_CONFIG_WINDOW_X, static_cast<std::uint32_t>(r->x)},
                      {XCB_CONFIG_WINDOW_Y, static_cast<std::uint32_t>(r->y)},
                      {XCB_CONFIG_WINDOW_WIDTH, r->width},
                      {XCB_CONFIG_WINDOW_HEIGHT, r->height},
                      {XCB_CONFIG_WINDOW_BORDER_WIDTH, r->border_width},
                      {XCB_CONFIG_WINDOW_SIBLING, r->sibling},
                      {XCB_CONFIG_WINDOW_STACK_MODE, r->stack_mode}};
        std::vector<std::uint32_t> values;
        for (const auto& f : fields)
            if (r->value_mask & f.bit)
                values.push_back(f.value);
        xcb_configure_window(connection_, r->window, r->value_mask, values.data());
        break;
    }
    case XCB_CLIENT_MESSAGE: {
        const auto* m = static_cast<const xcb_client_message_event_t*>(event);
        if (m->type == changeStateAtom_ && m->data.data32[0] == kIconicState) {
            xcb_unmap_window(connection_, m->window);
            ++iconified_;
        }
        break;
    }
    default:
        break;
    }
}
