#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pugi {
class xml_document;
struct xml_node_struct;
}  // namespace pugi

namespace eng {

// A read-only view of one element. Views stay valid while their document lives.
class XmlElement {
public:
    XmlElement() = default;

    bool Valid() const { return node_ != nullptr; }
    std::string Name() const;
    // The element's first text (or CDATA) child; "" when none.
    std::string Text() const;
    // The first child element with that name; an invalid element when missing.
    XmlElement Child(std::string_view name) const;
    // Child elements in document order (text, comments and the like are skipped).
    std::vector<XmlElement> Children() const;
    std::optional<std::string> Attribute(std::string_view name) const;

private:
    friend class XmlDocument;
    explicit XmlElement(pugi::xml_node_struct* node) : node_(node) {}
    pugi::xml_node_struct* node_ = nullptr;
};

class XmlDocument {
public:
    // Reads the bytes as UTF-8 whatever the declaration says. nullopt (and a
    // reason with its offset in *error) when the text is not well-formed XML
    // with one root element.
    static std::optional<XmlDocument> Parse(std::string_view text, std::string* error = nullptr);

    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;
    ~XmlDocument();

    XmlElement Root() const;

private:
    XmlDocument();
    std::unique_ptr<pugi::xml_document> doc_;
};

// Writes XML in one exact layout: two spaces of indentation per level, "\n"
// between lines and none after the last, ` />` for an element without
// content, text and attribute values escaped.
class XmlWriter {
public:
    using Attributes = std::vector<std::pair<std::string, std::string>>;

    void Declaration(std::string_view version, std::string_view encoding);
    void Start(std::string_view name, const Attributes& attributes = {});
    // <name>text</name>, or <name /> when the text is empty.
    void Leaf(std::string_view name, std::string_view text);
    void Empty(std::string_view name, const Attributes& attributes = {});
    // Closes the innermost open element; one that got no content becomes <name />.
    void End();
    int Depth() const { return static_cast<int>(open_.size()); }
    std::string Str() const;

    static std::string Escape(std::string_view text, bool attribute);

private:
    void Line();
    void CloseStartTag();
    std::string out_;
    std::vector<std::string> open_;
    bool startPending_ = false;
};

}  // namespace eng
