// Kestrow.dll as COM clients see it: its exports, class factory, Class1 through the virtual table and through
// IDispatch against real windows of this test, its type library and its version resource.

#include "Desktop.h"
#include "KestrowDll.h"
#include "OnTheSystem.h"
#include "Unique.h"

#include <gtest/gtest.h>

#include <olectl.h>

#include <string>
#include <thread>
#include <vector>

using common::Bstr;
using common::ComApartment;
using common::ComPtr;
using kestrow::testing::KestrowDll;
using kestrow::testing::PropertiesNamedAfter;

namespace
{

// One keyboard message as the pane received it.
struct Received
{
    UINT message;
    WPARAM wParam;
    // Compares the message and its wParam but not lParam, which PaneProc does not record, so the
    // tests say nothing about repeat counts or scan codes.
    bool operator==(const Received& other) const
    {
        return message == other.message && wParam == other.wParam;
    }
};

// Found by GoogleTest through the namespace of Received, so a failed comparison of two vectors
// prints readable pairs: the character S arrives as WM_CHAR and shows as 258:83.
std::ostream& operator<<(std::ostream& out, const Received& received)
{
    return out << received.message << ":" << received.wParam;
}

// Filled by PaneProc while messages are dispatched and cleared by SetUp. A window procedure runs
// on the thread that created the window, here the test's own, so no lock is needed.
std::vector<Received> g_received;

LRESULT CALLBACK PaneProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Other messages, such as painting and activation, are left out because their number and order
    // vary. The recorded ones still go on to DefWindowProcW.
    if (message == WM_CHAR || message == WM_KEYDOWN || message == WM_KEYUP)
        g_received.push_back({message, wParam});
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

// Window classes last as long as the process while windows come and go with each test, so a later
// test in the same run finds the class and returns early. The first procedure registered for a
// name therefore stays in force.
void RegisterClassOnce(const wchar_t* name, WNDPROC proc)
{
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    if (::GetClassInfoExW(::GetModuleHandleW(nullptr), name, &wc))
        return;
    // The structure was handed to the lookup that just failed, so it is cleared again before
    // registration; a leftover field would become part of the new class.
    wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = name;
    ::RegisterClassExW(&wc);
}

// Builds what the pane should have recorded: one WM_CHAR for each code, then Return pressed and
// released if enter is set. The codes of "Sam" with enter give five entries: 83, 97 and 109 as
// characters, then VK_RETURN down and up.
std::vector<Received> Typed(const std::vector<WPARAM>& codes, bool enter)
{
    std::vector<Received> messages;
    for (WPARAM code : codes)
        messages.push_back({WM_CHAR, code});
    if (enter)
    {
        messages.push_back({WM_KEYDOWN, VK_RETURN});
        messages.push_back({WM_KEYUP, VK_RETURN});
    }
    return messages;
}

// Widens each UTF-16 unit to a WPARAM. A character outside the basic plane would give two codes,
// one for each surrogate.
std::vector<WPARAM> CodesOf(const std::wstring& text)
{
    return std::vector<WPARAM>(text.begin(), text.end());
}

using SendTextSlot = HRESULT(STDMETHODCALLTYPE*)(void* self, BSTR* text, VARIANT_BOOL* send,
                                                 VARIANT_BOOL* keep);

} // namespace

