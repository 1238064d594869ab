// The XML DOM the companion file of a project is read with: a document loaded from a file and
// walked node by node, read only. Windows uses the system's DOM document (version 3.0); POSIX
// parses with pugixml and holds the document to the rules that DOM applies.
#pragma once

#include "platform/bstr.h"
#include "platform/types.h"

#include <memory>

namespace platform {

// One node of a loaded document: the document itself, an element, an attribute, a text, a
// processing instruction, ... A node stays valid as long as the document it came from.
class XmlNode {
public:
    virtual ~XmlNode() = default;

    // Child nodes of every kind, in document order. Attributes are not children.
    virtual uint32 ChildCount() const = 0;
    // The child at index, or null when there is none (or memory runs out).
    virtual std::unique_ptr<XmlNode> Child(uint32 index) const = 0;

    // Attributes of an element in document order, namespace declarations included; other
    // nodes have none.
    virtual uint32 AttributeCount() const = 0;
    virtual std::unique_ptr<XmlNode> Attribute(uint32 index) const = 0;

    // The DOM's node name: the tag or attribute name, the target of a processing instruction,
    // "#text", "#cdata-section", "#comment", "#document". False when memory runs out.
    virtual bool Name(BstrHolder *name) const = 0;
    // The DOM's node value: an attribute's value with references resolved, a text, the data of
    // a processing instruction or comment. False for nodes that have no value (the document,
    // elements, document types) and when memory runs out.
    virtual bool Value(BstrHolder *value) const = 0;
};

// Loads the XML file at path (ANSI) the way the companion file is read: asynchronous loading,
// validation and white-space preservation off, no document type processed and nothing
// external ever resolved. A file that is missing, unreadable, not well formed or invalid in its
// encoding gives an empty document (no children). Null only when no document can be made.
std::unique_ptr<XmlNode> LoadXmlDocument(const char *path);

} // namespace platform
