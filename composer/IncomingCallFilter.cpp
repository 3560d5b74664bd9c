#include "IncomingCallFilter.h"

#include "ComObject.h"

#include <oleacc.h>

namespace vestrel
{
namespace
{

// The remote IUnknown of COM's proxies (QueryInterface, AddRef and Release across apartments), in both its
// versions; the platform headers do not all declare them.
constexpr IID kIidRemUnknown = {0x00000131, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID kIidRemUnknown2 = {
    0x00000143, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// The filter itself. It only ever runs on the window's thread, inside Set's call.
class Filter final
    : public common::ComObject<Filter, common::NoModuleCount, IMessageFilter, IID_IMessageFilter>
{
  public:
    static common::ComPtr<Filter> Create() { return MakeObject(); }

    DWORD STDMETHODCALLTYPE HandleInComingCall(DWORD, HTASK, DWORD, LPINTERFACEINFO info) override
    {
        return info && TakenWhileSetRuns(info->iid) ? SERVERCALL_ISHANDLED : SERVERCALL_REJECTED;
    }
    // The thread makes no call of its own meanwhile; should one be rejected, it is not tried again.
    DWORD STDMETHODCALLTYPE RetryRejectedCall(HTASK, DWORD, DWORD) override { return static_cast<DWORD>(-1); }
    // Other messages that reach the wait are left to COM's own handling (painting, activation), as without a
    // filter; input stays queued, and the sender drops what was made during its waits.
    DWORD STDMETHODCALLTYPE MessagePending(HTASK, DWORD, DWORD) override { return PENDINGMSG_WAITDEFPROCESS; }

  private:
    friend common::ComObject<Filter, common::NoModuleCount, IMessageFilter, IID_IMessageFilter>;
    Filter() = default;
    ~Filter() = default;
};

} // namespace

bool TakenWhileSetRuns(REFIID iid)
{
    return iid == IID_IAccessible || iid == kIidRemUnknown || iid == kIidRemUnknown2;
}

// Without a filter of its own (no memory, or no apartment to register it in) the call still runs; the objects
// refuse their actions all the same.
SetCallFilter::SetCallFilter()
{
    const common::ComPtr<Filter> filter = Filter::Create();
    if (filter)
        m_registered = SUCCEEDED(::CoRegisterMessageFilter(filter.get(), m_previous.put()));
}

SetCallFilter::~SetCallFilter()
{
    if (!m_registered)
        return;
    common::ComPtr<IMessageFilter> ours;
    ::CoRegisterMessageFilter(m_previous.get(), ours.put());
}

} // namespace vestrel
