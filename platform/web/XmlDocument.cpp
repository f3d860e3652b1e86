#include "platform/web/XmlDocument.h"

#include <pugixml.hpp>

#include "platform/Str.h"

namespace platform {
namespace {

// The next node after `node` in document order inside `root`'s subtree, or null; `depth` follows
// it. Walking by links keeps the stack flat however deep the document is.
pugi::xml_node NextInside(const pugi::xml_node& root, pugi::xml_node node, std::size_t& depth) {
    if (node.first_child()) {
        ++depth;
        return node.first_child();
    }
    while (node != root) {
        if (node.next_sibling()) return node.next_sibling();
        node = node.parent();
        --depth;
    }
    return {};
}

void AppendInnerText(const pugi::xml_node& root, std::string& out) {
    std::size_t depth = 0;
    for (pugi::xml_node n = NextInside(root, root, depth); n; n = NextInside(root, n, depth)) {
        const pugi::xml_node_type type = n.type();
        if (type == pugi::node_pcdata || type == pugi::node_cdata) out += n.value();
    }
}

std::size_t DepthOf(const pugi::xml_node& root) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    for (pugi::xml_node n = NextInside(root, root, depth); n; n = NextInside(root, n, depth)) {
        if (n.type() == pugi::node_element && depth > deepest) deepest = depth;
    }
    return deepest;
}

} // namespace

XmlDocument::XmlDocument() : doc(std::make_unique<pugi::xml_document>()) {}
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;
XmlDocument::~XmlDocument() = default;

XmlDocument XmlDocument::Parse(std::string_view text, std::size_t maxBytes) {
    XmlDocument result;
    if (text.size() > maxBytes) {
        result.error = Str("XML document larger than ", maxBytes, " bytes");
        return result;
    }
    // parse_doctype keeps a DOCTYPE as a node so that it can be refused: its entity declarations
    // would otherwise be skipped silently and leave references to them in the texts.
    const unsigned options = pugi::parse_default | pugi::parse_doctype;
    const pugi::xml_parse_result parsed = result.doc->load_buffer(text.data(), text.size(), options);
    if (!parsed) {
        result.error = Str("malformed XML: ", parsed.description(), " at offset ", static_cast<long long>(parsed.offset));
    } else if (result.doc->find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_doctype; })) {
        result.error = "XML document with a DOCTYPE refused";
    } else if (DepthOf(*result.doc) > kMaxDepth) {
        result.error = Str("XML document nested deeper than ", kMaxDepth, " levels");
    }
    if (!result.error.empty()) result.doc->reset();
    return result;
}

XmlDocument::Lookup XmlDocument::FirstText(std::string_view elementName) const {
    if (!Ok()) return {std::nullopt, error};
    const pugi::xml_node found = doc->find_node([elementName](const pugi::xml_node& n) {
        return n.type() == pugi::node_element && elementName == n.name();
    });
    if (!found) return {std::nullopt, Str("XML element \"", elementName, "\" not found")};
    std::string text;
    AppendInnerText(found, text);
    return {std::move(text), {}};
}

} // namespace platform