// The DLL loaded as a COM client loads it, and a conversation window of this thread in the messaging client's
// window classes (registered in mixed case), with the test's own main window in front.
class KestrowDllTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The apartment was entered when the fixture was constructed, so its result is checked
        // here, before anything relies on COM.
        ASSERT_TRUE(SUCCEEDED(com.result()));
        ASSERT_TRUE(dll.Load()) << "cannot load " << std::string(dll.path.begin(), dll.path.end());
        g_received.clear();
    }

    void TearDown() override
    {
        // The pane is a child of the conversation window and goes away with it. No window of class
        // IMWindowClass may stay behind, because the test of the missing conversation asserts that
        // none exists.
        conversation.reset();
        mainWindow.reset();
        Pump();
    }

    void OpenWindows()
    {
        RegisterClassOnce(L"KestrowTestsMain", ::DefWindowProcW);
        RegisterClassOnce(L"IMWindowClass", ::DefWindowProcW);
        // Of the three classes, just this one gets PaneProc. Keys that ended up at the main window
        // or at the conversation frame would not be recorded, and the comparison with Typed would
        // fail.
        RegisterClassOnce(L"DirectUIHWND", PaneProc);
        const HINSTANCE instance = ::GetModuleHandleW(nullptr);
        mainWindow.reset(::CreateWindowExW(0, L"KestrowTestsMain", L"main", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                           0, 0, 300, 200, nullptr, nullptr, instance, nullptr));
        conversation.reset(::CreateWindowExW(0, L"IMWindowClass", L"conversation",
                                             WS_OVERLAPPEDWINDOW | WS_VISIBLE, 320, 0, 300, 200, nullptr,
                                             nullptr, instance, nullptr));
        ASSERT_TRUE(mainWindow && conversation);
        pane = ::CreateWindowExW(0, L"DirectUIHWND", L"", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100,
                                 conversation.get(), nullptr, instance, nullptr);
        ASSERT_TRUE(pane);
        // Pumped before the change of foreground and again after it, so that creation and
        // activation messages are handled before the state is asserted.
        Pump();
        ::SetForegroundWindow(mainWindow.get());
        Pump();
        // A missing window would make SendText wait for its message box; make sure it is found first.
        ASSERT_EQ(conversation.get(), ::FindWindowA("imwindowclass", nullptr));
        // Starting from the main window gives the later foreground checks a meaning: if the
        // conversation is in front after a call, the call put it there.
        ASSERT_EQ(mainWindow.get(), ::GetForegroundWindow());
    }

    // Delivers what was posted to this thread's windows.
    static void Pump()
    {
        MSG msg;
        // The loop ends as soon as the queue is empty and does not wait for more. TranslateMessage
        // is left out on purpose of the comparison: it would turn the Return key-down into an
        // extra WM_CHAR of 13 that Typed does not expect.
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageW(&msg);
    }

    // Yields a factory reference of its own for each call. A failure is recorded without ending
    // the test and leaves the pointer for the caller to check.
    common::ComPtr<IClassFactory> Factory()
    {
        common::ComPtr<IClassFactory> factory;
        EXPECT_EQ(S_OK, dll.getClassObject(CLSID_Class1, IID_IClassFactory, factory.put_void()));
        return factory;
    }

    // T must be the interface that riid names, since put_void drops the type. The factory
    // reference is released on return, so afterwards the object alone keeps the module in use,
    // which the unloading tests depend on.
    template <class T> common::ComPtr<T> NewObject(REFIID riid)
    {
        common::ComPtr<T> object;
        common::ComPtr<IClassFactory> factory = Factory();
        if (factory)
        {
            EXPECT_EQ(S_OK, factory->CreateInstance(nullptr, riid, object.put_void()));
        }
        return object;
    }

    // Calls the eighth slot of _Class1 as a caller built against the type library does.
    static HRESULT CallSlot7(_Class1* sender, const std::wstring& text, VARIANT_BOOL send,
                             VARIANT_BOOL keepFocus)
    {
        // The Bstr stays alive through the call, and the method gets the address of a plain copy
        // of its pointer. The two flags are passed as addresses of this function's parameters, so
        // anything written back to them does not reach the test.
        common::Bstr command(text);
        BSTR argument = command.get();
        // A COM object begins with the pointer to its function table. Slots 0 to 2 belong to
        // IUnknown and 3 to 6 to IDispatch, so 7 is the first method that _Class1 adds.
        auto slot = reinterpret_cast<SendTextSlot>((*reinterpret_cast<void***>(sender))[7]);
        return slot(sender, &argument, &send, &keepFocus);
    }

    // Declared first so that it is destroyed last: members go in reverse order, so the windows and
    // the DLL are let go while the apartment still exists. Interface pointers local to a test body
    // are released earlier still, before the DLL.
    common::ComApartment com{COINIT_APARTMENTTHREADED};
    KestrowDll dll;
    common::UniqueWindow mainWindow;
    common::UniqueWindow conversation;
    // A plain handle without an owner of its own, because Windows destroys a child window together
    // with its parent.
    HWND pane = nullptr;
};

TEST_F(KestrowDllTest, ExportsTheFourEntryPointsUndecorated)
{
    // With the 32-bit stdcall convention a name may carry an underscore and a byte count, as in
    // _DllGetClassObject@12. COM looks for the plain names, so the lookup uses those.
    for (const char* name :
         {"DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer", "DllUnregisterServer"})
        EXPECT_NE(nullptr, ::GetProcAddress(dll.module.get(), name)) << name;
}

TEST_F(KestrowDllTest, HandsOutAClassFactoryForClass1Only)
{
    // Starts as a non-null value so that finding nullptr afterwards proves the failing call
    // cleared it. The same trick is used for the QueryInterface checks.
    void* object = reinterpret_cast<void*>(1);
    // An interface identifier stands in for a class identifier that the DLL does not serve.
    EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, dll.getClassObject(IID_IDispatch, IID_IClassFactory, &object));
    EXPECT_EQ(nullptr, object);
    EXPECT_EQ(E_POINTER, dll.getClassObject(CLSID_Class1, IID_IClassFactory, nullptr));

    common::ComPtr<IClassFactory> factory = Factory();
    ASSERT_TRUE(factory);
    object = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_NOINTERFACE, factory->QueryInterface(IID_IDispatch, &object));
    EXPECT_EQ(nullptr, object);
    common::ComPtr<IUnknown> outer;
    // The factory's own IUnknown serves as the outer object; any non-null one would do. IUnknown
    // is requested from CreateInstance because COM permits no other interface when aggregating, so
    // the refusal can be put down to aggregation itself.
    ASSERT_EQ(S_OK, factory->QueryInterface(IID_IUnknown, outer.put_void()));
    common::ComPtr<IUnknown> inner;
    EXPECT_EQ(CLASS_E_NOAGGREGATION, factory->CreateInstance(outer.get(), IID_IUnknown, inner.put_void()));
    EXPECT_FALSE(inner);
}

