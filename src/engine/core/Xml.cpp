/*
 * Reads XML through pugixml and writes it by hand into a string. XmlDocument owns the parsed tree,
 * and an XmlElement is only a pointer into it, so elements must not be used once their document is
 * gone. A null element answers with empty results, so lookups can be chained without a check at
 * each step. XmlWriter keeps a stack of open elements for indentation and end tags, and holds back
 * the end of a start tag until it knows whether content follows.
 */
#include "engine/core/Xml.h"

#include <pugixml.hpp>

#include "engine/core/Log.h"

namespace eng {
namespace {
pugi::xml_node Node(pugi::xml_node_struct* n) { return pugi::xml_node(n); }
}  // namespace

std::string XmlElement::Name() const { return node_ ? Node(node_).name() : ""; }

// Gives the first piece of text directly inside the element; text after a child element is not
// joined to it.
std::string XmlElement::Text() const { return node_ ? Node(node_).text().get() : ""; }

// Looks at direct children only and gives the first match in document order, or a null element.
XmlElement XmlElement::Child(std::string_view name) const {
    if (!node_) return {};
    for (pugi::xml_node c = Node(node_).first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element && name == c.name()) return XmlElement(c.internal_object());
    }
    return {};
}

std::vector<XmlElement> XmlElement::Children() const {
    std::vector<XmlElement> out;
    if (!node_) return out;
    for (pugi::xml_node c = Node(node_).first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element) out.push_back(XmlElement(c.internal_object()));
    }
    return out;
}

// An attribute that is present but empty gives an empty string, and a missing one gives nullopt,
// so callers can tell them apart.
std::optional<std::string> XmlElement::Attribute(std::string_view name) const {
    if (!node_) return std::nullopt;
    for (pugi::xml_attribute a = Node(node_).first_attribute(); a; a = a.next_attribute()) {
        if (name == a.name()) return std::string(a.value());
    }
    return std::nullopt;
}

XmlDocument::XmlDocument() : doc_(std::make_unique<pugi::xml_document>()) {}
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;
XmlDocument::~XmlDocument() = default;

std::optional<XmlDocument> XmlDocument::Parse(std::string_view text, std::string* error) {
    XmlDocument document;
    const pugi::xml_parse_result result =
        document.doc_->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        if (error) *error = std::string(result.description()) + " at offset " + std::to_string(result.offset);
        return std::nullopt;
    }
    int roots = 0;
    for (pugi::xml_node c = document.doc_->first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element) ++roots;
    }
    if (roots != 1) {
        // pugixml reads fragments; a document has exactly one root element.
        if (error) *error = roots == 0 ? "no root element" : "more than one root element";
        return std::nullopt;
    }
    return document;
}

XmlElement XmlDocument::Root() const {
    // A document that was moved from has no tree left.
    if (!doc_) return {};
    return XmlElement(doc_->document_element().internal_object());
}

// Quotes matter only inside attributes. Parsers turn a raw newline in an attribute into a space,
// and a raw carriage return anywhere into a newline, so these are written as character references
// to come back unchanged.
std::string XmlWriter::Escape(std::string_view text, bool attribute) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"':
                if (attribute) {
                    out += "&quot;";
                } else {
                    out += c;
                }
                break;
            case '\r': out += "&#xD;"; break;
            case '\n':
                if (attribute) {
                    out += "&#xA;";
                } else {
                    out += c;
                }
                break;
            default: out += c;
        }
    }
    return out;
}

// The break comes before a line, not after it, so the text neither begins nor ends with one. Two
// open elements give four spaces.
void XmlWriter::Line() {
    if (!out_.empty()) out_ += '\n';
    out_.append(open_.size() * 2, ' ');
}

// Whatever puts content or a sibling after a start tag calls this first; otherwise the new text
// would land inside the unfinished tag.
void XmlWriter::CloseStartTag() {
    if (startPending_) {
        out_ += '>';
        startPending_ = false;
    }
}

namespace {
void AppendAttributes(std::string& out, const XmlWriter::Attributes& attributes) {
    for (const auto& [name, value] : attributes) {
        out += ' ';
        out += name;
        out += "=\"";
        out += XmlWriter::Escape(value, true);
        out += '"';
    }
}
}  // namespace

void XmlWriter::Declaration(std::string_view version, std::string_view encoding) {
    CloseStartTag();
    Line();
    out_ += "<?xml version=\"";
    out_ += Escape(version, true);
    out_ += '"';
    if (!encoding.empty()) {
        out_ += " encoding=\"";
        out_ += Escape(encoding, true);
        out_ += '"';
    }
    out_ += "?>";
}

// The name is written unescaped, so it must be a valid XML name. Line runs before the push, which
// puts the tag at its parent's depth plus one step.
void XmlWriter::Start(std::string_view name, const Attributes& attributes) {
    CloseStartTag();
    Line();
    out_ += '<';
    out_ += name;
    AppendAttributes(out_, attributes);
    open_.emplace_back(name);
    startPending_ = true;
}

void XmlWriter::Leaf(std::string_view name, std::string_view text) {
    if (text.empty()) {
        Empty(name);
        return;
    }
    // The text stays on the same line as its tags, so no indentation becomes part of the value.
    CloseStartTag();
    Line();
    out_ += '<';
    out_ += name;
    out_ += '>';
    out_ += Escape(text, false);
    out_ += "</";
    out_ += name;
    out_ += '>';
}

void XmlWriter::Empty(std::string_view name, const Attributes& attributes) {
    CloseStartTag();
    Line();
    out_ += '<';
    out_ += name;
    AppendAttributes(out_, attributes);
    out_ += " />";
}

void XmlWriter::End() {
    if (open_.empty()) {
        Log::Error("XmlWriter: End() without an open element");
        return;
    }
    // Nothing was written since Start, so the tag is closed in place as an empty element.
    if (startPending_) {
        out_ += " />";
        startPending_ = false;
        open_.pop_back();
        return;
    }
    std::string name = std::move(open_.back());
    // Popped before Line, so the end tag gets the same indentation as its start tag.
    open_.pop_back();
    Line();
    out_ += "</";
    out_ += name;
    out_ += '>';
}

std::string XmlWriter::Str() const {
    // Finishes the tag in the returned copy only, so writing can go on afterwards. Elements still
    // open are not closed.
    if (startPending_) return out_ + ">";
    return out_;
}

}  // namespace eng
