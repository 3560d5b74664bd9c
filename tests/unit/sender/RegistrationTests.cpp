// Registration in the registry of the running system: round trips for the machine and for the current user
// through the DLL's exports, read back key by key; failed registrations that leave a working one as it was;
// and the undoable registry change under a scratch key of the test's own.

#include "KestrowDll.h"
#include "Registration.h"
#include "RegistryChange.h"
#include "Unique.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

using common::ComApartment;
using common::ComPtr;
using common::UniqueRegKey;
using kestrow::RegistrationRoot;
using kestrow::testing::KestrowDll;

namespace
{

// Gives the braced text form that registry key names use. That form is 38 characters plus a
// terminator, so 40 units hold it and the call cannot run short of room.
std::wstring GuidText(REFGUID guid)
{
    wchar_t text[40] = {};
    ::StringFromGUID2(guid, text, 40);
    return text;
}

// Keeps only the low part of each unit, which is right for ASCII text alone. It serves the
// messages of failed expectations, never a comparison.
std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// Any failure to open the key counts as absence, a refused access as much as a missing key.
bool KeyExists(HKEY base, const std::wstring& key)
{
    UniqueRegKey handle;
    return ::RegOpenKeyExW(base, key.c_str(), 0, KEY_READ, handle.put()) == ERROR_SUCCESS;
}

// HKEY_CLASSES_ROOT merges the user's classes with the machine's, so a key under either root is
// found here. Tests that must tell the roots apart pass a base of their own.
bool KeyExists(const std::wstring& key)
{
    return KeyExists(HKEY_CLASSES_ROOT, key);
}

// A string value; nothing when the key or the value is missing.
std::optional<std::wstring> ReadValue(HKEY base, const std::wstring& key, const wchar_t* valueName = nullptr)
{
    UniqueRegKey handle;
    if (::RegOpenKeyExW(base, key.c_str(), 0, KEY_READ, handle.put()) != ERROR_SUCCESS)
        return std::nullopt;
    wchar_t data[1024] = {};
    // One unit of the zeroed buffer is held back, so a string stored without its terminator still
    // ends. A value longer than the remaining 2046 bytes makes the query fail and reads as
    // nothing.
    DWORD size = sizeof data - sizeof(wchar_t);
    DWORD type = 0;
    if (::RegQueryValueExW(handle.get(), valueName, nullptr, &type, reinterpret_cast<BYTE*>(data), &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ)
        return std::nullopt;
    return std::wstring(data);
}

std::optional<std::wstring> ReadValue(const std::wstring& key, const wchar_t* valueName = nullptr)
{
    return ReadValue(HKEY_CLASSES_ROOT, key, valueName);
}

// Every key and value below a key, as "path|name" -> "type:data" (an empty key as "path" -> "").
using Tree = std::map<std::wstring, std::wstring>;

// Walks depth first, reopening each key from the base by its full path. The label grows alongside
// the path but starts where the caller chooses, so trees read from different roots can compare
// equal. A missing key adds nothing, which leaves the tree of an absent registration empty.
void ReadTree(HKEY base, const std::wstring& path, const std::wstring& label, Tree& tree)
{
    UniqueRegKey key;
    if (::RegOpenKeyExW(base, path.c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS)
        return;
    // The key gets an entry of its own, so a key without values still differs from one that is
    // missing.
    tree[label] = L"";
    for (DWORD i = 0;; ++i)
    {
        wchar_t name[256] = {};
        BYTE data[2048] = {};
        DWORD nameLength = ARRAYSIZE(name);
        DWORD size = sizeof data - sizeof(wchar_t);
        DWORD type = 0;
        if (::RegEnumValueW(key.get(), i, name, &nameLength, nullptr, &type, data, &size) != ERROR_SUCCESS)
            break;
        // The size is in bytes and usually counts the terminator. Trailing nulls are cut, so a
        // string stored with or without one reads the same: "0" stored as 4 bytes gives two units,
        // then "0".
        std::wstring text(reinterpret_cast<const wchar_t*>(data), size / sizeof(wchar_t));
        while (!text.empty() && text.back() == L'\0')
            text.pop_back();
        // A default value has an empty name, so its entry ends in the bar: the default "theirs" of
        // type REG_SZ (1) under \Top\Shared\Theirs becomes "\Top\Shared\Theirs|" -> "1:theirs".
        tree[label + L"|" + name] = std::to_wstring(type) + L":" + text;
    }
    for (DWORD i = 0;; ++i)
    {
        wchar_t name[256] = {};
        // Set anew on each pass, because the call overwrites it with the length of the name it
        // returned.
        DWORD nameLength = ARRAYSIZE(name);
        if (::RegEnumKeyExW(key.get(), i, name, &nameLength, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        ReadTree(base, path + L"\\" + name, label + L"\\" + name, tree);
    }
}

// Compares without regard to case, since the same file may be spelled in different letter case. A
// missing value matches no path.
bool SamePath(const std::optional<std::wstring>& a, const std::wstring& b)
{
    return a && ::CompareStringOrdinal(a->c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// These keys are relative to a classes root: they are used as they stand below HKEY_CLASSES_ROOT,
// and after kClasses below the machine's or the user's root.
const std::wstring kClassKey = L"CLSID\\" + GuidText(CLSID_Class1);
const std::wstring kTypeLibKey = L"TypeLib\\" + GuidText(LIBID_Talbrook);
const std::wstring kInterfaceKey = L"Interface\\" + GuidText(IID__Class1);
const std::wstring kAutomationMarshaller = L"{00020424-0000-0000-C000-000000000046}";
const std::wstring kClasses = L"Software\\Classes";

// Everything of the registration below one root's classes key.
Tree Registered(HKEY base)
{
    Tree tree;
    // Each key is labelled without its root or the classes prefix, which is what lets the
    // machine's tree be compared directly with the user's.
    for (const std::wstring& key : {kClassKey, std::wstring(L"Talbrook.Class1"), kTypeLibKey, kInterfaceKey})
        ReadTree(base, kClasses + L"\\" + key, key, tree);
    return tree;
}

// A copy of the DLL at a path of the given length, made of folders below the test program's own.
class LongPathCopy
{
  public:
    // Adds folders until folder and file name together reach the length. For 339 and a top folder
    // of 60 characters, with 12 for the file part: the first two folders take 100 letters each
    // (161, then 262), the third takes the remaining 64 (327), and 327 + 12 = 339. Creation and
    // copying are not checked here, so a test has to confirm the file before relying on it.
    explicit LongPathCopy(size_t length)
    {
        const std::wstring source = KestrowDll::PathBesideTests();
        m_top = source.substr(0, source.find_last_of(L"\\/") + 1) + L"long-path";
        std::wstring folder = m_top;
        ::CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr);
        const std::wstring file = L"\\Kestrow.dll";
        while (folder.size() + file.size() < length)
        {
            // The 1 is the separator that goes before the new folder's name.
            const size_t room = length - file.size() - folder.size() - 1;
            // At most 100 letters to a folder keeps each name well below the file system's limit
            // of 255, so only the whole path is long.
            folder += L"\\" + std::wstring(room < 100 ? room : 100, L'd');
            m_folders.push_back(folder);
            ::CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr);
        }
        path = folder + file;
        ::CopyFileW(source.c_str(), (L"\\\\?\\" + path).c_str(), FALSE);
    }
    // A second owner would delete the same file and folders again.
    LongPathCopy(const LongPathCopy&) = delete;
    LongPathCopy& operator=(const LongPathCopy&) = delete;
    // Works from the inside out: a directory can be removed only when empty, so the file goes
    // first, then the folders deepest first, and the top folder last.
    ~LongPathCopy()
    {
        ::DeleteFileW((L"\\\\?\\" + path).c_str());
        for (auto it = m_folders.rbegin(); it != m_folders.rend(); ++it)
            ::RemoveDirectoryW((L"\\\\?\\" + *it).c_str());
        ::RemoveDirectoryW((L"\\\\?\\" + m_top).c_str());
    }

    std::wstring path;

  private:
    std::wstring m_top;
    std::vector<std::wstring> m_folders;
};

} // namespace

// Keeps the class's registrations as they were before the test and puts them back afterwards, so that a
// registered copy of the library (a ready-to-run folder) keeps working once a round trip has unregistered.
class Registration : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(com.result()));
        ASSERT_TRUE(dll.Load());
        previous = ReadValue(kClassKey + L"\\InprocServer32");
        previousUser = ReadValue(HKEY_CURRENT_USER, kClasses + L"\\" + kClassKey + L"\\InprocServer32");
        // Read before anything is removed, so that later checks can tell whether uninstalling left
        // the user's classes key present or absent as it was.
        userClassesExisted = KeyExists(HKEY_CURRENT_USER, kClasses);
        // The user's entries hide the machine's in the merged view. They are taken away so that a
        // test starts with no user registration and reads back the machine's keys.
        if (previousUser)
            dll.install(FALSE, L"user");
    }

    void TearDown() override
    {
        dll.install(FALSE, L"user");
        // Checked before the earlier registration is put back, as that would create the classes
        // key again.
        EXPECT_EQ(userClassesExisted, KeyExists(HKEY_CURRENT_USER, kClasses));
        if (previousUser)
        {
            // The earlier copy is loaded from its recorded path and registers itself, so the keys
            // name that file and not the one under test. If it no longer loads, this step is
            // skipped.
            KestrowDll earlier;
            if (earlier.Load(*previousUser))
                earlier.install(TRUE, L"user");
        }
        if (previous)
        {
            KestrowDll earlier;
            if (earlier.Load(*previous))
                earlier.registerServer();
        }
    }

    // Checks the keys through the merged view first, then has COM use them: the ProgID lookup, the
    // creation of an object and the loading of the type library. A missing value shows as "-" in
    // the failure message.
    void ExpectRegistered()
    {
        EXPECT_EQ(L"Class1", ReadValue(kClassKey).value_or(L"-"));
        EXPECT_TRUE(SamePath(ReadValue(kClassKey + L"\\InprocServer32"), dll.path));
        EXPECT_EQ(L"Apartment", ReadValue(kClassKey + L"\\InprocServer32", L"ThreadingModel").value_or(L"-"));
        EXPECT_EQ(L"Talbrook.Class1", ReadValue(kClassKey + L"\\ProgID").value_or(L"-"));
        EXPECT_EQ(L"Talbrook.Class1", ReadValue(kClassKey + L"\\VersionIndependentProgID").value_or(L"-"));
        EXPECT_EQ(GuidText(LIBID_Talbrook), ReadValue(kClassKey + L"\\TypeLib").value_or(L"-"));
        EXPECT_EQ(GuidText(CLSID_Class1), ReadValue(L"Talbrook.Class1\\CLSID").value_or(L"-"));
        // The path is the library's version, the neutral locale 0 and the platform. The
        // LoadRegTypeLib call below asks for the same version and locale.
        EXPECT_TRUE(SamePath(ReadValue(kTypeLibKey + L"\\8.0\\0\\win32"), dll.path));
        EXPECT_EQ(L"0", ReadValue(kTypeLibKey + L"\\8.0\\FLAGS").value_or(L"-"));
        EXPECT_EQ(L"_Class1", ReadValue(kInterfaceKey).value_or(L"-"));
        EXPECT_EQ(kAutomationMarshaller, ReadValue(kInterfaceKey + L"\\ProxyStubClsid32").value_or(L"-"));
        EXPECT_EQ(GuidText(LIBID_Talbrook), ReadValue(kInterfaceKey + L"\\TypeLib").value_or(L"-"));
        EXPECT_EQ(L"8.0", ReadValue(kInterfaceKey + L"\\TypeLib", L"Version").value_or(L"-"));

        CLSID clsid{};
        EXPECT_EQ(S_OK, ::CLSIDFromProgID(L"Talbrook.Class1", &clsid));
        EXPECT_TRUE(IsEqualGUID(CLSID_Class1, clsid));
        ComPtr<_Class1> sender;
        EXPECT_EQ(S_OK, ::CoCreateInstance(CLSID_Class1, nullptr, CLSCTX_INPROC_SERVER, IID__Class1,
                                           sender.put_void()));
        ComPtr<ITypeLib> library;
        EXPECT_EQ(S_OK, ::LoadRegTypeLib(LIBID_Talbrook, 8, 0, 0, library.put()));
        // The interface's registration lets the automation marshaller find its description.
        ComPtr<ITypeInfo> info;
        // A failed expectation does not end the function, so the pointer may still be null here.
        if (library)
        {
            EXPECT_EQ(S_OK, library->GetTypeInfoOfGuid(IID__Class1, info.put()));
        }
    }

    // Declared before the DLL, so COM is initialised first and is uninitialised only after the DLL
    // member is destroyed.
    common::ComApartment com{COINIT_APARTMENTTHREADED};
    KestrowDll dll;
    std::optional<std::wstring> previous;
    std::optional<std::wstring> previousUser;
    bool userClassesExisted = false;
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
    EXPECT_FALSE(KeyExists(kTypeLibKey));
    EXPECT_FALSE(KeyExists(kInterfaceKey));
    CLSID clsid{};
    // The lookup must fail in the merged view, which works as a check because SetUp removed any
    // user registration that could answer instead.
    EXPECT_TRUE(FAILED(::CLSIDFromProgID(L"Talbrook.Class1", &clsid)));
    ComPtr<_Class1> sender;
    EXPECT_EQ(REGDB_E_CLASSNOTREG, ::CoCreateInstance(CLSID_Class1, nullptr, CLSCTX_INPROC_SERVER,
                                                      IID__Class1, sender.put_void()));

    // What is gone already counts as removed.
    EXPECT_EQ(S_OK, dll.unregisterServer());
}

TEST_F(Registration, PerUserKeysAreTheMachineKeysUnderTheUsersRoot)
{
    ASSERT_EQ(S_OK, dll.registerServer());
    const Tree machine = Registered(HKEY_LOCAL_MACHINE);
    // Without this, two empty trees would compare equal below and prove nothing.
    ASSERT_FALSE(machine.empty());
    ASSERT_TRUE(Registered(HKEY_CURRENT_USER).empty());

    ASSERT_EQ(S_OK, dll.install(TRUE, L"user"));
    EXPECT_EQ(machine, Registered(HKEY_CURRENT_USER));
    // Installing for the user must leave the machine's keys alone.
    EXPECT_EQ(machine, Registered(HKEY_LOCAL_MACHINE));

    ASSERT_EQ(S_OK, dll.install(FALSE, L"user"));
    EXPECT_TRUE(Registered(HKEY_CURRENT_USER).empty());
    EXPECT_EQ(userClassesExisted, KeyExists(HKEY_CURRENT_USER, kClasses));
    EXPECT_EQ(machine, Registered(HKEY_LOCAL_MACHINE));
    // A second removal finds nothing and still succeeds.
    EXPECT_EQ(S_OK, dll.install(FALSE, L"user"));
}

TEST_F(Registration, InstallTakesUserOrNothingAsItsCommandLine)
{
    const struct
    {
        const wchar_t* commandLine;
        HRESULT result;
        RegistrationRoot root;
    } cases[] = {
        {L"user", S_OK, RegistrationRoot::User},
        {L"USER", S_OK, RegistrationRoot::User},
        {L"", S_OK, RegistrationRoot::Machine},
        {nullptr, S_OK, RegistrationRoot::Machine},
        {L"users", E_INVALIDARG, RegistrationRoot::Machine},
    };
    for (const auto& c : cases)
    {
        // Starts as Machine, so the User cases show that the function wrote its result, and the
        // refused "users" must not turn it into User.
        RegistrationRoot root = RegistrationRoot::Machine;
        EXPECT_EQ(c.result, kestrow::RootFromInstallCommand(c.commandLine, &root))
            << Narrow(c.commandLine ? c.commandLine : L"(null)");
        EXPECT_EQ(c.root, root) << Narrow(c.commandLine ? c.commandLine : L"(null)");
    }
    const Tree machine = Registered(HKEY_LOCAL_MACHINE);
    // The same refusal through the DLL's export, which must write under neither root.
    EXPECT_EQ(E_INVALIDARG, dll.install(TRUE, L"everyone"));
    EXPECT_TRUE(Registered(HKEY_CURRENT_USER).empty());
    EXPECT_EQ(machine, Registered(HKEY_LOCAL_MACHINE));
}

TEST_F(Registration, AFailedRegistrationLeavesTheWorkingOneAsItWas)
{
    ASSERT_EQ(S_OK, dll.registerServer());
    ASSERT_EQ(S_OK, dll.install(TRUE, L"user"));
    const Tree machine = Registered(HKEY_LOCAL_MACHINE);
    const Tree user = Registered(HKEY_CURRENT_USER);

    // A copy at a path too long for the type-library loader, and a file without a type library.
    LongPathCopy longCopy(339);
    ASSERT_EQ(339u, longCopy.path.size());
    // Shows that the copy really exists, so the failure expected below cannot come from a missing
    // file. At 339 characters the path is beyond MAX_PATH (260).
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW((L"\\\\?\\" + longCopy.path).c_str()));
    wchar_t program[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, program, MAX_PATH);
    for (const std::wstring& path : {longCopy.path, std::wstring(program)})
    {
        // Calls RegisterServer directly, as it takes the path to register, while the exports are
        // called without one. Both roots are tried before the trees are compared.
        for (RegistrationRoot root : {RegistrationRoot::Machine, RegistrationRoot::User})
            EXPECT_TRUE(FAILED(kestrow::RegisterServer(root, path.c_str()))) << Narrow(path);
        EXPECT_EQ(machine, Registered(HKEY_LOCAL_MACHINE)) << Narrow(path);
        EXPECT_EQ(user, Registered(HKEY_CURRENT_USER)) << Narrow(path);
    }
    ExpectRegistered();
}

