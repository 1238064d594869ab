// A small Windows host for the registered filter, run by scripts/wine-tests.sh:
//   filter_host check PROJECT.toc OUT.nel   creates the filter through COM by its class id,
//       checks its interfaces, the module's lifetime, type library and version resource, and
//       imports the project into a memory stream whose bytes it writes to OUT.nel;
//   filter_host import PROJECT.toc OUT.nel   only the import;
//   filter_host register-as-user DLL / unregister-as-user DLL   (un)registers the module in a
//       process whose classes root cannot be written, as for a user who may not write the
//       machine-wide classes.
// Each check prints one line; the last line counts them.
#include "ModuleVersion.h"
#include "filter/FilterIds.h"
#include "filter/HostInterfaces.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Exercises a registered COM filter from the outside and turns each expectation into a printed
// line and a count. main picks one of the commands; check and import run inside a COM apartment,
// while the two registration commands load the DLL directly and call one entry point. All paths
// report through Check, which feeds the two counters below, and end in Summary, which derives the
// exit code from them. Interface pointers and BSTRs live in scoped holders, and the order in which
// those scopes end matters, because the module's lifetime is itself checked.
int g_nPassed = 0;
int g_nFailed = 0;

// A failure is only recorded, so a caller that cannot go on must return by itself. The detail
// appears on failure alone, as eight hex digits: E_NOTIMPL prints as 0x80004001, and a check
// without a code prints 0x00000000.
void Check(bool passed, const char *what, long detail = 0) {
    if (passed) {
        ++g_nPassed;
        std::printf("ok   %s\n", what);
    } else {
        ++g_nFailed;
        std::printf("FAIL %s (0x%08lx)\n", what, static_cast<unsigned long>(detail));
    }
}

// Gives 0 when nothing failed and 1 otherwise; main keeps 2 for wrong usage or a COM start that
// fails. Early exits return through here too, so the closing count is printed even after an
// aborted run.
int Summary() {
    std::printf("%d passed, %d failed\n", g_nPassed, g_nFailed);
    return g_nFailed == 0 ? 0 : 1;
}

// An interface pointer released at the end of its scope.
template <typename Interface> class Ref {
public:
    Ref() = default;
    // A copy would hold the same pointer without an AddRef, and the two destructors would then
    // release one reference twice.
    Ref(const Ref &) = delete;
    Ref &operator=(const Ref &) = delete;
    ~Ref() { Reset(); }
    Interface *operator->() const { return m_pObject; }
    Interface *Get() const { return m_pObject; }
    // Gives up the held reference first, so a Ref can be filled again without leaking. The pointer
    // is null when the callee gets its address, so a callee that fails without writing leaves
    // Get() null. Functions with a typed out parameter need the result cast back to their own
    // pointer type.
    void **Receive() {
        Reset();
        return reinterpret_cast<void **>(&m_pObject);
    }
    // Clearing the pointer makes a second call harmless, which matters when a Ref is reset by hand
    // and its destructor runs later.
    void Reset() {
        if (m_pObject != nullptr)
            m_pObject->Release();
        m_pObject = nullptr;
    }

private:
    Interface *m_pObject = nullptr;
};

class Bstr {
public:
    explicit Bstr(const char *text) {
        // With a length of -1 the count includes the terminating null: "Out.toc" gives 8 units.
        // SysAllocStringLen adds a terminator of its own, so 7 are requested and the conversion
        // below can still write all 8. A failed conversion gives 0 and leads to an empty BSTR.
        const int units = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
        m_bsText = SysAllocStringLen(nullptr, units > 0 ? units - 1 : 0);
        if (m_bsText != nullptr && units > 0)
            MultiByteToWideChar(CP_ACP, 0, text, -1, m_bsText, units);
    }
    Bstr(const Bstr &) = delete;
    Bstr &operator=(const Bstr &) = delete;
    ~Bstr() { SysFreeString(m_bsText); }
    BSTR Get() const { return m_bsText; }

private:
    BSTR m_bsText;
};

// A null BSTR counts as different, even from an empty text, so an output that was never filled
// fails the check and is not dereferenced.
bool SameText(BSTR text, const wchar_t *expected) {
    return text != nullptr && std::wcscmp(text, expected) == 0;
}

