#include "platform/web/XmlDocument.h"

#include <pugixml.hpp>

#include "platform/Str.h"

namespace platform {
namespace {

void AppendInnerText(const pugi::xml_node& node, std::string& out) {
    for (pugi::xml_node child : node.children()) {
        const pugi::xml_node_type type = child.type();
        if (type == pugi::node_pcdata || type == pugi::node_cdata) {
            out += child.value();
        } else if (type == pugi::node_element) {
            AppendInnerText(child, out);
        }
    }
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
