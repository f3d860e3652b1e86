/*
 * Answers the game's HTTP requests from content in memory and passes sign-ups to the store. The
 * constructor sets limits and handlers, then Routes ties paths to their code; Bind must succeed
 * before Run, which serves until stopped. A request passes the pre-routing check first, then its
 * route, and ends in the log. Handlers run on several threads: the content is only read, the
 * random generator has its own mutex, and publicUrl is settled before serving starts.
 */
#include "server/WebService.h"

#include <cstdio>
#include <regex>

#include "server/EmailAddress.h"

namespace service {
namespace {

const char* kText = "text/plain; charset=utf-8";

void Fail(httplib::Response& res, int status, const std::string& why) {
    res.status = status;
    res.set_content("error: " + why + "\n", kText);
}

// A parameter given once, within the length cap. Given twice is refused: which copy counts would
// otherwise depend on who reads it.
enum class Param { Missing, Bad, Ok };
// Missing leaves out untouched, so a caller that allows absence sees its empty string. Bad may
// still have filled out, so the result has to be tested before the value is used.
Param Get(const httplib::Request& req, const char* name, std::string& out) {
    const std::size_t n = req.get_param_value_count(name);
    if (n == 0) return Param::Missing;
    out = req.get_param_value(name);
    return n == 1 && out.size() <= WebService::kMaxValueBytes ? Param::Ok : Param::Bad;
}

// The whole string must match, so the patterns need no anchors.
bool Matches(const std::string& s, const std::regex& pattern) { return std::regex_match(s, pattern); }

// Dot-separated parts, each starting with a letter: "com.a_b.c1" passes, "com..x" and "1com.x" do
// not. Built once, on first use.
const std::regex& AppIdentifier() {
    static const std::regex r("[A-Za-z][A-Za-z0-9_]*(\\.[A-Za-z][A-Za-z0-9_]*)*");
    return r;
}

// Appends s with unsafe bytes as two hex digits: a line feed, 0x0A, gives digits 0 and 10, hence
// "%0A". "%" itself is escaped so that a real one cannot be taken for an escape. This keeps a
// request from breaking its log line in two.
void Escape(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (unsigned char c : s) {
        if (c <= 0x20 || c >= 0x7f || c == '%') {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
}

} // namespace

std::string RequestLogLine(const httplib::Request& req, const httplib::Response& res) {
    std::string line = UtcNow() + " ";
    // Lengths are cut before escaping, which can triple them: 256 path bytes may take 768 in the
    // line.
    Escape(line, req.method.substr(0, 16));
    line += ' ';
    Escape(line, req.path.substr(0, 256));
    char sep = '?';
    std::size_t shown = 0;
    // upper_bound jumps past all copies of a name, so "?b=1&a=2&a=3" is logged as "?a=&b=". At
    // most 8 names are shown.
    for (auto it = req.params.begin(); it != req.params.end() && shown < 8;
         it = req.params.upper_bound(it->first), ++shown) {
        line += sep;
        Escape(line, it->first.substr(0, 32));
        line += '=';
        sep = '&';
    }
    line += ' ' + std::to_string(res.status) + ' ' + std::to_string(res.body.size()) + " bytes";
    return line;
}

// Keeps a reference and a pointer, so the content and the store must outlive the service.
WebService::WebService(const ServiceContent& content, SignupStore* signups) : content(content), signups(signups) {
    // A GET has no body; the URI and each header line are capped by the library.
    server.set_payload_max_length(4096);
    server.set_read_timeout(5);
    server.set_write_timeout(5);
    // Short, so that a stop is not held up long by an idle kept-alive connection.
    server.set_keep_alive_timeout(1);
    server.set_keep_alive_max_count(100);
    // Replies are small: sent at once rather than held for the client's acknowledgement.
    server.set_tcp_nodelay(true);
    server.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        std::size_t bytes = 0;
        // The 4 stands for the ": " and line end around each header: "Host: a" counts 4 + 1 + 4 =
        // 9.
        for (const auto& [name, value] : req.headers) bytes += name.size() + value.size() + 4;
        // The limits themselves still pass: 64 headers are accepted, 65 are not.
        if (req.headers.size() > kMaxHeaderCount || bytes > kMaxHeaderBytes) {
            Fail(res, 431, "request headers too large");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (req.method != "GET" && req.method != "HEAD") {
            Fail(res, 405, "only GET");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // A reply already filled by Fail keeps its wording; this supplies a body for a bare
        // status, such as the 404 of an unknown path.
        if (res.body.empty()) {
            const int status = res.status;
            Fail(res, status, status == 404 ? "not found" : "bad request");
        }
    });
    // The client gets a fixed text, without the exception's own message.
    server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        Fail(res, 500, "internal error");
    });
    server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        // Built whole and written by one call, so lines from different threads do not mix.
        const std::string line = "novaraider-service: " + RequestLogLine(req, res) + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
    });
    Routes();
}

