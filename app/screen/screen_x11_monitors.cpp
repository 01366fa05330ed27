#include "screen/screen_x11_monitors.h"

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

#include "base/messages.h"

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

} // namespace

X11Monitors::X11Monitors(xcb_connection_t* connection, std::uint32_t root) : connection_(connection), root_(root) { }

bool X11Monitors::serverListsMonitors()
{
    if (listsMonitors_)
        return *listsMonitors_;
    // Monitors came with RandR 1.5; the server also learns which version this client speaks.
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(connection_, &xcb_randr_id);
    bool lists = false;
    if (randr && randr->present) {
        Reply<xcb_randr_query_version_reply_t> version(
            xcb_randr_query_version_reply(connection_, xcb_randr_query_version(connection_, 1, 5), nullptr));
        lists = version && (version->major_version > 1 || version->minor_version >= 5);
    }
    listsMonitors_ = lists;
    return lists;
}

hexopal::Status X11Monitors::learnNames(const std::vector<std::uint32_t>& atoms)
{
    // All requests first, then the replies: one round trip however many names are new.
    std::vector<std::pair<std::uint32_t, xcb_get_atom_name_cookie_t>> asked;
    for (const std::uint32_t atom : atoms)
        if (!names_.contains(atom))
            asked.emplace_back(atom, xcb_get_atom_name(connection_, atom));
    for (const auto& [atom, cookie] : asked) {
        xcb_generic_error_t* error = nullptr;
        Reply<xcb_get_atom_name_reply_t> name(xcb_get_atom_name_reply(connection_, cookie, &error));
        std::free(error);
        if (name)
            names_[atom].assign(xcb_get_atom_name_name(name.get()),
                                static_cast<std::size_t>(xcb_get_atom_name_name_length(name.get())));
        else if (xcb_connection_has_error(connection_))
            return hexopal::makeError(hexopal::kLostXServer);
        // A name the server will not give is left out of the table; the monitor's name is then empty.
    }
    return {};
}

hexopal::Result<std::vector<Monitor>> X11Monitors::list(hexopal::Rect wholeRoot)
{
    std::vector<Monitor> monitors;
    if (serverListsMonitors()) {
        xcb_generic_error_t* error = nullptr;
        Reply<xcb_randr_get_monitors_reply_t> reply(
            xcb_randr_get_monitors_reply(connection_, xcb_randr_get_monitors(connection_, root_, 1), &error));
        std::free(error);
        if (!reply && xcb_connection_has_error(connection_))
            return hexopal::makeError(hexopal::kLostXServer);
        std::vector<std::uint32_t> atoms;
        if (reply) {
            for (xcb_randr_monitor_info_iterator_t it = xcb_randr_get_monitors_monitors_iterator(reply.get());
                 it.rem > 0; xcb_randr_monitor_info_next(&it)) {
                const xcb_randr_monitor_info_t& m = *it.data;
                atoms.push_back(m.name);
                monitors.push_back({{}, {m.x, m.y, m.x + m.width, m.y + m.height}});
            }
        }
        if (hexopal::Status named = learnNames(atoms); !named)
            return named.error();
        for (std::size_t i = 0; i < monitors.size(); ++i)
            if (const auto found = names_.find(atoms[i]); found != names_.end())
                monitors[i].name = found->second;
    }
    if (monitors.empty())
        monitors.push_back({kWholeScreenMonitor, wholeRoot});
    return monitors;
}
