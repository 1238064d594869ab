// The built module loaded as a host loads it: what it exports, registration with its own
// path, and filter objects created through its class factory keeping it loaded.
#include "filter/HostInterfaces.h"
#include "platform/TempHives.h"
#include "server/Identifiers.h"
#include "server/RegistryDump.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <set>

namespace {

// Loads the shared object once for the whole suite and reaches its functions through dlsym, so the
// tests use only what the module really exports. The export list is read from the ELF tables of
// the file, because dlsym can confirm a name but cannot list unexpected ones. The registration
// test compares the registry with the resolved path of the file. The handle and the module's
// counts are shared between tests, so the lifetime test has to give back each reference and lock
// it takes.
typedef HRESULT (*GetClassObjectFunction)(REFCLSID, REFIID, void **);
typedef HRESULT (*ServerFunction)();

// Given a null buffer, realpath allocates the result, which is why it is freed here; freeing null
// after a failure does nothing. A path that cannot be resolved gives an empty string.
std::string ModulePath() {
    char *resolved = realpath(SLEEVIO_FILTER_MODULE, nullptr);
    std::string path = resolved != nullptr ? resolved : "";
    std::free(resolved);
    return path;
}

// The names of the symbols a 64-bit ELF shared object defines for others to link to.
std::set<std::string> DynamicSymbols(const std::string &path) {
    const std::string image = TempHives::ReadText(path);
    std::set<std::string> names;
    Elf64_Ehdr header;
    // A file that is too short or of another kind gives an empty set, which then fails the
    // comparison with the expected names.
    if (image.size() < sizeof header)
        return names;
    // Headers and symbols are copied out instead of read in place, since the bytes of a string
    // need not be aligned for these structures.
    std::memcpy(&header, image.data(), sizeof header);
    // The section table must lie inside the file before it is copied. With 30 sections of 64 bytes
    // at offset 1000, the image needs at least 2920 bytes.
    if (header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_shoff + header.e_shnum * sizeof(Elf64_Shdr) > image.size())
        return names;
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    std::memcpy(sections.data(), image.data() + header.e_shoff,
                header.e_shnum * sizeof(Elf64_Shdr));
    for (const Elf64_Shdr &section : sections) {
        // For a dynamic symbol section, sh_link is the index of the string table that holds its
        // names, so it has to be a valid index before it is used below.
        if (section.sh_type != SHT_DYNSYM || section.sh_link >= sections.size())
            continue;
        const Elf64_Shdr &strings = sections[section.sh_link];
        for (size_t at = section.sh_offset;
             at + sizeof(Elf64_Sym) <= section.sh_offset + section.sh_size;
             at += sizeof(Elf64_Sym)) {
            Elf64_Sym symbol;
            std::memcpy(&symbol, image.data() + at, sizeof symbol);
            // An undefined symbol is one the module imports, and a local one cannot be linked to;
            // neither is an export.
            if (symbol.st_shndx != SHN_UNDEF && ELF64_ST_BIND(symbol.st_info) != STB_LOCAL &&
                symbol.st_name < strings.sh_size)
                names.insert(image.data() + strings.sh_offset + symbol.st_name);
        }
    }
    return names;
}

class FilterModule : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // RTLD_NOW resolves every function at load time, so a missing dependency shows up here and
        // not in the middle of a test. RTLD_LOCAL keeps the module's symbols out of the lookups of
        // libraries loaded later.
        s_pHandle = dlopen(SLEEVIO_FILTER_MODULE, RTLD_NOW | RTLD_LOCAL);
    }
    static void TearDownTestSuite() {
        if (s_pHandle != nullptr)
            dlclose(s_pHandle);
    }
    void SetUp() override {
        ASSERT_NE(s_pHandle, nullptr) << dlerror();
        ASSERT_TRUE(m_hives.IsReady());
    }

    // The cast is unchecked: the caller must name the exact C signature, and an unknown name gives
    // a null pointer that must not be called.
    template <typename Function> static Function Symbol(const char *name) {
        return reinterpret_cast<Function>(dlsym(s_pHandle, name));
    }

    static void *s_pHandle;
    TempHives m_hives;
};

void *FilterModule::s_pHandle = nullptr;