// Fits the module exports called here, DllCanUnloadNow, DllRegisterServer and DllUnregisterServer,
// which take no arguments and return an HRESULT.
typedef HRESULT(STDAPICALLTYPE *EntryPoint)();

// The interfaces of the object and what the export operations answer.
void CheckInterfaces(IUnknown *object) {
    // The references taken in this function end with it; one left over would keep the filter alive
    // and spoil the later unload check in RunChecks.
    Ref<IKPFilter> filter;
    HRESULT hr = object->QueryInterface(IID_IKPFilter, filter.Receive());
    Check(hr == S_OK && filter.Get() != nullptr, "QueryInterface(IKPFilter)", hr);
    Ref<ISupportErrorInfo> errorInfo;
    hr = object->QueryInterface(IID_ISupportErrorInfo, errorInfo.Receive());
    Check(hr == S_OK && errorInfo.Get() != nullptr, "QueryInterface(ISupportErrorInfo)", hr);
    // IUnknown is enough to hold whatever might come back, since each COM interface starts with
    // its methods and Release would work.
    Ref<IUnknown> other;
    hr = object->QueryInterface(IID_IStream, other.Receive());
    Check(hr == E_NOINTERFACE && other.Get() == nullptr, "QueryInterface(IStream) refused", hr);
    // The calls below go through both pointers. The failure has been counted already, so leaving
    // early hides nothing.
    if (filter.Get() == nullptr || errorInfo.Get() == nullptr)
        return;
    hr = errorInfo->InterfaceSupportsErrorInfo(IID_IKPFilter);
    Check(hr == S_OK, "InterfaceSupportsErrorInfo(IKPFilter) is S_OK", hr);
    hr = errorInfo->InterfaceSupportsErrorInfo(IID_IUnknown);
    Check(hr == S_FALSE, "InterfaceSupportsErrorInfo(IUnknown) is S_FALSE", hr);

    Bstr name("C:\\Projects\\Out.toc");
    // A marker that is neither null nor a real BSTR: any write to it shows, even one that stores
    // null. It must not be passed to SysFreeString.
    BSTR config = reinterpret_cast<BSTR>(1);
    hr = filter->PrepareExport(name.Get(), &config);
    Check(hr == E_NOTIMPL && config == reinterpret_cast<BSTR>(1),
          "PrepareExport is E_NOTIMPL and leaves the BSTR", hr);
    hr = filter->DoExport(name.Get(), nullptr, nullptr);
    Check(hr == E_NOTIMPL, "DoExport is E_NOTIMPL", hr);
}

// The expected scores depend on the end of the name and on its case: ".toc" gives 10, ".TOC" and
// ".toc.bak" give 0. The project from the command line is the first case, so it must end in a
// lower-case ".toc" as well.
void CheckCompatibility(IKPFilter *filter, const char *project) {
    const struct {
        const char *name;
        LONG score;
    } cases[] = {{project, 10},
                 {"C:\\Projects\\Missing.toc", 10},
                 {"C:\\Projects\\A.TOC", 0},
                 {"C:\\Projects\\A.toc.bak", 0}};
    for (const auto &c : cases) {
        Bstr name(c.name);
        // Starts at a value no case expects, so a call that returns S_OK without storing a score
        // also fails the cases that expect 0.
        LONG score = -1;
        const HRESULT hr = filter->HowCompatible(name.Get(), &score);
        const std::string what = std::string("HowCompatible(") + c.name + ") is " +
                                 std::to_string(static_cast<long>(c.score));
        Check(hr == S_OK && score == c.score, what.c_str(), hr);
    }
    Bstr name(project);
    const HRESULT hr = filter->HowCompatible(name.Get(), nullptr);
    Check(hr == E_POINTER, "HowCompatible with no score pointer is E_POINTER", hr);
}

