// The XML DOM on Windows: the system's DOMDocument30 through COM, loaded synchronously with
// validation and white-space preservation off and nothing external resolved. The file is read
// here first, bounded in size and refused when it declares a document type, and handed to the
// DOM as a memory stream, so a name that looks like a URL is never fetched.
#include "platform/xml.h"

#include "platform/streams.h"

#include <msxml2.h>
#include <new>
#include <string>

namespace platform {
namespace {

// A companion file is a few hundred bytes; anything beyond this is not one.
const uint64 kMaxSourceBytes = 16u << 20;

const CLSID kDomDocument30 = {
    0xF5078F32, 0xC551, 0x11D3, {0x89, 0xB9, 0x00, 0x00, 0xF8, 0x1F, 0xE2, 0x21}};
const IID kXmlDomDocument2 = {
    0x2933BF95, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
const IID kXmlDomNode = {
    0x2933BF80, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

// Holds one reference to a COM object and releases it.
template <typename Interface> class ComRef {
public:
    ComRef() = default;
    explicit ComRef(Interface *object) : m_pObject(object) {}
    ComRef(const ComRef &) = delete;
    ComRef &operator=(const ComRef &) = delete;
    ~ComRef() {
        if (m_pObject != nullptr)
            m_pObject->Release();
    }

    Interface *Get() const { return m_pObject; }
    Interface *operator->() const { return m_pObject; }
    Interface **Receive() { return &m_pObject; }
    Interface *Detach() {
        Interface *object = m_pObject;
        m_pObject = nullptr;
        return object;
    }

private:
    Interface *m_pObject = nullptr;
};

class DomNode : public XmlNode {
public:
    // Takes over the caller's reference to node.
    explicit DomNode(IXMLDOMNode *node) : m_node(node) {}

    uint32 ChildCount() const override {
        ComRef<IXMLDOMNodeList> children;
        long count = 0;
        if (m_node->get_childNodes(children.Receive()) != S_OK || children.Get() == nullptr ||
            children->get_length(&count) != S_OK || count < 0)
            return 0;
        return static_cast<uint32>(count);
    }

    std::unique_ptr<XmlNode> Child(uint32 index) const override {
        ComRef<IXMLDOMNodeList> children;
        if (index > 0x7FFFFFFFu || m_node->get_childNodes(children.Receive()) != S_OK ||
            children.Get() == nullptr)
            return nullptr;
        ComRef<IXMLDOMNode> child;
        if (children->get_item(static_cast<long>(index), child.Receive()) != S_OK)
            return nullptr;
        return Wrap(&child);
    }

    uint32 AttributeCount() const override {
        ComRef<IXMLDOMNamedNodeMap> attributes;
        long count = 0;
        if (m_node->get_attributes(attributes.Receive()) != S_OK || attributes.Get() == nullptr ||
            attributes->get_length(&count) != S_OK || count < 0)
            return 0;
        return static_cast<uint32>(count);
    }

    std::unique_ptr<XmlNode> Attribute(uint32 index) const override {
        ComRef<IXMLDOMNamedNodeMap> attributes;
        if (index > 0x7FFFFFFFu || m_node->get_attributes(attributes.Receive()) != S_OK ||
            attributes.Get() == nullptr)
            return nullptr;
        ComRef<IXMLDOMNode> attribute;
        if (attributes->get_item(static_cast<long>(index), attribute.Receive()) != S_OK)
            return nullptr;
        return Wrap(&attribute);
    }

    bool Name(BstrHolder *name) const override {
        if (name == nullptr)
            return false;
        BSTR text = nullptr;
        if (m_node->get_nodeName(&text) != S_OK)
            return false;
        name->Reset(text);
        return true;
    }

    // Nodes without a value answer S_FALSE with a null variant.
    bool Value(BstrHolder *value) const override {
        if (value == nullptr)
            return false;
        VARIANT data;
        VariantInit(&data);
        if (m_node->get_nodeValue(&data) != S_OK)
            return false;
        if (data.vt != VT_BSTR) {
            VariantClear(&data);
            return false;
        }
        value->Reset(data.bstrVal);
        return true;
    }

private:
    static std::unique_ptr<XmlNode> Wrap(ComRef<IXMLDOMNode> *node) {
        if (node->Get() == nullptr)
            return nullptr;
        std::unique_ptr<XmlNode> wrapped(new (std::nothrow) DomNode(node->Get()));
        if (wrapped != nullptr)
            node->Detach();
        return wrapped;
    }

    ComRef<IXMLDOMNode> m_node;
};

// True when bytes hold a document type declaration, in a single-byte or UTF-16 encoding.
bool HasDocumentType(const std::string &bytes) {
    static const char kMarker[] = "<!DOCTYPE";
    const size_t length = sizeof kMarker - 1;
    if (bytes.find(kMarker) != std::string::npos)
        return true;
    for (size_t zeroFirst = 0; zeroFirst < 2; ++zeroFirst) {
        std::string wide;
        for (size_t i = 0; i < length; ++i) {
            wide += zeroFirst != 0 ? '\0' : kMarker[i];
            wide += zeroFirst != 0 ? kMarker[i] : '\0';
        }
        if (bytes.find(wide) != std::string::npos)
            return true;
    }
    return false;
}

// Loads the file's bytes into document. A file that is missing, unreadable, too large to be a
// companion file or has a document type (whose entities could expand without bound) is not
// loaded, which leaves the document empty; so does a document that is not well formed.
void LoadFrom(IXMLDOMDocument2 *document, const char *path) {
    ComRef<IStream> file;
    if (path == nullptr || FAILED(OpenFileStream(path, kFileStreamRead, file.Receive())))
        return;
    STATSTG status;
    if (FAILED(file->Stat(&status, STATFLAG_NONAME)) || status.cbSize.QuadPart > kMaxSourceBytes)
        return;
    std::string bytes;
    try {
        bytes.resize(static_cast<size_t>(status.cbSize.QuadPart));
    } catch (const std::bad_alloc &) {
        return;
    }
    ULONG got = 0;
    if (!bytes.empty() && (FAILED(file->Read(&bytes[0], static_cast<ULONG>(bytes.size()), &got)) ||
                           got != bytes.size()))
        return;
    if (HasDocumentType(bytes))
        return;
    ComRef<IStream> source;
    if (FAILED(CreateMemoryStreamOn(bytes.data(), static_cast<uint32>(bytes.size()),
                                    source.Receive())))
        return;
    VARIANT from;
    VariantInit(&from);
    from.vt = VT_UNKNOWN;
    from.punkVal = source.Get();
    VARIANT_BOOL loaded = VARIANT_FALSE;
    document->load(from, &loaded);
}

} // namespace

std::unique_ptr<XmlNode> LoadXmlDocument(const char *path) {
    ComRef<IXMLDOMDocument2> document;
    if (FAILED(CoCreateInstance(kDomDocument30, nullptr, CLSCTX_ALL, kXmlDomDocument2,
                                reinterpret_cast<void **>(document.Receive()))) ||
        document.Get() == nullptr)
        return nullptr;
    if (FAILED(document->put_async(VARIANT_FALSE)) ||
        FAILED(document->put_validateOnParse(VARIANT_FALSE)) ||
        FAILED(document->put_preserveWhiteSpace(VARIANT_FALSE)) ||
        FAILED(document->put_resolveExternals(VARIANT_FALSE)))
        return nullptr;
    LoadFrom(document.Get(), path);
    ComRef<IXMLDOMNode> root;
    if (FAILED(document->QueryInterface(kXmlDomNode, reinterpret_cast<void **>(root.Receive()))))
        return nullptr;
    std::unique_ptr<XmlNode> node(new (std::nothrow) DomNode(root.Get()));
    if (node != nullptr)
        root.Detach();
    return node;
}

} // namespace platform
