#pragma once
// A parsed XML document (a web reply, a small data file) that answers "the inner text of the first
// element named X". Parse() never throws: a document that is too big, malformed or carries a
// DOCTYPE or is nested deeper than kMaxDepth is a failed document whose lookups all fail with its Error(). No entity is expanded
// beyond the five predefined ones and character references.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pugi {
class xml_document;
}

namespace platform {

class XmlDocument {
public:
    static constexpr std::size_t kDefaultMaxBytes = std::size_t{1} << 20;
    // Replies are a few levels deep; anything near this is hostile, not data.
    static constexpr std::size_t kMaxDepth = 256;

    // The outcome of one lookup: the text, or why there is none.
    struct Lookup {
        std::optional<std::string> text;
        std::string error;
        explicit operator bool() const { return text.has_value(); }
    };

    static XmlDocument Parse(std::string_view text, std::size_t maxBytes = kDefaultMaxBytes);

    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;
    ~XmlDocument();

    bool Ok() const { return error.empty(); }
    // Why the document failed to parse; empty when Ok().
    const std::string& Error() const { return error; }

    // Inner text of the first element with this exact (qualified) name, in document order at any
    // depth: all its text and CDATA descendants joined, entities decoded, not trimmed.
    Lookup FirstText(std::string_view elementName) const;

private:
    XmlDocument();

    std::unique_ptr<pugi::xml_document> doc;
    std::string error;
};

} // namespace platform