bool WriteFileBytes(const char *path, const void *bytes, SIZE_T size) {
    FILE *file = std::fopen(path, "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(bytes, 1, size, file) == size;
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // too, because buffered bytes may reach the disk only then.
    return std::fclose(file) == 0 && written;
}

void ImportProject(IKPFilter *filter, const char *project, const char *output) {
    Ref<IStream> stream;
    // TRUE ties the memory block to the stream: it is freed with the last stream reference. The
    // handle fetched below must therefore not be freed here, and the stream must outlive every use
    // of the bytes.
    HRESULT hr =
        CreateStreamOnHGlobal(nullptr, TRUE, reinterpret_cast<IStream **>(stream.Receive()));
    Check(hr == S_OK, "CreateStreamOnHGlobal", hr);
    if (FAILED(hr))
        return;
    Bstr name(project);
    hr = filter->DoImport(name.Get(), stream.Get(), nullptr);
    // A failed import is counted but does not end the function, so the bytes that did reach the
    // stream are still written out.
    Check(hr == S_OK, "DoImport into the memory stream", hr);
    // The length is taken from the stream, because the memory block behind it can be larger than
    // the data written. STATFLAG_NONAME leaves out the name, which the caller would otherwise have
    // to free.
    STATSTG status = {};
    HGLOBAL memory = nullptr;
    if (FAILED(stream->Stat(&status, STATFLAG_NONAME)) ||
        FAILED(GetHGlobalFromStream(stream.Get(), &memory)))
        return;
    const void *bytes = GlobalLock(memory);
    const SIZE_T size = static_cast<SIZE_T>(status.cbSize.QuadPart);
    Check(bytes != nullptr && WriteFileBytes(output, bytes, size), "output written");
    if (bytes != nullptr)
        GlobalUnlock(memory);
}

// The embedded type library: library, coclass and the host interfaces as the host sees them.
void CheckTypeLibrary(const wchar_t *module) {
    Ref<ITypeLib> library;
    // REGKIND_NONE loads the library without registering it, so the check leaves the registry as
    // it was.
    HRESULT hr =
        LoadTypeLibEx(module, REGKIND_NONE, reinterpret_cast<ITypeLib **>(library.Receive()));
    Check(hr == S_OK, "type library 1 loads from the module", hr);
    if (FAILED(hr))
        return;
    BSTR name = nullptr;
    BSTR help = nullptr;
    // Index -1 asks for the documentation of the library itself, not of one of its types.
    hr = library->GetDocumentation(-1, &name, &help, nullptr, nullptr);
    Check(hr == S_OK && SameText(name, L"SLEEVIOFILTERLib") &&
              SameText(help, L"SleevioFilter 1.0 Type Library"),
          "library SLEEVIOFILTERLib, \"SleevioFilter 1.0 Type Library\"", hr);
    SysFreeString(name);
    SysFreeString(help);
    TLIBATTR *attributes = nullptr;
    if (SUCCEEDED(library->GetLibAttr(&attributes))) {
        const GUID libid = {
            0xF6496822, 0xDB71, 0x49AD, {0xA7, 0x2F, 0x85, 0xBA, 0xED, 0x7F, 0x67, 0xAA}};
        Check(IsEqualGUID(attributes->guid, libid) && attributes->wMajorVerNum == 1 &&
                  attributes->wMinorVerNum == 0,
              "library identifier and version 1.0");
        // The attribute block belongs to the library and goes back through it, not through a
        // general free function, and only after the last read of its fields.
        library->ReleaseTLibAttr(attributes);
    }

    Ref<ITypeInfo> coclass;
    hr =
        library->GetTypeInfoOfGuid(CLSID_Filter, reinterpret_cast<ITypeInfo **>(coclass.Receive()));
    if (SUCCEEDED(hr))
        hr = coclass->GetDocumentation(MEMBERID_NIL, &name, &help, nullptr, nullptr);
    Check(hr == S_OK && SameText(name, L"Filter") && SameText(help, L"Filter Class"),
          "coclass Filter, \"Filter Class\"", hr);
    SysFreeString(name);
    SysFreeString(help);

    // Each method: name, help text, parameter names and the direction flags of each.
    const struct {
        // The rows of one interface must stand together and in the order of its methods, since the
        // loop below derives the function index from their position.
        const IID *iid;
        // Set only in the first row of an interface, so its own help text is compared once; null
        // skips that step.
        const wchar_t *interfaceHelp;
        // Entry 0 is the method and the rest are its parameters, so names[i] belongs to flags[i -
        // 1]. The sizes allow for three parameters at most.
        const wchar_t *names[4];
        USHORT flags[3];
    } methods[] = {
        {&IID_IKPFilter,
         L"IKPFilter Interface",
         {L"HowCompatible", L"bsImportName", L"pScore"},
         {PARAMFLAG_FIN, PARAMFLAG_FOUT | PARAMFLAG_FRETVAL}},
        {&IID_IKPFilter,
         nullptr,
         {L"DoImport", L"bsImportName", L"pNelStream", L"pCallback"},
         {PARAMFLAG_FIN, PARAMFLAG_FIN, PARAMFLAG_FIN}},
        {&IID_IKPFilter,
         nullptr,
         {L"PrepareExport", L"bsExportName", L"pbsConfigXML"},
         {PARAMFLAG_FIN, PARAMFLAG_FOUT | PARAMFLAG_FRETVAL}},
        {&IID_IKPFilter,
         nullptr,
         {L"DoExport", L"bsExportName", L"pNelStream", L"pCallback"},
         {PARAMFLAG_FIN, PARAMFLAG_FIN, PARAMFLAG_FIN}},
        {&IID_IKPFCallback,
         L"IKPFCallback Interface",
         {L"Progress", L"lProgress"},
         {PARAMFLAG_FIN}},
    };
    UINT index = 0;
    const IID *current = nullptr;
    for (const auto &m : methods) {
        // Counts up while the interface stays the same and restarts at 0 when it changes: the four
        // IKPFilter rows get 0 to 3, and the IKPFCallback row gets 0 again.
        index = m.iid == current ? index + 1 : 0;
        current = m.iid;
        Ref<ITypeInfo> info;
        FUNCDESC *function = nullptr;
        bool passed = SUCCEEDED(library->GetTypeInfoOfGuid(
                          *m.iid, reinterpret_cast<ITypeInfo **>(info.Receive()))) &&
                      SUCCEEDED(info->GetFuncDesc(index, &function));
        if (passed && m.interfaceHelp != nullptr) {
            passed =
                SUCCEEDED(info->GetDocumentation(MEMBERID_NIL, nullptr, &help, nullptr, nullptr)) &&
                SameText(help, m.interfaceHelp);
            SysFreeString(help);
        }
        if (passed) {
            BSTR names[4] = {};
            UINT count = 0;
            // GetNames puts the method's name before those of its parameters, hence cParams + 1:
            // DoImport has three parameters and must yield four names.
            passed = SUCCEEDED(info->GetNames(function->memid, names, 4, &count)) &&
                     SUCCEEDED(info->GetDocumentation(function->memid, nullptr, &help, nullptr,
                                                      nullptr)) &&
                     count == static_cast<UINT>(function->cParams + 1) &&
                     SameText(help, (std::wstring(L"method ") + m.names[0]).c_str());
            SysFreeString(help);
            // Runs through all returned names even after a mismatch, because each is a BSTR the
            // caller must free. With passed tested first, the comparisons stop at the first
            // difference while the freeing goes on.
            for (UINT i = 0; i < count; ++i) {
                passed = passed && SameText(names[i], m.names[i]);
                if (i > 0)
                    passed = passed && function->lprgelemdescParam[i - 1].paramdesc.wParamFlags ==
                                           m.flags[i - 1];
                SysFreeString(names[i]);
            }
            info->ReleaseFuncDesc(function);
        }
        char what[96];
        std::snprintf(what, sizeof what, "type library method %ls with its parameters", m.names[0]);
        Check(passed, what);
    }
}

// The version resource: the CMake project version (ModuleVersion.h) and the texts of the module.
const DWORD kVersionHigh = SLEEVIO_VERSION_MAJOR << 16 | SLEEVIO_VERSION_MINOR;
// Packs two version parts into one DWORD, the first in the high word, as the fixed version block
// stores them: patch 3 and tweak 4 give 0x00030004. Each part must fit in 16 bits.
const DWORD kVersionLow = SLEEVIO_VERSION_PATCH << 16 | SLEEVIO_VERSION_TWEAK;

void CheckVersion(const wchar_t *module) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(module, &ignored);
    std::string data(size, '\0');
    // A size of 0 makes passed false here, and the && chains below then skip each query, so the
    // empty buffer is not searched.
    bool passed = size > 0 && GetFileVersionInfoW(module, 0, size, &data[0]);
    // VerQueryValueW returns pointers into data, here and in the loop below. They need no freeing,
    // but data must stay alive and unchanged while they are read.
    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    passed = passed &&
             VerQueryValueW(&data[0], L"\\", reinterpret_cast<void **>(&fixed), &length) &&
             fixed->dwFileVersionMS == kVersionHigh && fixed->dwFileVersionLS == kVersionLow &&
             fixed->dwProductVersionMS == kVersionHigh && fixed->dwProductVersionLS == kVersionLow;
    const struct {
        const wchar_t *field;
        const wchar_t *text;
    } texts[] = {{L"FileDescription", L"SleevioFilter Module"},
                 {L"FileVersion", L"" SLEEVIO_VERSION_TEXT},
                 {L"InternalName", L"SleevioFilter"},
                 {L"OriginalFilename", L"SleevioFilter.DLL"},
                 {L"ProductName", L"SleevioFilter Module"},
                 {L"ProductVersion", L"" SLEEVIO_VERSION_TEXT}};
    for (const auto &t : texts) {
        wchar_t *value = nullptr;
        // The eight hex digits select the string table by language and code page; texts stored
        // under another table would not be found.
        const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + t.field;
        passed =
            passed &&
            VerQueryValueW(&data[0], path.c_str(), reinterpret_cast<void **>(&value), &length) &&
            std::wcscmp(value, t.text) == 0;
    }
    Check(passed, "version resource " SLEEVIO_VERSION_TEXT ", \"SleevioFilter Module\"");
}

