// The name field's undo history.
#pragma once

#include "namefield/TextField.h"

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace vestrel
{

// One edit of a text: at position, removed gave way to inserted; the selection before the edit and after it.
struct EditStep
{
    // What made the edit. Typing and deleting go on in runs; everything else is a step of its own.
    enum class Kind
    {
        Typing,
        Deletion,
        Paste,
        Cut,
        Insertion,
    };

    Kind kind = Kind::Insertion;
    int position = 0;
    std::wstring removed;
    std::wstring inserted;
    Selection before;
    Selection after;
};

// The edit that turned before into after: the part between what both begin and end with. Where the edit lies
// inside a run of equal characters, both ends fit: the edit is taken to start no later than notAfter (the
// place the edit was made at).
EditStep Difference(const std::wstring& before, const std::wstring& after, int notAfter);

// The steps a field's edits made, as a current editor keeps them: undone newest first, redone in the order
// they were undone, and a new edit after an undo drops what could have been redone. A run of typing is one
// step, and so is a run of deletions; anything else that ends the run (a caret move, another kind of edit)
// starts a new step. The oldest steps go beyond kLimit.
class EditHistory
{
  public:
    static constexpr size_t kLimit = 1000;

    // Adds an edit: to the open run when it carries that run on, else as a step of its own.
    void Record(EditStep step);
    // Ends the open run: the next edit starts a step of its own.
    void Seal() { m_open = false; }
    void Clear();

    bool CanUndo() const { return !m_done.empty(); }
    bool CanRedo() const { return !m_undone.empty(); }
    // The step to take back, now one to redo; nullptr when there is none.
    const EditStep* Undo();
    // The step to put back, now one to undo again; nullptr when there is none.
    const EditStep* Redo();

  private:
    bool JoinsOpenRun(const EditStep& step);

    std::deque<EditStep> m_done;
    std::vector<EditStep> m_undone;
    bool m_open = false;
};

} // namespace vestrel
