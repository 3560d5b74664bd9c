// The manifests of the built programs, read back through the system's own activation-context functions: the
// Windows versions each is written for and its DPI awareness, as the loader takes them.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// The system's identifiers of Windows 7, 8, 8.1 and 10/11 in a manifest's compatibility section.
const GUID kWindows7 = {0x35138b9a, 0x5d96, 0x4fbd, {0x8e, 0x2d, 0xa2, 0x44, 0x02, 0x25, 0xf9, 0x3a}};
const GUID kWindows8 = {0x4a2f28e3, 0x53b9, 0x4441, {0xba, 0x9c, 0xd6, 0x9d, 0x4a, 0x4a, 0x6e, 0x38}};
const GUID kWindows81 = {0x1f676c76, 0x80e1, 0x4239, {0x95, 0xbb, 0x83, 0xd0, 0xf6, 0xd0, 0xda, 0x78}};
const GUID kWindows10 = {0x8e0f7a12, 0xbfb3, 0x4fe8, {0xb9, 0xa5, 0x48, 0xfd, 0x50, 0xa1, 0x5a, 0x9a}};

constexpr const wchar_t* kSettings2005 = L"http://schemas.microsoft.com/SMI/2005/WindowsSettings";
constexpr const wchar_t* kSettings2016 = L"http://schemas.microsoft.com/SMI/2016/WindowsSettings";

// The activation context of a program's embedded manifest.
class ProgramContext
{
  public:
    explicit ProgramContext(const std::wstring& program)
    {
        ACTCTXW request{};
        request.cbSize = sizeof request;
        request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
        request.lpSource = program.c_str();
        request.lpResourceName = CREATEPROCESS_MANIFEST_RESOURCE_ID;
        m_context = ::CreateActCtxW(&request);
    }
    ProgramContext(const ProgramContext&) = delete;
    ProgramContext& operator=(const ProgramContext&) = delete;
    ~ProgramContext()
    {
        if (m_context != INVALID_HANDLE_VALUE)
            ::ReleaseActCtx(m_context);
    }
    bool Valid() const { return m_context != INVALID_HANDLE_VALUE; }

    // The text of one windowsSettings element; empty when the manifest has none.
    std::wstring Setting(const wchar_t* space, const wchar_t* name) const
    {
        wchar_t text[128] = {};
        SIZE_T written = 0;
        if (!::QueryActCtxSettingsW(0, m_context, space, name, text, ARRAYSIZE(text), &written))
            return std::wstring();
        return text;
    }

    // The operating systems of the compatibility section, in the manifest's order.
    std::vector<GUID> SupportedOs() const
    {
        SIZE_T needed = 0;
        ::QueryActCtxW(0, m_context, nullptr, CompatibilityInformationInActivationContext, nullptr, 0,
                       &needed);
        std::vector<BYTE> buffer(needed);
        if (needed < sizeof(DWORD) ||
            !::QueryActCtxW(0, m_context, nullptr, CompatibilityInformationInActivationContext, buffer.data(),
                            buffer.size(), &needed))
            return {};
        // Windows 10's elements carry the highest version tested after the type, older systems' do not; the
        // size the system asked for tells which it wrote.
        DWORD count = 0;
        std::memcpy(&count, buffer.data(), sizeof count);
        struct Recent
        {
            GUID id;
            ACTCTX_COMPATIBILITY_ELEMENT_TYPE type;
            ULONGLONG maxVersionTested;
        };
        struct Older
        {
            GUID id;
            ACTCTX_COMPATIBILITY_ELEMENT_TYPE type;
        };
        const bool recent = needed == alignof(ULONGLONG) + count * sizeof(Recent);
        const size_t first = recent ? alignof(ULONGLONG) : sizeof(DWORD);
        const size_t stride = recent ? sizeof(Recent) : sizeof(Older);
        std::vector<GUID> systems;
        for (DWORD i = 0; i < count && first + (i + 1) * stride <= needed; ++i)
        {
            Older element{};
            std::memcpy(&element, buffer.data() + first + i * stride, sizeof element);
            if (element.type == ACTCTX_COMPATIBILITY_ELEMENT_TYPE_OS)
                systems.push_back(element.id);
        }
        return systems;
    }

  private:
    HANDLE m_context = INVALID_HANDLE_VALUE;
};

class BuiltProgramManifest : public ::testing::TestWithParam<const wchar_t*>
{
};

TEST_P(BuiltProgramManifest, DeclaresWindows7To11)
{
    const ProgramContext context(GetParam());
    ASSERT_TRUE(context.Valid()) << ::GetLastError();
    const std::vector<GUID> systems = context.SupportedOs();
    ASSERT_EQ(systems.size(), 4u);
    EXPECT_TRUE(::IsEqualGUID(systems[0], kWindows7));
    EXPECT_TRUE(::IsEqualGUID(systems[1], kWindows8));
    EXPECT_TRUE(::IsEqualGUID(systems[2], kWindows81));
    EXPECT_TRUE(::IsEqualGUID(systems[3], kWindows10));
}

TEST_P(BuiltProgramManifest, AsksForPerMonitorV2ThenPerMonitorThenSystemAwareness)
{
    const ProgramContext context(GetParam());
    ASSERT_TRUE(context.Valid()) << ::GetLastError();
    EXPECT_EQ(context.Setting(kSettings2016, L"dpiAwareness"), L"PerMonitorV2, PerMonitor");
    EXPECT_EQ(context.Setting(kSettings2005, L"dpiAware"), L"true/pm");
}

INSTANTIATE_TEST_SUITE_P(Programs, BuiltProgramManifest,
                         ::testing::Values(VESTREL_PROGRAM, MESSENGER_PROGRAM));

// This test program carries the program's manifest, so the system made it per-monitor aware as it makes
// Vestrel.
TEST(ProgramManifest, MakesTheProcessPerMonitorAware)
{
    using GetContext = HANDLE(WINAPI*)();
    using GetAwareness = int(WINAPI*)(HANDLE);
    const HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
    const auto threadContext = reinterpret_cast<GetContext>(
        reinterpret_cast<void*>(::GetProcAddress(user32, "GetThreadDpiAwarenessContext")));
    const auto awarenessOf = reinterpret_cast<GetAwareness>(
        reinterpret_cast<void*>(::GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
    if (!threadContext || !awarenessOf)
        GTEST_SKIP() << "a system without per-monitor awareness";
    constexpr int kPerMonitorAware = 2; // DPI_AWARENESS_PER_MONITOR_AWARE
    EXPECT_EQ(awarenessOf(threadContext()), kPerMonitorAware);
}

} // namespace
