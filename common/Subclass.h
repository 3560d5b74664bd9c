// Subclasses of the system's controls, chained in the program's own table.
#pragma once

#include "WindowThunk.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace common
{

// A subclass hands a window's messages to a handler of the program's before the window's own procedure:
//     LRESULT Handler(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR data);
// and what the handler does not answer itself it passes on with DefSubclass. Several subclasses of one window
// form a chain, the one installed last hearing each message first.
//
// The contract is the system's subclass functions', to the letter:
// - a subclass is installed and removed only on the window's own thread; from another thread both are
//   refused;
// - each message reaches each level once. A handler that throws has its message handled by the levels below
//   it, unless it had passed the message on already: then the answer from below stands, and nothing below
//   hears the message twice;
// - the window procedure is replaced on the first subclass and put back after the last, and every message
//   arriving from the moment it is replaced finds the window's own procedure to end in.
//
// The chain is kept in the program's own table rather than in the window's properties, as the system's
// subclass functions keep it: under Wine a property costs a round trip to the server, and the system's
// functions read one for every message, so that a themed push button behind one took more than twice as long
// to paint, and every message of a menu's owner, each item's measuring and drawing, paid the same. The window
// procedure is replaced once per window, on its first subclass, and put back when the last one goes.
namespace subclass_detail
{

using Handler = LRESULT (*)(HWND, UINT, WPARAM, LPARAM, DWORD_PTR);

// The handling of one message by one link: whether it has passed the message on yet, and what came back.
struct Pass
{
    bool passedOn = false;
    LRESULT result = 0;
};

struct Link
{
    Handler handler; // nullptr once removed while a message was in the chain
    UINT_PTR id;
    DWORD_PTR data;
};

struct Chain
{
    HWND hwnd = nullptr;
    DWORD thread = 0; // the window's
    WNDPROC original = nullptr;
    std::vector<Link> links; // the first installed first
    // How far down the chain the message being handled has come: its handler is links[position], and
    // DefSubclass goes on below it; 0 while no message is in the chain, where DefSubclass reaches the
    // window's own procedure, as the system's does. And how many messages are in the chain, nested ones
    // counted, and whether the window has gone.
    size_t position = 0;
    Pass* pass = nullptr; // the handler's at links[position], while it runs
    int depth = 0;
    bool destroyed = false;
};

// Every window subclassed by the module. A window's messages come on its own thread only; the table is
// shared by the threads.
class Table
{
  public:
    static Table& Instance()
    {
        static Table table;
        return table;
    }

    Chain* Find(HWND hwnd)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        for (const std::unique_ptr<Chain>& chain : m_chains)
            if (chain->hwnd == hwnd)
                return chain.get();
        return nullptr;
    }

    Chain* Add(HWND hwnd)
    {
        auto chain = std::make_unique<Chain>();
        chain->hwnd = hwnd;
        chain->thread = ::GetWindowThreadProcessId(hwnd, nullptr);
        std::lock_guard<std::mutex> hold(m_lock);
        m_chains.push_back(std::move(chain));
        return m_chains.back().get();
    }

    void Remove(const Chain* gone)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_chains.erase(
            std::remove_if(m_chains.begin(), m_chains.end(),
                           [&](const std::unique_ptr<Chain>& chain) { return chain.get() == gone; }),
            m_chains.end());
    }

  private:
    std::mutex m_lock;
    std::vector<std::unique_ptr<Chain>> m_chains;
};

LRESULT CALLBACK ChainProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Drops the links removed while messages were in the chain, once none is. With no link left the window gets
// its own procedure back, unless a later subclass of another kind has replaced ours since: that one still
// calls ours, which then passes everything on. A chain whose window has gone goes from the table (the handle
// may come back as another window's).
inline void Tidy(Chain* chain)
{
    if (chain->depth > 0)
        return;
    chain->links.erase(std::remove_if(chain->links.begin(), chain->links.end(),
                                      [](const Link& link) { return link.handler == nullptr; }),
                       chain->links.end());
    chain->position = 0;
    if (!chain->destroyed)
    {
        if (!chain->links.empty() ||
            reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(chain->hwnd, GWLP_WNDPROC)) != &ChainProcedure)
            return;
        ::SetWindowLongPtrW(chain->hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(chain->original));
    }
    Table::Instance().Remove(chain);
}

