#pragma once
// Inside the cloud service: one request on its way through the route table,
// and the answers every route shares. Not for the service's users.

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "CloudService.h"

namespace mh::cloud {

/// One request: what the route table found out before the handler runs.
struct CloudService::Call {
    const httplib::Request& req;
    httplib::Response& res;
    std::vector<std::string> params;  ///< the path's segments at the pattern's "*"s
    std::string address;              ///< the client's address (never logged)
    std::string caller;               ///< the authenticated player (Access::Player)
    std::string credential;           ///< what Redis held for the caller when authenticated
    std::string body;
    nlohmann::json json;  ///< the body, parsed (Body::Json and a body sent)
};

/// One entry of the route table. In `pattern` a "*" segment stands for any
/// one segment, which the handler finds in Call::params. A route with
/// `owner` > 0 serves only the player named by that parameter (from 1).
struct CloudService::Route {
    const char* method;
    std::string pattern;
    Access access;
    Body body;
    Handler handle;
    int owner = 0;
    std::size_t maxBody = 0;  ///< 0: the configured limit
};

void Fail(httplib::Response& res, int status, const std::string& message);
void Unavailable(httplib::Response& res);
/// The reply's text when it is a string, else empty.
std::string Text(const RedisReply& reply);

extern const std::string kBadPlayer;
extern const std::string kBadEvent;
extern const std::string kBadLeague;

}  // namespace mh::cloud
