// A line cut off by a sender that ended while it typed: the mark that records it on the conversation window,
// and what the callers after it make of one left behind.
#pragma once

#include "Desktop.h"

namespace kestrow
{

// Whether a caller whose call began at the instant callBegan may type into the conversation window. A window
// marked by a sender that ended before its last post holds part of that sender's text in its input line, and
// anything typed now would follow it. Every caller that had begun by the time the first of them was told
// fails with TALBROOK_E_SENDER_ENDED_MID_TEXT, whether it was waiting when the sender ended or (when none
// was) came first afterwards; a caller that begins after that has its user told already to clear the line,
// takes the mark away and types. A mark no sender writes (a state it does not know, a report at a time still
// to come) counts as a cut-off found now: it refuses the callers that had begun by now, once, and is cleared
// by the first caller after them.
HRESULT CheckForCutOff(Desktop& desktop, HWND conversation, ULONGLONG callBegan);

// Marks the conversation window from the first post of a call to its last. A call that ends in between in any
// way it can see (a failed post, a thrown exception) takes the mark away too: it tells its own caller. Only a
// sender that ends without running on, its thread or process gone, leaves the mark behind.
class PostingMark
{
  public:
    PostingMark(Desktop& desktop, HWND conversation) : m_desktop(desktop), m_conversation(conversation) {}
    ~PostingMark() { End(); }
    PostingMark(const PostingMark&) = delete;
    PostingMark& operator=(const PostingMark&) = delete;

    // Marks the window before the first post; fails with the system's error when the window cannot carry the
    // mark, since without it a cut-off line could not be told from a whole one.
    HRESULT Begin();
    // Takes the mark away after the last post.
    void End();

  private:
    Desktop& m_desktop;
    HWND m_conversation;
    bool m_marked = false;
};

} // namespace kestrow
