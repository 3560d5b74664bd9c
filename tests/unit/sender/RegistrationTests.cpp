// Registration round trip in the registry of the running system: register from the build folder, read every
// key back, create the class through COM, unregister, and put back a registration that was there before.

#include "KestrowDll.h"
#include "Unique.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using common::ComApartment;
using common::ComPtr;
using common::UniqueRegKey;
using kestrow::testing::KestrowDll;

namespace
{

std::wstring GuidText(REFGUID guid)
{
    wchar_t text[40] = {};
    ::StringFromGUID2(guid, text, 40);
    return text;
}

bool KeyExists(const std::wstring& key)
{
    common::UniqueRegKey handle;
    return ::RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, handle.put()) == ERROR_SUCCESS;
}

// A string value under HKEY_CLASSES_ROOT; nothing when the key or the value is missing.
std::optional<std::wstring> ReadValue(const std::wstring& key, const wchar_t* valueName = nullptr)
{
    common::UniqueRegKey handle;
    if (::RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, handle.put()) != ERROR_SUCCESS)
        return std::nullopt;
    wchar_t data[1024] = {};
    DWORD size = sizeof data - sizeof(wchar_t);
    DWORD type = 0;
    if (::RegQueryValueExW(handle.get(), valueName, nullptr, &type, reinterpret_cast<BYTE*>(data), &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ)
        return std::nullopt;
    return std::wstring(data);
}

bool SamePath(const std::optional<std::wstring>& a, const std::wstring& b)
{
    return a && ::CompareStringOrdinal(a->c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

const std::wstring kClassKey = L"CLSID\\" + GuidText(CLSID_Class1);
const std::wstring kTypeLibKey = L"TypeLib\\" + GuidText(LIBID_Talbrook);
const std::wstring kInterfaceKey = L"Interface\\" + GuidText(IID__Class1);

} // namespace

// Keeps the class's registration as it was before the test and puts it back afterwards, so that a registered
// copy of the library (a ready-to-run folder) keeps working once the round trip has unregistered.
class Registration : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(com.result()));
        ASSERT_TRUE(dll.Load());
        previous = ReadValue(kClassKey + L"\\InprocServer32");
    }

    void TearDown() override
    {
        if (!previous)
            return;
        KestrowDll earlier;
        if (earlier.Load(*previous))
            earlier.registerServer();
    }

    void ExpectRegistered()
    {
        EXPECT_EQ(L"Class1", ReadValue(kClassKey).value_or(L"-"));
        EXPECT_TRUE(SamePath(ReadValue(kClassKey + L"\\InprocServer32"), dll.path));
        EXPECT_EQ(L"Apartment", ReadValue(kClassKey + L"\\InprocServer32", L"ThreadingModel").value_or(L"-"));
        EXPECT_EQ(L"Talbrook.Class1", ReadValue(kClassKey + L"\\ProgID").value_or(L"-"));
        EXPECT_EQ(L"Talbrook.Class1", ReadValue(kClassKey + L"\\VersionIndependentProgID").value_or(L"-"));
        EXPECT_EQ(GuidText(LIBID_Talbrook), ReadValue(kClassKey + L"\\TypeLib").value_or(L"-"));
        EXPECT_EQ(GuidText(CLSID_Class1), ReadValue(L"Talbrook.Class1\\CLSID").value_or(L"-"));
        EXPECT_TRUE(SamePath(ReadValue(kTypeLibKey + L"\\8.0\\0\\win32"), dll.path));
        // No library flag is declared; the system may note that the library has a file
        // (LIBFLAG_FHASDISKIMAGE).
        const std::wstring flags = ReadValue(kTypeLibKey + L"\\8.0\\FLAGS").value_or(L"-");
        EXPECT_TRUE(flags == L"0" || flags == L"8") << std::string(flags.begin(), flags.end());
        EXPECT_TRUE(KeyExists(kInterfaceKey));

        CLSID clsid{};
        EXPECT_EQ(S_OK, ::CLSIDFromProgID(L"Talbrook.Class1", &clsid));
        EXPECT_TRUE(IsEqualGUID(CLSID_Class1, clsid));
        common::ComPtr<_Class1> sender;
        EXPECT_EQ(S_OK, ::CoCreateInstance(CLSID_Class1, nullptr, CLSCTX_INPROC_SERVER, IID__Class1,
                                           sender.put_void()));
        common::ComPtr<ITypeLib> library;
        EXPECT_EQ(S_OK, ::LoadRegTypeLib(LIBID_Talbrook, 8, 0, 0, library.put()));
    }

    common::ComApartment com{COINIT_APARTMENTTHREADED};
    KestrowDll dll;
    std::optional<std::wstring> previous;
};

TEST_F(Registration, RoundTripWritesEveryKeyAndRemovesItAgain)
{
    ASSERT_EQ(S_OK, dll.registerServer());
    ExpectRegistered();

    // Registering again is harmless.
    ASSERT_EQ(S_OK, dll.registerServer());
    ExpectRegistered();

    ASSERT_EQ(S_OK, dll.unregisterServer());
    EXPECT_FALSE(KeyExists(kClassKey));
    EXPECT_FALSE(KeyExists(L"Talbrook.Class1"));
    EXPECT_FALSE(KeyExists(kTypeLibKey + L"\\8.0"));
    EXPECT_FALSE(KeyExists(kInterfaceKey));
    CLSID clsid{};
    EXPECT_TRUE(FAILED(::CLSIDFromProgID(L"Talbrook.Class1", &clsid)));
    common::ComPtr<_Class1> sender;
    EXPECT_EQ(REGDB_E_CLASSNOTREG, ::CoCreateInstance(CLSID_Class1, nullptr, CLSCTX_INPROC_SERVER,
                                                      IID__Class1, sender.put_void()));

    // What is gone already counts as removed.
    EXPECT_EQ(S_OK, dll.unregisterServer());
}