// A scratch key of the test's own below HKEY_CURRENT_USER, removed with everything in it when the test ends.
class RegistryChange : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kScratch);
        ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_CURRENT_USER, kScratch, 0, nullptr, 0, KEY_ALL_ACCESS,
                                                   nullptr, base.put(), nullptr));
    }
    void TearDown() override
    {
        // Closes the handle before its key is deleted.
        base.reset();
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kScratchTop);
    }

    // Creates the key with any missing parents; an empty name sets the default value. The options
    // count only when the key is new. The stored size includes the terminator: "old a" is 6 units,
    // 12 bytes. A failed assertion ends this helper, not the test that called it.
    void SetValue(const wchar_t* key, const wchar_t* name, const std::wstring& data, DWORD options = 0)
    {
        UniqueRegKey handle;
        ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(base.get(), key, 0, nullptr, options, KEY_SET_VALUE,
                                                   nullptr, handle.put(), nullptr));
        ASSERT_EQ(ERROR_SUCCESS,
                  ::RegSetValueExW(handle.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                                   static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))));
    }

    // The empty label makes the scratch key itself the entry "", with the keys below it starting
    // with a backslash.
    Tree Everything()
    {
        Tree tree;
        ReadTree(HKEY_CURRENT_USER, kScratch, L"", tree);
        return tree;
    }

    static constexpr const wchar_t* kScratchTop = L"Software\\Vestrel unit tests";
    static constexpr const wchar_t* kScratch = L"Software\\Vestrel unit tests\\RegistryChange";
    UniqueRegKey base;
};

