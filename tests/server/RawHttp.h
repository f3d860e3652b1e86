#pragma once
// One HTTP exchange over a plain socket, for requests a client library would refuse or tidy up (dot
// segments, huge lines, odd methods).
#include <string>

struct RawReply {
    int status = 0; // 0: no status line came back
    std::string head;
    std::string body;
};

RawReply RawExchange(int port, const std::string& request);
// "GET <target> HTTP/1.1" with a Host header and Connection: close.
RawReply RawGet(int port, const std::string& target);