// Paths are regular expressions, so the dots are escaped; otherwise any character would match
// there.
void WebService::Routes() {
    server.Get("/gdpr/cst\\.xml", [this](const httplib::Request&, httplib::Response& res) {
        res.set_header("Cache-Control", "no-cache");
        res.set_content(content.ConsentXml(), "application/xml; charset=utf-8");
    });
    for (const char* page : {"policy", "ads"}) {
        const bool policy = std::string_view(page) == "policy";
        server.Get(std::string("/links/") + page + "\\.html", [this, policy](const httplib::Request& req,
                                                                             httplib::Response& res) {
            std::string app;
            const Param p = Get(req, "app", app);
            // A missing app is allowed and yields the general wording. An empty "app=" counts as
            // given and is refused, since an identifier needs a letter.
            if (p == Param::Bad || (p == Param::Ok && !Matches(app, AppIdentifier()))) {
                Fail(res, 400, "app must be an application identifier");
                return;
            }
            res.set_content(policy ? content.PolicyPage(app) : content.AdsPage(app), "text/html; charset=utf-8");
        });
    }
    server.Get("/apps/promo/getPromo\\.php",
               [this](const httplib::Request& req, httplib::Response& res) { Promo(req, res); });
    server.Get("/apps/promo/images/([^/]+)", [this](const httplib::Request& req, httplib::Response& res) {
        // Looked up among the pictures read at start: a name never reaches the file system.
        if (const std::string* png = content.Promotions().Picture(req.matches[1].str())) {
            res.set_header("Cache-Control", "max-age=3600");
            res.set_content(*png, "image/png");
        } else {
            Fail(res, 404, "no such picture");
        }
    });
    server.Get("/subscribe/register\\.php",
               [this](const httplib::Request& req, httplib::Response& res) { Register(req, res); });
}

void WebService::Promo(const httplib::Request& req, httplib::Response& res) {
    static const std::regex appName("[A-Za-z0-9_.]{1,100}");
    static const std::regex osName("[a-z0-9]{1,20}");
    std::string app, freeVersion, os;
    if (Get(req, "app", app) != Param::Ok || !Matches(app, appName)) return Fail(res, 400, "app is missing or bad");
    if (Get(req, "freeVersion", freeVersion) != Param::Ok || (freeVersion != "true" && freeVersion != "false"))
        return Fail(res, 400, "freeVersion must be true or false");
    if (Get(req, "os", os) != Param::Ok || !Matches(os, osName)) return Fail(res, 400, "os is missing or bad");
    const std::vector<const Promotion*> offers = content.Promotions().Eligible(app, os);
    res.set_header("Cache-Control", "no-cache");
    // Nothing to offer: an empty reply, which the game takes as "no promotion".
    if (offers.empty()) return res.set_content("", kText);
    const Promotion* pick;
    {
        // Each draw changes the generator's state, so threads take turns; the lock covers the draw
        // alone.
        std::lock_guard lock(randomMutex);
        // Both bounds are inclusive: 3 offers give 0 to 2. The empty case must have returned
        // already, or size() - 1 would wrap around.
        pick = offers[std::uniform_int_distribution<std::size_t>(0, offers.size() - 1)(random)];
    }
    // at() throws if the entry has no link for os, which would end as a 500. publicUrl carries no
    // trailing slash, so the path brings its own.
    res.set_content(publicUrl + "/apps/promo/images/" + pick->picture + "[-]" + pick->links.at(os) + "[-]" + pick->id,
                    kText);
}

void WebService::Register(const httplib::Request& req, httplib::Response& res) {
    static const std::regex sourceName("[A-Za-z0-9_.-]{0,64}");
    std::string email, source;
    // A repeated or overlong address skips NormalizeEmail and gets the same reply as a malformed
    // one.
    const Param e = Get(req, "email", email);
    if (e == Param::Missing) return Fail(res, 400, "email is missing");
    const std::optional<std::string> address = e == Param::Ok ? NormalizeEmail(email) : std::nullopt;
    if (!address) return Fail(res, 400, "not a valid e-mail address");
    const Param s = Get(req, "source", source);
    // The pattern accepts an empty text, so a missing source passes and is stored as "".
    if (s == Param::Bad || !Matches(source, sourceName)) return Fail(res, 400, "source is bad");
    // Tested after the input, so a bad request gets its 400 even where no store is set.
    if (!signups) return Fail(res, 503, "sign-ups are not kept here");
    std::string why;
    // The normalised address is what gets stored, so repeats are judged on that form. The cause of
    // a failure goes to the log only.
    if (signups->Add({*address, source, UtcNow()}, why) == SignupStore::Added::Failed) {
        const std::string line = "novaraider-service: storing a sign-up failed: " + why + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
        return Fail(res, 500, "the sign-up could not be stored, try again later");
    }
    // A repeat is answered as a new one: the reply does not tell who is on the list.
    res.set_content("ok\n", kText);
}

int WebService::Bind(const std::string& host, int port) {
    const int bound = port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
    if (bound > 0) {
        // An IPv6 address needs brackets in a URL to keep its colons apart from the port: "::1"
        // becomes "[::1]".
        const std::string shown = host.find(':') != std::string::npos ? "[" + host + "]" : host;
        boundUrl = "http://" + shown + ":" + std::to_string(bound);
        // An address set earlier wins. The default has to wait until here, because with port 0 the
        // real port is known only after binding.
        if (publicUrl.empty()) publicUrl = boundUrl;
    }
    return bound;
}

bool WebService::Run() { return server.listen_after_bind(); }

} // namespace service
