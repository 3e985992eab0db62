#include "InputRecorder.h"

#include <Flow/Fiber.h>
#include <Storage/Error.h>

#include <xcb/record.h>

#include <span>

namespace lumagrid::x11 {

namespace {

enum Category : quint8 { fromServer = 0, endOfData = 5 };

std::span<const InputRecorder::Event> eventsIn(const xcb_record_enable_context_reply_t& reply)
{
    if (reply.category != fromServer)
        return {};
    return {reinterpret_cast<const InputRecorder::Event*>(xcb_record_enable_context_data(&reply)),
            size_t(xcb_record_enable_context_data_length(&reply)) / sizeof(InputRecorder::Event)};
}

} // namespace

InputRecorder::InputRecorder(std::shared_ptr<Connection> server, quint8 first, quint8 last, Handler handler,
                             quint8 firstDelivered, quint8 lastDelivered)
    : m_server(std::move(server)), m_context(xcb_generate_id(*m_server))
{
    const Error refused("The X server does not let clicks and keys be observed.");
    const Connection& x = *m_server;
    const xcb_record_client_spec_t clients = XCB_RECORD_CS_ALL_CLIENTS;
    const xcb_record_range_t range{.delivered_events = {firstDelivered, lastDelivered}, .device_events = {first, last}};
    const auto feed = Connection::open();
    if (!feed || !x.succeeded(xcb_record_create_context_checked(x, m_context, 0, 1, 1, &clients, &range)))
        throw refused;
    // One request with a reply for every event; the first only says that recording has begun.
    const auto next = [feed, request = xcb_record_enable_context(*feed, m_context)] {
        return feed->reply(xcb_record_enable_context_reply, request);
    };
    if (!next())
        throw refused;

    m_thread = std::jthread([next, handler = std::move(handler), lifetime = std::weak_ptr(m_lifetime)] {
        for (auto reply = next(); reply && reply->category != endOfData; reply = next()) {
            for (const Event& event : eventsIn(*reply)) {
                if (auto report = handler(event))
                    post([lifetime, report] { lifetime.expired() ? void() : report(); });
            }
        }
    });
}

InputRecorder::~InputRecorder()
{
    xcb_record_disable_context(*m_server, m_context);
    xcb_record_free_context(*m_server, m_context);
    m_server->sync();
}

} // namespace lumagrid::x11
