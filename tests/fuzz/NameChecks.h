// What must hold of the parser and of every change to a stretch of a name, whatever the name and the stretch:
// the checks the fuzz target makes on each input. A check that fails says what and aborts, so that libFuzzer
// keeps the input.
#pragma once

#include "NameTransforms.h"

#include <string>

namespace vestrel::fuzz
{

// The parser over the name: every token is whole and inside the name, a surrogate pair is never cut, the
// plain name is the texts of its letters and pictures, and reading a head stops where something starts.
void CheckParser(const std::wstring& name, size_t upTo);

// How a change may treat the name around its stretch.
enum class ChangeKind
{
    Colour,  // gives the letters colour codes: the colour after the stretch is brought back by one code
    Removal, // takes codes out of the stretch and puts nothing in
    Other,   // rewrites the stretch's letters or puts symbols around it, and no code
};

// One change of the stretch [start, end) of name, and its result:
// - the changed stretch lies inside the result, and both its ends are places where a token starts (or the
// end);
// - before the changed stretch the result is the name, token for token;
// - after it the result is the name's tokens from the end of the stretch (the first token that starts at or
//   after `end`), token for token, but for one colour code a colour change puts in to bring back the colour
//   in effect there; each letter and picture there keeps the colour it had (digits a colour code cannot stand
//   before aside, see CheckChange);
// - the result's pictures are the name's, in order, and a change of the Other kind keeps the name's codes
// too;
// - surrogate pairs and lone surrogates are the name's, in number;
// - a colour change leaves the name without codes as it was, and a removal leaves nothing more to remove;
// - an empty stretch changes nothing.
void CheckChange(const char* what, ChangeKind kind, const std::wstring& name, size_t start, size_t end,
                 const NameChange& change);

// Removing the codes from the whole name twice gives what removing them once gives.
void CheckRemovalIsIdempotent(const std::wstring& name);

} // namespace vestrel::fuzz