TEST_F(KestrowDllTest, EveryCreationYieldsANewObject)
{
    // Both objects are held at the same time. Had the first been released already, the second
    // could be placed at the same address and the comparison would prove nothing.
    common::ComPtr<IUnknown> first = NewObject<IUnknown>(IID_IUnknown);
    common::ComPtr<IUnknown> second = NewObject<IUnknown>(IID_IUnknown);

    EXPECT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
}

TEST_F(KestrowDllTest, AnswersItsThreeInterfacesOnOneIdentity)
{
    common::ComPtr<_Class1> sender = NewObject<_Class1>(IID__Class1);
    ASSERT_TRUE(sender);
    common::ComPtr<IUnknown> unknown;
    common::ComPtr<IDispatch> dispatch;
    common::ComPtr<_Class1> again;

    EXPECT_EQ(S_OK, sender->QueryInterface(IID_IUnknown, unknown.put_void()));
    EXPECT_EQ(S_OK, sender->QueryInterface(IID_IDispatch, dispatch.put_void()));
    EXPECT_EQ(S_OK, dispatch->QueryInterface(IID__Class1, again.put_void()));
    // COM defines identity by the IUnknown pointer: two interface pointers belong to the same
    // object exactly when their IUnknown pointers are equal. The trip from _Class1 to IDispatch
    // and back must also end at the starting pointer.
    EXPECT_EQ(static_cast<IUnknown*>(sender.get()), unknown.get());
    EXPECT_EQ(sender.get(), again.get());

    // The refusal of IMarshal leaves marshalling between apartments to COM's standard mechanism,
    // and that of IClassFactory shows that the object is not its own factory.
    for (const IID* iid : {&IID_IClassFactory, &IID_IPersist, &IID_IConnectionPointContainer, &IID_IMarshal})
    {
        void* object = reinterpret_cast<void*>(1);
        EXPECT_EQ(E_NOINTERFACE, sender->QueryInterface(*iid, &object));
        EXPECT_EQ(nullptr, object);
    }
    EXPECT_EQ(E_POINTER, sender->QueryInterface(IID_IUnknown, nullptr));
}

TEST_F(KestrowDllTest, MayUnloadOnlyWhenNoObjectAndNoLockRemain)
{
    EXPECT_EQ(S_OK, dll.canUnloadNow());
    {
        common::ComPtr<IClassFactory> factory = Factory();
        ASSERT_TRUE(factory);
        common::ComPtr<_Class1> sender;
        ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID__Class1, sender.put_void()));
        EXPECT_EQ(S_OK, factory->LockServer(TRUE));
        // Releasing the factory leaves the object and the lock. The object goes next, so the
        // second S_FALSE can come from the lock alone.
        factory.reset();
        EXPECT_EQ(S_FALSE, dll.canUnloadNow());
        sender.reset();
        EXPECT_EQ(S_FALSE, dll.canUnloadNow());

        // The lock was taken through a factory that is gone by now and is undone through a new
        // one, so the count has to belong to the module and not to a factory.
        common::ComPtr<IClassFactory> again = Factory();
        EXPECT_EQ(S_OK, again->LockServer(FALSE));
        // An unlock without a lock changes nothing.
        EXPECT_EQ(S_OK, again->LockServer(FALSE));
    }
    EXPECT_EQ(S_OK, dll.canUnloadNow());
    {
        // Also checks the surplus unlock above. If that had taken a shared count to -1, this
        // object would bring it back to 0 and the DLL would report that it may be unloaded while
        // the object is alive.
        common::ComPtr<_Class1> sender = NewObject<_Class1>(IID__Class1);
        EXPECT_EQ(S_FALSE, dll.canUnloadNow());
    }
    EXPECT_EQ(S_OK, dll.canUnloadNow());
}

// The references an object has besides the one this call takes for a moment.
ULONG References(IUnknown* object)
{
    // AddRef and Release both return the new count, but the value after Release is the one without
    // the temporary reference. The count is meant for comparing two moments, as the next test
    // does.
    object->AddRef();
    return object->Release();
}

// The library keeps the type information its IDispatch is served from while an object lives, and lets it go
// with the last one: never at its unloading, where a call into oleaut32 would run under the loader lock.
TEST_F(KestrowDllTest, KeepsItsTypeInformationOnlyWhileSomethingHoldsTheModule)
{
    // Declared outside the block so that this reference outlives the objects and the count can
    // still be read once they are gone.
    common::ComPtr<ITypeInfo> info;
    ULONG whileAnObjectLives = 0;
    {
        common::ComPtr<IDispatch> dispatch = NewObject<IDispatch>(IID_IDispatch);
        ASSERT_TRUE(dispatch);
        ASSERT_EQ(S_OK, dispatch->GetTypeInfo(0, 0, info.put()));
        // Measured before the second pointer to the same type information exists. That pointer is
        // released at the end of the block, so it does not disturb the comparison below.
        whileAnObjectLives = References(info.get());
        // A second object shares what the first loaded.
        common::ComPtr<IDispatch> second = NewObject<IDispatch>(IID_IDispatch);
        common::ComPtr<ITypeInfo> again;
        ASSERT_EQ(S_OK, second->GetTypeInfo(0, 0, again.put()));
        EXPECT_EQ(info.get(), again.get());
    }
    EXPECT_EQ(S_OK, dll.canUnloadNow());
    // The difference of one is the library's own reference. If the count was 2 while the object
    // lived, one for the library and one for info, it must be 1 now.
    EXPECT_EQ(References(info.get()), whileAnObjectLives - 1);
}

