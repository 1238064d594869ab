// The identifiers the type library's source (src/server/win32/SleevioFilter.idl) writes as text
// are those of FilterIds.h and Identifiers.h: the IDL cannot take them by name.
#include "server/Identifiers.h"

#include "platform/registry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string IdlText() {
    std::ifstream file(SLEEVIO_SERVER_SOURCE_DIR "/win32/SleevioFilter.idl");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The uuid(...) of the attribute block just before declaration, in braces and upper case;
// empty when there is none.
std::string UuidBefore(const std::string &idl, const std::string &declaration) {
    const size_t at = idl.find(declaration);
    const size_t uuid = at == std::string::npos ? at : idl.rfind("uuid(", at);
    const size_t end = uuid == std::string::npos ? uuid : idl.find(')', uuid);
    if (end == std::string::npos || end > at)
        return std::string();
    std::string text = "{" + idl.substr(uuid + 5, end - uuid - 5) + "}";
    for (char &c : text)
        c = static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
    return text;
}

TEST(Identifiers, TheTypeLibrarySourceNamesEachByItsDefinedIdentifier) {
    const std::string idl = IdlText();
    ASSERT_FALSE(idl.empty());
    const struct {
        const char *declaration;
        GUID guid;
    } cases[] = {
        {"coclass Filter", CLSID_Filter},
        {"interface IKPFilter :", IID_IKPFilter},
        {"interface IKPFCallback :", IID_IKPFCallback},
        {"library SLEEVIOFILTERLib", LIBID_SLEEVIOFILTERLib},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UuidBefore(idl, c.declaration), platform::RegistryGuidText(c.guid))
            << c.declaration;
}

} // namespace