TEST_F(RegistryChange, AWriteThatFailsPartWayPutsEverythingBack)
{
    SetValue(L"Kept", L"", L"old default");
    SetValue(L"Kept", L"a", L"old a");
    SetValue(L"Kept\\Child", L"", L"theirs");
    // A key that holds only volatile subkeys: a lasting subkey cannot be made under it.
    SetValue(L"Volatile", L"", L"volatile", REG_OPTION_VOLATILE);
    const Tree before = Everything();
    {
        // The block ends without Keep, so every write made in it has to be gone afterwards.
        kestrow::RegistryChange change(base.get());
        EXPECT_EQ(S_OK, change.Write({L"Kept", L"", L"new default"}));
        EXPECT_EQ(S_OK, change.Write({L"Kept", L"a", L"new a"}));
        EXPECT_EQ(S_OK, change.Write({L"Kept", L"b", L"added"}));
        // Makes three keys at once, so undoing has to remove the parents Made and Deeper as well
        // as the last key.
        EXPECT_EQ(S_OK, change.Write({L"Made\\Deeper\\Still", L"", L"made"}));
        // Here the new key hangs below one that was there before: the undo must remove Grandchild
        // and spare Child with its value.
        EXPECT_EQ(S_OK, change.Write({L"Kept\\Child\\Grandchild", L"", L"made"}));
        // A write reaches the registry at once and does not wait for Keep.
        EXPECT_EQ(L"new a", ReadValue(base.get(), L"Kept", L"a").value_or(L"-"));
        // The registry refuses a lasting key under a volatile parent, which gives a sure failure
        // after several writes have succeeded.
        EXPECT_TRUE(FAILED(change.Write({L"Volatile\\Lasting", L"", L"refused"})));
    }
    EXPECT_EQ(before, Everything());
}