TEST_F(KestrowDllTest, SlotSevenTypesIntoTheConversationWindowWhoseClassIsInMixedCase)
{
    OpenWindows();
    common::ComPtr<_Class1> sender = NewObject<_Class1>(IID__Class1);
    ASSERT_TRUE(sender);

    const ULONGLONG start = ::GetTickCount64();
    EXPECT_EQ(S_OK, CallSlot7(sender.get(), L"/nick \u00B7$4Sam", VARIANT_TRUE, VARIANT_TRUE));
    // Taken before Pump, so the time covers the call alone and not the dispatching of what it
    // posted.
    const ULONGLONG elapsed = ::GetTickCount64() - start;
    Pump();

    // The conversation window came forward at once rather than at the end of the bounded wait.
    EXPECT_LT(elapsed, 500u);
    // The codes are written out rather than taken from CodesOf, which pins the values themselves:
    // 47 is the slash, 183 the middle dot U+00B7 and 36 the dollar sign. Twelve characters and the
    // two Return messages make fourteen entries.
    EXPECT_EQ(Typed({47, 110, 105, 99, 107, 32, 183, 36, 52, 83, 97, 109}, true), g_received);
    EXPECT_EQ(conversation.get(), ::GetForegroundWindow());
    // A sender that ends normally leaves nothing on the conversation window.
    EXPECT_EQ(0, PropertiesNamedAfter(conversation.get(), kestrow::kSendLockName));
}

TEST_F(KestrowDllTest, KeepFocusFalseGivesTheForegroundBack)
{
    OpenWindows();
    common::ComPtr<_Class1> sender = NewObject<_Class1>(IID__Class1);
    ASSERT_TRUE(sender);

    // The last argument is keepFocus. The text and Return must still reach the pane, although the
    // main window is in front again by the time Pump dispatches them.
    EXPECT_EQ(S_OK, CallSlot7(sender.get(), L"Sam", VARIANT_TRUE, VARIANT_FALSE));
    Pump();

    EXPECT_EQ(Typed(CodesOf(L"Sam"), true), g_received);
    EXPECT_EQ(mainWindow.get(), ::GetForegroundWindow());
}

// The box of a missing conversation window, as another thread sees it while it is open: its owner, and
// whether the owner takes input meanwhile. The box is then closed.
struct OpenBox
{
    HWND owner = nullptr;
    // Starts as true, the opposite of what the test expects, so a value the watcher did not set
    // cannot pass for a disabled owner.
    bool ownerEnabled = true;
    bool found = false;
};

BOOL CALLBACK FindDialog(HWND hwnd, LPARAM lParam)
{
    wchar_t name[16] = {};
    ::GetClassNameW(hwnd, name, 16);
    // "#32770" is the system's window class for dialogs, message boxes included. A box that exists
    // but is not yet visible is passed over and found on a later round.
    if (std::wstring(name) != L"#32770" || !::IsWindowVisible(hwnd))
        return TRUE;
    *reinterpret_cast<HWND*>(lParam) = hwnd;
    // Ends the enumeration at the first match, so the handle just stored is not overwritten.
    return FALSE;
}