TEST_F(FilterModule, ExportsTheComEntryPointsAndTheFixedPointFunctionsOnly) {
    const std::set<std::string> expected = {
        "DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer", "DllUnregisterServer",
        "Fixed16Mul",      "Fixed16Div",        "InternalDiv32by32", "Fixed16ToDouble",
        "DoubleToFixed16", "Fixed16Sin",        "Fixed16Cos",        "MatrixCalc",
        "LongMulFixed16",  "LongDivFixed16",    "MPtoPixel",         "MPtoOS256"};
    // The sets are compared whole, so an extra export fails the test just as a missing one does.
    EXPECT_EQ(DynamicSymbols(SLEEVIO_FILTER_MODULE), expected);
    for (const std::string &name : expected)
        EXPECT_NE(dlsym(s_pHandle, name.c_str()), nullptr) << name;
    EXPECT_EQ(ModulePath().substr(ModulePath().rfind('/') + 1), "SleevioFilter.so");

    // The exports are the real functions, with their C signatures.
    EXPECT_EQ(Symbol<int32 (*)(int32, int32)>("Fixed16Mul")(0x18000, 0x28000), 0x3C000);
    // In 16.16 fixed point, 1.5 is 1.5 * 65536 = 98304. The next line goes the other way: -0x8000
    // is -32768, and -32768 / 65536 = -0.5.
    EXPECT_EQ(Symbol<int32 (*)(double)>("DoubleToFixed16")(1.5), 98304);
    EXPECT_EQ(Symbol<double (*)(int32)>("Fixed16ToDouble")(-0x8000), -0.5);
    // 0x8000 is one half, so the exact sum is 1.5 + 2 = 3.5; the expected 4 shows that the
    // fraction is not simply cut off.
    EXPECT_EQ(Symbol<int32 (*)(int32, int32, int32, int32)>("MatrixCalc")(0x8000, 3, 0x8000, 4), 4);
}

TEST_F(FilterModule, RegistersAndUnregistersItselfWithItsOwnPath) {
    for (bool blocked : {false, true}) {
        TempHives hives;
        if (blocked)
            hives.BlockMachineHive();
        // With the machine hive blocked, the same entry point is expected to register below the
        // current user instead.
        const platform::RegistryRoot root =
            blocked ? platform::RegistryRoot::CurrentUser : platform::RegistryRoot::LocalMachine;
        const char *classes = blocked ? "Software\\Classes" : "SOFTWARE\\Classes";
        EXPECT_EQ(Symbol<ServerFunction>("DllRegisterServer")(), S_OK);
        EXPECT_EQ(DumpKey(root, classes), ExpectedRegistration(ModulePath())) << blocked;
        EXPECT_EQ(Symbol<ServerFunction>("DllUnregisterServer")(), S_OK);
        // The CLSID key outlives unregistration, as other classes share it; everything else the
        // module wrote is gone.
        EXPECT_EQ(DumpKey(root, classes), std::vector<std::string>{"CLSID"}) << blocked;
    }
}

TEST_F(FilterModule, StaysLoadedWhileAFilterOrItsClassFactoryIsHeld) {
    const auto getClassObject = Symbol<GetClassObjectFunction>("DllGetClassObject");
    const auto canUnloadNow = Symbol<ServerFunction>("DllCanUnloadNow");
    // Nothing may be held at the start, or the later answers would say nothing about the objects
    // made here.
    ASSERT_EQ(canUnloadNow(), S_OK);
    void *pv = &pv;
    EXPECT_EQ(getClassObject(IID_IKPFilter, IID_IClassFactory, &pv), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(pv, nullptr);

    ASSERT_EQ(getClassObject(CLSID_Filter, IID_IClassFactory, &pv), S_OK);
    IClassFactory *factory = static_cast<IClassFactory *>(pv);
    // The factory serves as outer object only because some IUnknown is needed. Asking for another
    // interface than IUnknown while aggregating is refused.
    EXPECT_EQ(factory->CreateInstance(factory, IID_IKPFilter, &pv), CLASS_E_NOAGGREGATION);
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IKPFilter, &pv), S_OK);
    IKPFilter *filter = static_cast<IKPFilter *>(pv);
    // From here on the filter alone keeps the module loaded.
    factory->Release();
    EXPECT_EQ(canUnloadNow(), S_FALSE);
    EXPECT_EQ(filter->PrepareExport(nullptr, nullptr), E_NOTIMPL);
    ASSERT_EQ(filter->QueryInterface(IID_ISupportErrorInfo, &pv), S_OK);
    static_cast<IUnknown *>(pv)->Release();
    filter->Release();
    EXPECT_EQ(canUnloadNow(), S_OK);

    ASSERT_EQ(getClassObject(CLSID_Filter, IID_IClassFactory, &pv), S_OK);
    factory = static_cast<IClassFactory *>(pv);
    EXPECT_EQ(canUnloadNow(), S_FALSE);
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    factory->Release();
    EXPECT_EQ(canUnloadNow(), S_FALSE);
    // The server lock outlived the factory reference, so a factory has to be fetched again to undo
    // it.
    ASSERT_EQ(getClassObject(CLSID_Filter, IID_IClassFactory, &pv), S_OK);
    factory = static_cast<IClassFactory *>(pv);
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    factory->Release();
    EXPECT_EQ(canUnloadNow(), S_OK);
}

} // namespace