// Hands the message to the next live link below position, or to the window's own procedure.
inline LRESULT CallBelow(Chain* chain, size_t position, UINT message, WPARAM wParam, LPARAM lParam)
{
    while (position > 0 && chain->links[position - 1].handler == nullptr)
        --position;
    const size_t outer = chain->position;
    Pass* const outerPass = chain->pass;
    ++chain->depth;
    chain->position = position == 0 ? 0 : position - 1;
    chain->pass = nullptr;
    LRESULT result = 0;
    if (position == 0)
    {
        result = ::CallWindowProcW(chain->original, chain->hwnd, message, wParam, lParam);
    }
    else
    {
        const Link link = chain->links[position - 1];
        HWND hwnd = chain->hwnd;
        Pass pass;
        chain->pass = &pass;
        // A handler that threw after passing the message on leaves the answer from below: handling the
        // message again would, for one, type a character twice.
        result = HandleAtBoundary([&] { return link.handler(hwnd, message, wParam, lParam, link.data); },
                                  [&] {
                                      chain->pass = nullptr;
                                      return pass.passedOn
                                                 ? pass.result
                                                 : CallBelow(chain, position - 1, message, wParam, lParam);
                                  });
        // Each subclass goes with its window, once the window's last message has passed through it.
        if (message == WM_NCDESTROY)
            chain->links[position - 1].handler = nullptr;
    }
    chain->position = outer;
    chain->pass = outerPass;
    --chain->depth;
    return result;
}

inline LRESULT CALLBACK ChainProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Chain* chain = Table::Instance().Find(hwnd);
    if (!chain)
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    const LRESULT result = CallBelow(chain, chain->links.size(), message, wParam, lParam);
    if (message == WM_NCDESTROY)
        chain->destroyed = true;
    // Links removed inside the message, or the window gone inside one of its own, are dealt with once the
    // outermost message is out of the chain.
    Tidy(chain);
    return result;
}

// Whether hwnd is a window of the calling thread, the only one that may change its subclasses.
inline bool IsOwnWindow(HWND hwnd)
{
    return hwnd && ::GetWindowThreadProcessId(hwnd, nullptr) == ::GetCurrentThreadId();
}

inline bool Install(HWND hwnd, Handler handler, UINT_PTR id, DWORD_PTR data)
{
    if (!IsOwnWindow(hwnd))
        return false;
    Chain* chain = Table::Instance().Find(hwnd);
    // A window whose thread ended goes without its messages: a handle of another thread's window is a new
    // window's.
    if (chain && chain->thread != ::GetWindowThreadProcessId(hwnd, nullptr))
    {
        Table::Instance().Remove(chain);
        chain = nullptr;
    }
    if (!chain)
    {
        // The window's own procedure is known before ours stands in for it, so that the first message to
        // reach ours has somewhere to go.
        const auto original = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
        if (!original)
            return false;
        chain = Table::Instance().Add(hwnd);
        chain->original = original;
        if (!::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ChainProcedure)))
        {
            Table::Instance().Remove(chain);
            return false;
        }
    }
    for (Link& link : chain->links)
        if (link.handler == handler && link.id == id)
        {
            link.data = data;
            return true;
        }
    chain->links.push_back(Link{handler, id, data});
    return true;
}

inline bool Uninstall(HWND hwnd, Handler handler, UINT_PTR id)
{
    if (!IsOwnWindow(hwnd))
        return false;
    Chain* chain = Table::Instance().Find(hwnd);
    if (!chain)
        return false;
    bool found = false;
    for (Link& link : chain->links)
        if (link.handler == handler && link.id == id)
        {
            link.handler = nullptr;
            found = true;
        }
    Tidy(chain);
    return found;
}

} // namespace subclass_detail

// Subclasses a window of the calling thread with Handler under an identifier of the caller's; installing the
// same pair again only gives it the new data. The subclass removes itself when its window goes (after
// WM_NCDESTROY has passed through it). What Handler throws ends at the subclass, and the message goes on down
// the chain instead, unless Handler had passed it on already.
template <LRESULT (*Handler)(HWND, UINT, WPARAM, LPARAM, DWORD_PTR)>
bool Subclass(HWND hwnd, UINT_PTR id, DWORD_PTR data)
{
    return subclass_detail::Install(hwnd, Handler, id, data);
}

// Removes the subclass of Handler under id, also from inside its own handler; from the window's own thread
// only.
template <LRESULT (*Handler)(HWND, UINT, WPARAM, LPARAM, DWORD_PTR)> bool Unsubclass(HWND hwnd, UINT_PTR id)
{
    return subclass_detail::Uninstall(hwnd, Handler, id);
}

// Whether the window has the subclass of Handler under id.
template <LRESULT (*Handler)(HWND, UINT, WPARAM, LPARAM, DWORD_PTR)> bool IsSubclassed(HWND hwnd, UINT_PTR id)
{
    const subclass_detail::Chain* chain = subclass_detail::Table::Instance().Find(hwnd);
    if (!chain)
        return false;
    return std::any_of(chain->links.begin(), chain->links.end(), [&](const subclass_detail::Link& link) {
        return link.handler == Handler && link.id == id;
    });
}

// From a subclass's handler: the message goes on to the next subclass below, or to the window's own
// procedure.
inline LRESULT DefSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    subclass_detail::Chain* chain = subclass_detail::Table::Instance().Find(hwnd);
    if (!chain)
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    subclass_detail::Pass* pass = chain->pass;
    if (pass)
        pass->passedOn = true;
    const LRESULT result = subclass_detail::CallBelow(chain, chain->position, message, wParam, lParam);
    if (pass)
        pass->result = result;
    return result;
}

} // namespace common