TEST_F(KestrowDllTest, TheBoxOfAMissingConversationIsOwnedByTheCallersActiveWindow)
{
    RegisterClassOnce(L"KestrowTestsMain", ::DefWindowProcW);
    mainWindow.reset(::CreateWindowExW(0, L"KestrowTestsMain", L"main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                       0, 300, 200, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr));
    ASSERT_TRUE(mainWindow);
    ::SetActiveWindow(mainWindow.get());
    Pump();
    ASSERT_EQ(mainWindow.get(), ::GetActiveWindow());
    // With a conversation window present the call would type into it and no box would open.
    ASSERT_EQ(nullptr, ::FindWindowA("imwindowclass", nullptr));
    common::ComPtr<_Class1> sender = NewObject<_Class1>(IID__Class1);
    ASSERT_TRUE(sender);

    // Read here because inside the lambda the same function would return the watcher's thread,
    // which has no dialog.
    const DWORD caller = ::GetCurrentThreadId();
    OpenBox box;
    // The call below blocks this thread in the box's modal loop until the box is closed, so a
    // second thread has to be looking already. It polls every 20 ms for up to 20 seconds and
    // leaves found as false if no dialog appears.
    std::thread watcher([&] {
        HWND dialog = nullptr;
        const ULONGLONG start = ::GetTickCount64();
        while (!dialog && ::GetTickCount64() - start < 20000)
        {
            ::EnumThreadWindows(caller, FindDialog, reinterpret_cast<LPARAM>(&dialog));
            if (!dialog)
                ::Sleep(20);
        }
        if (!dialog)
            return;
        box.found = true;
        // The owner and its state are read before the IDOK is posted, because closing the box
        // enables the owner again.
        box.owner = ::GetWindow(dialog, GW_OWNER);
        box.ownerEnabled = ::IsWindowEnabled(box.owner) != FALSE;
        ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    const HRESULT hr = CallSlot7(sender.get(), L"/nick Sam", VARIANT_TRUE, VARIANT_TRUE);
    // The watcher writes to box by reference; joining first makes its results complete and free of
    // a race when they are checked below.
    watcher.join();

    EXPECT_EQ(S_OK, hr);
    ASSERT_TRUE(box.found);
    EXPECT_EQ(mainWindow.get(), box.owner);
    EXPECT_FALSE(box.ownerEnabled);
    EXPECT_TRUE(::IsWindowEnabled(mainWindow.get()));
}

TEST_F(KestrowDllTest, CharacterTheCodePageLacksArrivesAsItself)
{
    OpenWindows();
    common::ComPtr<_Class1> sender = NewObject<_Class1>(IID__Class1);
    ASSERT_TRUE(sender);
    // A precondition of the test: code page 1252 has no U+0100 and stores the euro sign U+20AC as
    // 0x80. Text converted through it would therefore arrive with other codes than the ones
    // expected below.
    ASSERT_EQ(1252u, ::GetACP());

    EXPECT_EQ(S_OK, CallSlot7(sender.get(), L"\u0100\u00B7\u20AC", VARIANT_FALSE, VARIANT_TRUE));
    Pump();

    EXPECT_EQ(Typed({0x100, 0xB7, 0x20AC}, false), g_received);
}

TEST_F(KestrowDllTest, TooLongTextFailsWithOverflowAndPostsNothing)
{
    OpenWindows();
    common::ComPtr<_Class1> sender = NewObject<_Class1>(IID__Class1);
    ASSERT_TRUE(sender);

    // The text has 32768 characters, one more than a signed 16-bit integer can hold.
    EXPECT_EQ(CTL_E_OVERFLOW,
              CallSlot7(sender.get(), std::wstring(32768, L'a'), VARIANT_TRUE, VARIANT_FALSE));
    Pump();

    EXPECT_TRUE(g_received.empty());
    // The foreground is expected to stay with the conversation although keepFocus is false: on
    // this failure it is not handed back, unlike after a successful call.
    EXPECT_EQ(conversation.get(), ::GetForegroundWindow());
}

// What a caller reads of a failure through ISupportErrorInfo and GetErrorInfo: the source and the text.
struct ErrorObject
{
    bool supported = false;
    std::wstring source;
    std::wstring description;
};

// Must run on the thread that made the call and soon after it, since the error object is kept per
// thread. GetErrorInfo also takes the object away, so a second read of the same failure would
// return empty strings.
ErrorObject ReadErrorObject(_Class1* sender)
{
    ErrorObject read;
    common::ComPtr<ISupportErrorInfo> support;
    read.supported = SUCCEEDED(sender->QueryInterface(IID_ISupportErrorInfo, support.put_void())) &&
                     support->InterfaceSupportsErrorInfo(IID__Class1) == S_OK;
    common::ComPtr<IErrorInfo> info;
    if (::GetErrorInfo(0, info.put()) != S_OK || !info)
        return read;
    common::Bstr source;
    common::Bstr description;
    info->GetSource(source.put());
    info->GetDescription(description.put());
    // A null BSTR is a valid way to say empty, but a std::wstring must not be built from a null
    // pointer.
    read.source = source.get() ? source.get() : L"";
    read.description = description.get() ? description.get() : L"";
    return read;
}

TEST_F(KestrowDllTest, AFailureLeavesItsDescriptionAsTheThreadsErrorObject)
{
    OpenWindows();
    common::ComPtr<_Class1> sender = NewObject<_Class1>(IID__Class1);
    ASSERT_TRUE(sender);

    EXPECT_EQ(CTL_E_OVERFLOW, CallSlot7(sender.get(), std::wstring(32768, L'a'), VARIANT_TRUE, VARIANT_TRUE));

    const ErrorObject error = ReadErrorObject(sender.get());
    EXPECT_TRUE(error.supported);
    EXPECT_EQ(L"Talbrook.Class1", error.source);
    EXPECT_EQ(L"Overflow", error.description);
}

// The desktop's own lock, taken by a thread that ends in the middle of its posting, as a caller killed while
// typing does: the next call types nothing and says why.
TEST_F(KestrowDllTest, ACallAfterAHolderEndedWhilePostingTypesNothingAndSaysWhy)
{
    OpenWindows();
    common::ComPtr<_Class1> sender = NewObject<_Class1>(IID__Class1);
    ASSERT_TRUE(sender);
    // Created outside the thread, so it survives the thread's end and can read the mark again at
    // the end of the test.
    kestrow::SystemDesktop holder(kestrow::kSendLockName);
    // The thread takes the send lock, marks the conversation as being typed into and returns
    // without releasing the lock or clearing the mark.
    std::thread ended([&] {
        if (holder.WaitForSendLock(5000).outcome != kestrow::LockWait::Acquired)
            return;
        kestrow::ConversationMark posting;
        posting.state = kestrow::ConversationMark::Posting;
        holder.WriteMark(conversation.get(), posting);
    });
    ended.join();

    EXPECT_EQ(TALBROOK_E_SENDER_ENDED_MID_TEXT,
              CallSlot7(sender.get(), L"/nick Sam", VARIANT_TRUE, VARIANT_FALSE));
    // Read before Pump, so that no window code runs on this thread between the failure and the
    // reading of its error object.
    const ErrorObject error = ReadErrorObject(sender.get());
    Pump();

    EXPECT_TRUE(g_received.empty());
    EXPECT_EQ(mainWindow.get(), ::GetForegroundWindow());
    EXPECT_EQ(L"Talbrook.Class1", error.source);
    EXPECT_NE(std::wstring::npos,
              error.description.find(L"stopped while typing into the conversation window"));
    EXPECT_NE(std::wstring::npos, error.description.find(L"clear the input line and try again"));

    // The next call finds the lock let go and types; it leaves nothing on the window.
    EXPECT_EQ(S_OK, CallSlot7(sender.get(), L"Sam", VARIANT_FALSE, VARIANT_TRUE));
    Pump();
    EXPECT_EQ(Typed(CodesOf(L"Sam"), false), g_received);
    EXPECT_EQ(kestrow::ConversationMark::None, holder.ReadMark(conversation.get()).state);
    EXPECT_EQ(0, PropertiesNamedAfter(conversation.get(), kestrow::kSendLockName));
}

TEST_F(KestrowDllTest, NamesComeFromTheTypeLibrary)
{
    common::ComPtr<IDispatch> dispatch = NewObject<IDispatch>(IID_IDispatch);
    ASSERT_TRUE(dispatch);
    UINT count = 0;
    EXPECT_EQ(S_OK, dispatch->GetTypeInfoCount(&count));
    EXPECT_EQ(1u, count);

    // Both spellings must give the same identifier, as automation names are matched without regard
    // to case.
    for (const wchar_t* name : {L"SendText", L"sendtext"})
    {
        LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
        DISPID id = 0;
        EXPECT_EQ(S_OK, dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id));
        // The late-bound tests pass this number to Invoke, and the type library test expects it as
        // the method's memid, so the three have to agree.
        EXPECT_EQ(0x60030000, id);
    }
    // The first name is the method and the names after it are its parameters, whose identifiers
    // are their positions from zero: sText is 0, bSend 1 and bKeepFocus 2.
    LPOLESTR withParameters[] = {const_cast<LPOLESTR>(L"SendText"), const_cast<LPOLESTR>(L"bKeepFocus")};
    DISPID ids[2] = {};
    EXPECT_EQ(S_OK, dispatch->GetIDsOfNames(IID_NULL, withParameters, 2, 0, ids));
    EXPECT_EQ(2, ids[1]);
    LPOLESTR unknown[] = {const_cast<LPOLESTR>(L"SendKeys")};
    DISPID id = 0;
    EXPECT_EQ(DISP_E_UNKNOWNNAME, dispatch->GetIDsOfNames(IID_NULL, unknown, 1, 0, &id));

    common::ComPtr<ITypeInfo> info;
    EXPECT_EQ(DISP_E_BADINDEX, dispatch->GetTypeInfo(1, 0, info.put()));
    ASSERT_EQ(S_OK, dispatch->GetTypeInfo(0, 0, info.put()));
    TYPEATTR* attributes = nullptr;
    ASSERT_EQ(S_OK, info->GetTypeAttr(&attributes));
    EXPECT_TRUE(IsEqualGUID(IID__Class1, attributes->guid));
    info->ReleaseTypeAttr(attributes);
}

TEST_F(KestrowDllTest, LateBoundCallWithTheTextAloneTakesTheDefaults)
{
    OpenWindows();
    common::ComPtr<IDispatch> dispatch = NewObject<IDispatch>(IID_IDispatch);
    ASSERT_TRUE(dispatch);
    common::Bstr text(std::wstring(L"Sam"));
    VARIANT arg;
    ::VariantInit(&arg);
    arg.vt = VT_BSTR;
    // The VARIANT borrows the string that text owns, so it must not be cleared with VariantClear
    // as well.
    arg.bstrVal = text.get();
    DISPPARAMS params{&arg, nullptr, 1, 0};

    EXPECT_EQ(S_OK,
              dispatch->Invoke(0x60030000, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr));
    Pump();

    // With bSend left out, no Return is expected, and with bKeepFocus left out, the conversation
    // stays in front. This matches the defaults of 0 and -1 checked in the type library.
    EXPECT_EQ(Typed(CodesOf(L"Sam"), false), g_received);
    EXPECT_EQ(conversation.get(), ::GetForegroundWindow());
}

TEST_F(KestrowDllTest, LateBoundCallByReferenceWithAWrongTypeIsAMismatch)
{
    common::ComPtr<IDispatch> dispatch = NewObject<IDispatch>(IID_IDispatch);
    ASSERT_TRUE(dispatch);
    common::Bstr text(std::wstring(L"Sam"));
    BSTR textValue = text.get();
    VARIANT_BOOL send = VARIANT_TRUE;
    VARIANT args[3];
    for (VARIANT& arg : args)
        ::VariantInit(&arg);
    // DISPPARAMS holds arguments in reverse, so args[2] is sText, args[1] is bSend and args[0] is
    // bKeepFocus. The last one refers to a string where a reference to a boolean is needed.
    args[2].vt = VT_BSTR | VT_BYREF;
    args[2].pbstrVal = &textValue;
    args[1].vt = VT_BOOL | VT_BYREF;
    args[1].pboolVal = &send;
    args[0].vt = VT_BSTR | VT_BYREF;
    args[0].pbstrVal = &textValue;
    DISPPARAMS params{args, nullptr, 3, 0};
    UINT argErr = 99;

    EXPECT_EQ(DISP_E_TYPEMISMATCH,
              dispatch->Invoke(0x60030000, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, &argErr));
    // The index counts within the reversed array, so 0 means bKeepFocus. The starting value of 99
    // shows that Invoke really wrote it.
    EXPECT_EQ(0u, argErr);
}

// ---- the type library and the version resource in the file ----

TEST_F(KestrowDllTest, TypeLibraryDescribesTalbrookExactly)
{
    common::ComPtr<ITypeLib> library;
    // REGKIND_NONE loads the library from the file without registering it, so the test leaves the
    // registry as it was.
    ASSERT_EQ(S_OK, ::LoadTypeLibEx(dll.path.c_str(), REGKIND_NONE, library.put()));
    TLIBATTR* libraryAttributes = nullptr;
    ASSERT_EQ(S_OK, library->GetLibAttr(&libraryAttributes));
    EXPECT_TRUE(IsEqualGUID(LIBID_Talbrook, libraryAttributes->guid));
    EXPECT_EQ(8, libraryAttributes->wMajorVerNum);
    EXPECT_EQ(0, libraryAttributes->wMinorVerNum);
    EXPECT_EQ(0u, libraryAttributes->lcid);
    EXPECT_EQ(SYS_WIN32, libraryAttributes->syskind);
    // FHASDISKIMAGE only says the library was loaded from a file; no flag is declared.
    EXPECT_EQ(0, libraryAttributes->wLibFlags & ~LIBFLAG_FHASDISKIMAGE);
    library->ReleaseTLibAttr(libraryAttributes);
    common::Bstr name;
    ASSERT_EQ(S_OK, library->GetDocumentation(-1, name.put(), nullptr, nullptr, nullptr));
    EXPECT_EQ(std::wstring(L"Talbrook"), std::wstring(name.get()));

    // The dual interface: its dispatch side, then the virtual-table side behind it.
    common::ComPtr<ITypeInfo> dispatchSide;
    ASSERT_EQ(S_OK, library->GetTypeInfoOfGuid(IID__Class1, dispatchSide.put()));
    TYPEATTR* attributes = nullptr;
    ASSERT_EQ(S_OK, dispatchSide->GetTypeAttr(&attributes));
    const WORD declared = TYPEFLAG_FHIDDEN | TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE |
                          TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE;
    EXPECT_EQ(TKIND_DISPATCH, attributes->typekind);
    // The automation flag is expected on the virtual-table side and not on the dispatch side,
    // hence the mask here and the full set further down.
    EXPECT_EQ(declared & ~TYPEFLAG_FOLEAUTOMATION, attributes->wTypeFlags);
    EXPECT_EQ(1, attributes->wMajorVerNum);
    EXPECT_EQ(0, attributes->wMinorVerNum);
    dispatchSide->ReleaseTypeAttr(attributes);

    HREFTYPE vtableRef = 0;
    // Index -1 asks the dispatch side of a dual interface for its virtual-table twin. The
    // functions are then read from that twin, where the HRESULT and the plain parameters are
    // visible.
    ASSERT_EQ(S_OK, dispatchSide->GetRefTypeOfImplType(-1, &vtableRef));
    common::ComPtr<ITypeInfo> vtableSide;
    ASSERT_EQ(S_OK, dispatchSide->GetRefTypeInfo(vtableRef, vtableSide.put()));
    ASSERT_EQ(S_OK, vtableSide->GetTypeAttr(&attributes));
    EXPECT_EQ(TKIND_INTERFACE, attributes->typekind);
    EXPECT_EQ(declared, attributes->wTypeFlags);
    EXPECT_EQ(1, attributes->cFuncs);
    vtableSide->ReleaseTypeAttr(attributes);

    FUNCDESC* function = nullptr;
    ASSERT_EQ(S_OK, vtableSide->GetFuncDesc(0, &function));
    EXPECT_EQ(0x60030000, function->memid);
    // The offset is in bytes: seven slots of four bytes give 28 in a 32-bit build. It is the same
    // slot that CallSlot7 calls.
    EXPECT_EQ(7 * static_cast<SHORT>(sizeof(void*)), function->oVft);
    EXPECT_EQ(VT_HRESULT, function->elemdescFunc.tdesc.vt);
    ASSERT_EQ(3, function->cParams);
    const VARTYPE pointees[] = {VT_BSTR, VT_BOOL, VT_BOOL};
    const USHORT flags[] = {PARAMFLAG_FIN | PARAMFLAG_FOUT,
                            PARAMFLAG_FIN | PARAMFLAG_FOUT | PARAMFLAG_FOPT | PARAMFLAG_FHASDEFAULT,
                            PARAMFLAG_FIN | PARAMFLAG_FOUT | PARAMFLAG_FOPT | PARAMFLAG_FHASDEFAULT};
    // The entry for sText is a placeholder, since that parameter has no default flag and the check
    // is skipped. The -1 is VARIANT_TRUE as an integer.
    const LONG defaults[] = {0, 0, -1};
    for (int i = 0; i < 3; ++i)
    {
        const ELEMDESC& parameter = function->lprgelemdescParam[i];
        EXPECT_EQ(VT_PTR, parameter.tdesc.vt) << i;
        ASSERT_NE(nullptr, parameter.tdesc.lptdesc);
        EXPECT_EQ(pointees[i], parameter.tdesc.lptdesc->vt) << i;
        EXPECT_EQ(flags[i], parameter.paramdesc.wParamFlags) << i;
        if (parameter.paramdesc.wParamFlags & PARAMFLAG_FHASDEFAULT)
        {
            VARIANT value;
            ::VariantInit(&value);
            // Converting to VT_I4 makes the comparison independent of the type in which the
            // default is stored; a boolean true becomes -1.
            ASSERT_EQ(S_OK, ::VariantChangeType(&value, &parameter.paramdesc.pparamdescex->varDefaultValue, 0,
                                                VT_I4));
            EXPECT_EQ(defaults[i], value.lVal) << i;
        }
    }
    vtableSide->ReleaseFuncDesc(function);

    // Room for the method name and its three parameters. GetNames hands over the strings, so the
    // loop below frees each one after comparing it.
    BSTR names[4] = {};
    UINT count = 0;
    ASSERT_EQ(S_OK, vtableSide->GetNames(0x60030000, names, 4, &count));
    ASSERT_EQ(4u, count);
    const wchar_t* expected[] = {L"SendText", L"sText", L"bSend", L"bKeepFocus"};
    for (UINT i = 0; i < count; ++i)
    {
        EXPECT_EQ(std::wstring(expected[i]), std::wstring(names[i]));
        ::SysFreeString(names[i]);
    }

    common::ComPtr<ITypeInfo> coclass;
    ASSERT_EQ(S_OK, library->GetTypeInfoOfGuid(CLSID_Class1, coclass.put()));
    ASSERT_EQ(S_OK, coclass->GetTypeAttr(&attributes));
    EXPECT_EQ(TKIND_COCLASS, attributes->typekind);
    EXPECT_EQ(TYPEFLAG_FCANCREATE, attributes->wTypeFlags);
    EXPECT_EQ(1, attributes->cImplTypes);
    EXPECT_EQ(1, attributes->wMajorVerNum);
    coclass->ReleaseTypeAttr(attributes);
    INT implFlags = 0;
    ASSERT_EQ(S_OK, coclass->GetImplTypeFlags(0, &implFlags));
    EXPECT_EQ(IMPLTYPEFLAG_FDEFAULT, implFlags);
    common::Bstr className;
    ASSERT_EQ(S_OK, coclass->GetDocumentation(MEMBERID_NIL, className.put(), nullptr, nullptr, nullptr));
    EXPECT_EQ(std::wstring(L"Class1"), std::wstring(className.get()));
}

TEST_F(KestrowDllTest, VersionResourceMarksTheLibraryAsSelfRegistering)
{
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(dll.path.c_str(), &ignored);
    ASSERT_NE(0u, size);
    // The pointers that VerQueryValueW returns below lead into this buffer, so it must stay alive
    // and unchanged for the rest of the test.
    std::vector<BYTE> block(size);
    ASSERT_TRUE(::GetFileVersionInfoW(dll.path.c_str(), 0, size, block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(::VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // The high word is the major number and the low word the minor one, so 0x00010000 is 1.0; the
    // zero in the LS half completes 1.0.0.0.
    EXPECT_EQ(0x00010000u, fixed->dwFileVersionMS);
    EXPECT_EQ(0u, fixed->dwFileVersionLS);
    EXPECT_EQ(0x00010000u, fixed->dwProductVersionMS);
    EXPECT_EQ(0u, fixed->dwProductVersionLS);
    EXPECT_EQ(static_cast<DWORD>(VFT_DLL), fixed->dwFileType);

    WORD* translation = nullptr;
    ASSERT_TRUE(::VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                                 reinterpret_cast<void**>(&translation), &length));
    // Four bytes hold exactly one pair of language and code page, two bytes each.
    ASSERT_EQ(4u, length);
    EXPECT_EQ(0x0409, translation[0]);
    EXPECT_EQ(1200, translation[1]);

    const struct
    {
        const wchar_t* name;
        const wchar_t* value;
    } strings[] = {
        {L"FileVersion", L"1.00"},     {L"ProductVersion", L"1.00"},          {L"ProductName", L"Kestrow"},
        {L"InternalName", L"Kestrow"}, {L"OriginalFilename", L"Kestrow.dll"}, {L"OLESelfRegister", L""}};
    for (const auto& entry : strings)
    {
        // The block name is that pair in hexadecimal: 0409 for the language and 04B0 for 1200.
        const std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + entry.name;
        wchar_t* value = nullptr;
        // Reset for each entry, so that a length from the previous query cannot be mistaken for
        // this one's.
        length = 0;
        ASSERT_TRUE(::VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &length))
            << std::string(query.begin(), query.end());
        EXPECT_EQ(std::wstring(entry.value), std::wstring(value && length ? value : L""));
    }
}
