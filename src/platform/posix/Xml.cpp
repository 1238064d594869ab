// The XML DOM on POSIX: pugixml parses the file into a tree that answers like the platform's
// DOM document with asynchronous loading, validation and white-space preservation off. The
// source is decoded and checked first and the tree checked after, so that whatever that DOM
// refuses to load becomes an empty document here as well.
#include "platform/xml.h"

#include "platform/files.h"

#include "platform/posix/XmlCheck.h"
#include "platform/posix/XmlSource.h"

#include <pugixml.hpp>

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace platform {
namespace {

// A companion file is a few hundred bytes; anything beyond this is not one.
const size_t kMaxSourceBytes = 16u << 20;

// Text references resolved, line ends normalised; white-space-only text makes no node, and a
// literal tab or line end in an attribute value becomes a blank. Everything is parsed as a
// fragment so that text outside the document element shows up for the checks.
const unsigned int kParseOptions = pugi::parse_pi | pugi::parse_comments | pugi::parse_declaration |
                                   pugi::parse_doctype | pugi::parse_cdata |
                                   pugi::parse_wconv_attribute | pugi::parse_fragment;

bool ToBstr(const char *text, BstrHolder *out) {
    return xml::Utf8ToBstr(text, std::strlen(text), out);
}

bool ResolvedToBstr(const char *raw, BstrHolder *out) {
    std::string text;
    return xml::ResolveReferences(raw, &text) && xml::Utf8ToBstr(text.data(), text.size(), out);
}

class PugiAttribute : public XmlNode {
public:
    explicit PugiAttribute(pugi::xml_attribute attribute) : m_attribute(attribute) {}

    uint32 ChildCount() const override { return 0; }
    std::unique_ptr<XmlNode> Child(uint32) const override { return nullptr; }
    uint32 AttributeCount() const override { return 0; }
    std::unique_ptr<XmlNode> Attribute(uint32) const override { return nullptr; }
    bool Name(BstrHolder *name) const override { return ToBstr(m_attribute.name(), name); }
    bool Value(BstrHolder *value) const override {
        return ResolvedToBstr(m_attribute.value(), value);
    }

private:
    pugi::xml_attribute m_attribute;
};

class PugiNode : public XmlNode {
public:
    explicit PugiNode(pugi::xml_node node) : m_node(node) {}

    uint32 ChildCount() const override {
        uint32 count = 0;
        for (pugi::xml_node child = m_node.first_child(); child; child = child.next_sibling())
            ++count;
        return count;
    }

    std::unique_ptr<XmlNode> Child(uint32 index) const override {
        pugi::xml_node child = m_node.first_child();
        for (; child && index > 0; --index)
            child = child.next_sibling();
        if (!child)
            return nullptr;
        return std::unique_ptr<XmlNode>(new (std::nothrow) PugiNode(child));
    }

    uint32 AttributeCount() const override {
        if (m_node.type() != pugi::node_element)
            return 0;
        uint32 count = 0;
        for (pugi::xml_attribute a = m_node.first_attribute(); a; a = a.next_attribute())
            ++count;
        return count;
    }

    std::unique_ptr<XmlNode> Attribute(uint32 index) const override {
        if (m_node.type() != pugi::node_element)
            return nullptr;
        pugi::xml_attribute attribute = m_node.first_attribute();
        for (; attribute && index > 0; --index)
            attribute = attribute.next_attribute();
        if (!attribute)
            return nullptr;
        return std::unique_ptr<XmlNode>(new (std::nothrow) PugiAttribute(attribute));
    }

    bool Name(BstrHolder *name) const override {
        switch (m_node.type()) {
        case pugi::node_element:
        case pugi::node_pi:
            return ToBstr(m_node.name(), name);
        case pugi::node_pcdata:
            return ToBstr("#text", name);
        case pugi::node_cdata:
            return ToBstr("#cdata-section", name);
        case pugi::node_comment:
            return ToBstr("#comment", name);
        case pugi::node_declaration:
            return ToBstr("xml", name);
        case pugi::node_doctype: {
            // pugixml keeps the whole declaration; the node's name is its first word.
            const char *text = m_node.value();
            const size_t length = std::strcspn(text, " \t\n[");
            return xml::Utf8ToBstr(text, length, name);
        }
        default:
            return ToBstr("#document", name);
        }
    }

    bool Value(BstrHolder *value) const override {
        switch (m_node.type()) {
        case pugi::node_pcdata:
            return ResolvedToBstr(m_node.value(), value);
        case pugi::node_cdata:
        case pugi::node_comment:
        case pugi::node_pi:
            return ToBstr(m_node.value(), value);
        default:
            return false;
        }
    }

protected:
    pugi::xml_node m_node;
};

class PugiDocument : public PugiNode {
public:
    PugiDocument() : PugiNode(pugi::xml_node()) {}

    void Load(const char *path) {
        std::string source;
        std::string text;
        if (ReadWhole(path, &source) && xml::DecodeSource(source.data(), source.size(), &text)) {
            const pugi::xml_parse_result result = m_document.load_buffer(
                text.data(), text.size(), kParseOptions, pugi::encoding_utf8);
            if (!result || !xml::IsWellFormed(m_document))
                m_document.reset();
        }
        m_node = m_document;
    }

private:
    static bool ReadWhole(const char *path, std::string *bytes) {
        FILE *file = IsSpecialFile(path) ? nullptr : OpenFile(path, "rb");
        if (file == nullptr)
            return false;
        char chunk[4096];
        size_t count;
        bool tooLong = false;
        while (!tooLong && (count = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
            tooLong = bytes->size() + count > kMaxSourceBytes;
            if (!tooLong)
                bytes->append(chunk, count);
        }
        const bool whole = !tooLong && std::ferror(file) == 0 && std::feof(file) != 0;
        std::fclose(file);
        return whole;
    }

    pugi::xml_document m_document;
};

} // namespace

std::unique_ptr<XmlNode> LoadXmlDocument(const char *path) {
    std::unique_ptr<PugiDocument> document(new (std::nothrow) PugiDocument());
    if (document == nullptr)
        return nullptr;
    if (path != nullptr)
        document->Load(path);
    return document;
}

} // namespace platform