int RunChecks(const char *project, const char *output) {
    Ref<IUnknown> object;
    HRESULT hr = CoCreateInstance(CLSID_Filter, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                  object.Receive());
    Check(hr == S_OK, "CoCreateInstance(CLSID Filter) after registration", hr);
    if (FAILED(hr))
        return Summary();
    // Takes no reference on the module. The handle and the function pointer below stay valid
    // because COM keeps the server loaded until main calls CoUninitialize, after this function has
    // returned.
    const HMODULE module = GetModuleHandleA("SleevioFilter.DLL");
    Check(module != nullptr, "the module is loaded as SleevioFilter.DLL");
    if (module == nullptr)
        return Summary();
    const EntryPoint canUnloadNow = reinterpret_cast<EntryPoint>(
        reinterpret_cast<void *>(GetProcAddress(module, "DllCanUnloadNow")));
    Check(canUnloadNow != nullptr && canUnloadNow() == S_FALSE,
          "DllCanUnloadNow is S_FALSE while the filter lives");

    CheckInterfaces(object.Get());
    {
        // The inner scope releases this reference before the second unload check. A failed query
        // needs no message, as CheckInterfaces has already counted the same one.
        Ref<IKPFilter> filter;
        if (SUCCEEDED(object->QueryInterface(IID_IKPFilter, filter.Receive()))) {
            CheckCompatibility(filter.Get(), project);
            ImportProject(filter.Get(), project, output);
        }
    }
    // Drops the last reference held here, so it must come before the S_OK check; the destructor
    // would act too late.
    object.Reset();
    Check(canUnloadNow != nullptr && canUnloadNow() == S_OK,
          "DllCanUnloadNow is S_OK once the filter is released");

    wchar_t path[MAX_PATH + 1];
    const DWORD length = GetModuleFileNameW(module, path, MAX_PATH + 1);
    // A path that does not fit is cut and reported as the full buffer size, MAX_PATH + 1, so this
    // bound rejects it.
    if (length > 0 && length <= MAX_PATH) {
        CheckTypeLibrary(path);
        CheckVersion(path);
    }
    return Summary();
}