TEST_F(RegistryChange, KeptWritesStayAndUndoAfterKeepChangesNothing)
{
    SetValue(L"Kept", L"a", L"old a");
    kestrow::RegistryChange change(base.get());
    ASSERT_EQ(S_OK, change.Write({L"Kept", L"a", L"new a"}));
    ASSERT_EQ(S_OK, change.Write({L"Made", L"", L"made"}));
    change.Keep();
    // Keep has made the writes final, so this must find nothing to put back.
    change.Undo();
    EXPECT_EQ(L"new a", ReadValue(base.get(), L"Kept", L"a").value_or(L"-"));
    EXPECT_EQ(L"made", ReadValue(base.get(), L"Made").value_or(L"-"));
}

TEST_F(RegistryChange, DeletingKeysRemovesTheParentsLeftEmptyAndNoOthers)
{
    // Three parents for the three outcomes: Shared has another subkey, Lone has nothing but the
    // key to delete, and Valued also holds a value.
    SetValue(L"Top\\Shared\\Ours\\Deep", L"", L"ours");
    SetValue(L"Top\\Shared\\Theirs", L"", L"theirs");
    SetValue(L"Top\\Lone\\Ours", L"", L"ours");
    SetValue(L"Top\\Valued\\Ours", L"", L"ours");
    SetValue(L"Top\\Valued", L"v", L"a value keeps its key");
    // Ours goes from each parent, with Deep below it. Lone is then empty and goes too, while
    // Theirs keeps Shared and the value v keeps Valued. Top\Gone never existed, and the call still
    // returns S_OK.
    EXPECT_EQ(S_OK,
              kestrow::DeleteKeysAndEmptyParents(
                  base.get(), {L"Top\\Shared\\Ours", L"Top\\Lone\\Ours", L"Top\\Valued\\Ours", L"Top\\Gone"},
                  L"Top"));
    // Keys made only as parents have no default value, so they appear without a bar entry. The 1
    // before the data is the type REG_SZ.
    const Tree expected = {{L"", L""},
                           {L"\\Top", L""},
                           {L"\\Top\\Shared", L""},
                           {L"\\Top\\Shared\\Theirs", L""},
                           {L"\\Top\\Shared\\Theirs|", L"1:theirs"},
                           {L"\\Top\\Valued", L""},
                           {L"\\Top\\Valued|v", L"1:a value keeps its key"}};
    EXPECT_EQ(expected, Everything());
}
