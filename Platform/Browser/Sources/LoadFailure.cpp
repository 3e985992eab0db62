/*
 * Turns a network error code into a sentence by searching the code for known parts in a fixed
 * order, with the host put in for %1.
 */
#include "LoadFailure.h"

namespace lumagrid {

QString describeLoadFailure(const QString& code, const QString& host)
{
    // The first entry that the code contains holds.
    static constexpr std::pair<const char*, const char*> sentences[] = {
        {"INTERNET_DISCONNECTED", "%1 could not be reached because the computer is offline."},
        {"PROXY", "%1 could not be reached through the proxy."},
        {"NAME_", "The server %1 could not be found."},
        {"CONNECTION_REFUSED", "%1 refused the connection."},
        {"TIMED_OUT", "%1 took too long to respond."},
        {"UNREACHABLE", "%1 could not be reached."},
        {"CONNECTION_", "The connection to %1 was lost."},
        {"EMPTY_RESPONSE", "%1 closed the connection without an answer."},
        {"CERT_", "The security certificate of %1 is not valid."},
        {"SSL_", "A secure connection to %1 could not be made."},
        {"TOO_MANY_REDIRECTS", "%1 redirects too many times."},
        {"UNSAFE_REDIRECT", "%1 redirects to an address that is not a web page."},
        {"UNSAFE_PORT", "The browser does not load pages from that port of %1."},
        {"BLOCKED_BY_CLIENT", "%1 is, or redirects to, a blocked ad or tracker host."},
        {"AUTH_", "%1 asks for a user name and password."},
        {"HTTP_RESPONSE_CODE_FAILURE", "%1 answered with an error instead of a page."},
        {"ABORTED", "%1 sent no page to show."},
    };
    // Order matters where a code contains several parts: "ERR_PROXY_CONNECTION_FAILED" must meet
    // "PROXY" before "CONNECTION_", and the general "CONNECTION_" must come after
    // "CONNECTION_REFUSED" and "TIMED_OUT".
    for (const auto& [part, sentence] : sentences)
        if (code.contains(part))
            return QString(sentence).arg(host);
    // Only the part behind the last "::" is shown, so "net::ERR_FAILED" gives "ERR_FAILED".
    // Passing both values to one arg() call keeps a "%2" within the host from being replaced.
    return QString("%1 could not be loaded (%2).").arg(host, code.section("::", -1));
}

} // namespace lumagrid