int RunImport(const char *project, const char *output) {
    Ref<IKPFilter> filter;
    const HRESULT hr = CoCreateInstance(CLSID_Filter, nullptr, CLSCTX_INPROC_SERVER, IID_IKPFilter,
                                        filter.Receive());
    Check(hr == S_OK, "CoCreateInstance(CLSID Filter)", hr);
    if (SUCCEEDED(hr))
        ImportProject(filter.Get(), project, output);
    return Summary();
}

// Calls the module's registration entry point while the classes root of this process cannot
// be written: it is redirected to a key that is read-only for this process and deleted, so
// that creating a key in it fails (Wine checks neither access rights nor ACLs of keys, but it
// does refuse keys in a deleted key). The module must then use the user's own classes, which
// every Windows profile has.
int RunAsUser(const char *dll, const char *entry) {
    static const char kScratch[] = "Software\\SleevioUnwritableClasses";
    HKEY userClasses = nullptr;
    LONG result = RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Classes", 0, nullptr, 0, KEY_READ,
                                  nullptr, &userClasses, nullptr);
    Check(result == ERROR_SUCCESS, "the user's classes exist", result);
    HKEY scratch = nullptr;
    HKEY unwritable = nullptr;
    // The order of these steps matters: the key is opened a second time before it is deleted,
    // since no new handle could be had afterwards, and the open handle then becomes the classes
    // root. Each step runs only if the one before succeeded, so the single check below reports the
    // first error.
    result = RegCreateKeyExA(HKEY_CURRENT_USER, kScratch, 0, nullptr, 0, KEY_READ, nullptr,
                             &scratch, nullptr);
    if (result == ERROR_SUCCESS)
        result = RegOpenKeyExA(HKEY_CURRENT_USER, kScratch, 0, KEY_READ, &unwritable);
    if (result == ERROR_SUCCESS)
        result = RegDeleteKeyA(HKEY_CURRENT_USER, kScratch);
    if (result == ERROR_SUCCESS)
        result = RegOverridePredefKey(HKEY_CLASSES_ROOT, unwritable);
    Check(result == ERROR_SUCCESS, "classes root made unwritable for this process", result);
    HKEY probe = nullptr;
    // Proves that the redirection works before the module runs; otherwise a successful
    // registration would not show that the module had fallen back to the user's classes.
    result = RegCreateKeyExA(HKEY_CLASSES_ROOT, "SleevioProbe", 0, nullptr, 0, KEY_READ | KEY_WRITE,
                             nullptr, &probe, nullptr);
    Check(result != ERROR_SUCCESS, "no key can be created in the classes root", result);
    if (probe != nullptr)
        RegCloseKey(probe);

    const HMODULE module = LoadLibraryA(dll);
    Check(module != nullptr, "module loaded", static_cast<long>(GetLastError()));
    if (module != nullptr) {
        const EntryPoint call =
            reinterpret_cast<EntryPoint>(reinterpret_cast<void *>(GetProcAddress(module, entry)));
        // A missing export becomes E_FAIL and is reported under the entry point's name.
        const HRESULT hr = call != nullptr ? call() : E_FAIL;
        Check(hr == S_OK, entry, hr);
        FreeLibrary(module);
    }
    // A null key ends the redirection, before the handle it relied on is closed below.
    RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
    for (HKEY key : {userClasses, scratch, unwritable}) {
        if (key != nullptr)
            RegCloseKey(key);
    }
    return Summary();
}

} // namespace

int main(int argc, char **argv) {
    const bool check = argc == 4 && std::strcmp(argv[1], "check") == 0;
    if (check || (argc == 4 && std::strcmp(argv[1], "import") == 0)) {
        // S_FALSE, for an apartment already entered on this thread, passes as success and also
        // needs the matching CoUninitialize.
        if (FAILED(CoInitialize(nullptr)))
            return 2;
        // The references are locals of the two functions, so they are gone by the time
        // CoUninitialize runs.
        const int result = check ? RunChecks(argv[2], argv[3]) : RunImport(argv[2], argv[3]);
        CoUninitialize();
        return result;
    }
    if (argc == 3 && std::strcmp(argv[1], "register-as-user") == 0)
        return RunAsUser(argv[2], "DllRegisterServer");
    if (argc == 3 && std::strcmp(argv[1], "unregister-as-user") == 0)
        return RunAsUser(argv[2], "DllUnregisterServer");
    std::fprintf(stderr, "usage: filter_host check|import PROJECT.toc OUT.nel\n"
                         "       filter_host register-as-user|unregister-as-user DLL\n");
    return 2;
}
